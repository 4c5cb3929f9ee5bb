// Searching strings: instr, instrrev, replace, split and dsplit, and the functions that always give
// the empty string.
#include <string>
#include <string_view>

#include "support/values/string_natives.h"
#include "support/core/type_queries.h"
#include "support/values/unicode_case.h"

namespace {

// A text and a pattern to search in it: the strings themselves, or for a caseless search both
// lower-cased (the mapping keeps every position, so indexes found in the copies hold for the text).
class SearchPair {
public:
    SearchPair(const string* text, const string* pattern, bool match_case) {
        if (match_case) {
            text_ = string_units(text);
            pattern_ = string_units(pattern);
        } else {
            lowered_text_ = unicode_lower_text(string_units(text));
            lowered_pattern_ = unicode_lower_text(string_units(pattern));
            text_ = lowered_text_;
            pattern_ = lowered_pattern_;
        }
    }
    std::u16string_view text() const { return text_; }
    std::u16string_view pattern() const { return pattern_; }

private:
    std::u16string lowered_text_;
    std::u16string lowered_pattern_;
    std::u16string_view text_;
    std::u16string_view pattern_;
};

// A new string of length 0: split's empty pieces are objects, not null.
string* empty_object() {
    string* s = string_alloc();
    s->clear();
    return s;
}

string* copy_or_empty_object(std::u16string_view units) {
    if (units.empty()) return empty_object();
    return string_from_units(units.data(), units.size());
}

void append_element(MAP** array, int32_t* index, string* element) {
    *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(array, TYPE_STRING, (*index)++)) = element;
}

// The pieces of text between the occurrences of separator, each an element of a new array; with
// separators, a copy of the separator between every two pieces.
MAP* split_text(const string* text, const string* separator, bool with_separators) {
    if (string_is_empty(text) || string_is_empty(separator)) return nullptr;
    std::u16string_view whole = string_units(text);
    std::u16string_view cut = string_units(separator);
    MAP* array = nullptr;
    int32_t index = 0;
    size_t begin = 0;
    for (;;) {
        size_t found = whole.find(cut, begin);
        append_element(&array, &index, copy_or_empty_object(whole.substr(begin, found - begin)));
        if (found == std::u16string_view::npos) break;
        if (with_separators) append_element(&array, &index, string_copy(separator));
        begin = found + cut.size();
    }
    return array;
}

}  // namespace

extern "C" {

int32_t instr__i__PZ6stringPZ6stringib(const string* text, const string* pattern, int32_t start, bool match_case) {
    if (string_is_empty(text) || string_is_empty(pattern) || start < 0 || start >= string_length(text)) return -1;
    SearchPair search(text, pattern, match_case);
    size_t found = search.text().find(search.pattern(), static_cast<size_t>(start));
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t instrrev__i__PZ6stringPZ6stringib(const string* text, const string* pattern, int32_t lowest, bool match_case) {
    if (string_is_empty(text) || string_is_empty(pattern)) return -1;
    SearchPair search(text, pattern, match_case);
    size_t found = search.text().rfind(search.pattern());
    if (found == std::u16string_view::npos || static_cast<int64_t>(found) < lowest) return -1;
    return static_cast<int32_t>(found);
}

string* replace__PZ6string__PZ6stringPZ6stringPZ6stringib(const string* text, const string* pattern,
                                                         const string* replacement, int32_t start,
                                                         bool match_case) {
    if (string_is_empty(text)) return nullptr;
    if (string_is_empty(pattern) || start < 0 || start >= string_length(text)) return string_copy(text);

    SearchPair search(text, pattern, match_case);
    std::u16string_view original = string_units(text);
    std::u16string_view with = string_units(replacement);
    std::u16string result(original.substr(0, static_cast<size_t>(start)));
    size_t position = static_cast<size_t>(start);
    for (;;) {
        size_t found = search.text().find(search.pattern(), position);
        if (found == std::u16string_view::npos) break;
        result.append(original.substr(position, found - position));
        result.append(with);
        position = found + search.pattern().size();
    }
    result.append(original.substr(position));
    return string_from_units(result.data(), result.size());
}

string* replace__PZ6string__PZ6stringPZ6stringPZ6string(const string* text, const string* pattern,
                                                       const string* replacement) {
    return replace__PZ6string__PZ6stringPZ6stringPZ6stringib(text, pattern, replacement, 0, false);
}

MAP* split__PA_PZ6string__PZ6stringPZ6string(const string* text, const string* separator) {
    return split_text(text, separator, false);
}

MAP* dsplit__PA_PZ6string__PZ6stringPZ6string(const string* text, const string* separator) {
    return split_text(text, separator, true);
}

string* quote__PZ6string__PZ6string(const string*) { return nullptr; }

string* unquote__PZ6string__PZ6string(const string*) { return nullptr; }

string* ereg_replace__PZ6string__PZ6stringPZ6stringPZ6stringb(const string*, const string*, const string*, bool) {
    return nullptr;
}

bool ereg__b__PZ6stringPZ6string(const string*, const string*) { return false; }

}  // extern "C"
