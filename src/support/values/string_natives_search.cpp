// Searching strings: instr, instrrev, replace, split and dsplit, and the functions that always give
// the empty string.
#include <algorithm>
#include <string>
#include <string_view>

#include "support/values/string_natives.h"
#include "support/core/type_queries.h"
#include "support/values/unicode_case.h"

namespace {

bool all_ascii(std::u16string_view units) {
    for (char16_t unit : units)
        if (unit >= 0x80) return false;
    return true;
}

char16_t ascii_lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool ascii_caseless_equal(char16_t a, char16_t b) { return ascii_lower(a) == ascii_lower(b); }

// A text and a pattern to search in it: the strings themselves, or for a caseless search both
// lower-cased (the mapping keeps every position, so indexes found in the copies hold for the text).
// When both are plain ASCII, as nearly every caseless search is, the units are folded as they are
// compared, without the copies: no character outside ASCII lowers to a unit inside it but the
// letters that a text of plain ASCII cannot hold.
class SearchPair {
public:
    SearchPair(const string* text, const string* pattern, bool match_case) {
        text_ = string_units(text);
        pattern_ = string_units(pattern);
        if (match_case) return;
        if (all_ascii(text_) && all_ascii(pattern_)) {
            ascii_fold_ = true;
            return;
        }
        lowered_text_ = unicode_lower_text(text_);
        lowered_pattern_ = unicode_lower_text(pattern_);
        text_ = lowered_text_;
        pattern_ = lowered_pattern_;
    }
    size_t pattern_size() const { return pattern_.size(); }
    size_t find(size_t from) const {
        if (!ascii_fold_) return text_.find(pattern_, from);
        auto found = std::search(text_.begin() + static_cast<std::ptrdiff_t>(std::min(from, text_.size())),
                                 text_.end(), pattern_.begin(), pattern_.end(), ascii_caseless_equal);
        return found == text_.end() ? std::u16string_view::npos : static_cast<size_t>(found - text_.begin());
    }
    size_t rfind() const {
        if (!ascii_fold_) return text_.rfind(pattern_);
        auto found = std::find_end(text_.begin(), text_.end(), pattern_.begin(), pattern_.end(), ascii_caseless_equal);
        return found == text_.end() ? std::u16string_view::npos : static_cast<size_t>(found - text_.begin());
    }

private:
    std::u16string lowered_text_;
    std::u16string lowered_pattern_;
    std::u16string_view text_;
    std::u16string_view pattern_;
    bool ascii_fold_ = false;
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
    size_t found = search.find(static_cast<size_t>(start));
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t instrrev__i__PZ6stringPZ6stringib(const string* text, const string* pattern, int32_t lowest, bool match_case) {
    if (string_is_empty(text) || string_is_empty(pattern)) return -1;
    SearchPair search(text, pattern, match_case);
    size_t found = search.rfind();
    if (found == std::u16string_view::npos || static_cast<int64_t>(found) < lowest) return -1;
    return static_cast<int32_t>(found);
}

string* replace__PZ6string__PZ6stringPZ6stringPZ6stringib(const string* text, const string* pattern,
                                                         const string* replacement, int32_t start,
                                                         bool match_case) {
    if (string_is_empty(text)) return nullptr;
    if (string_is_empty(pattern) || start < 0 || start >= string_length(text)) return string_copy(text);

    SearchPair search(text, pattern, match_case);
    size_t position = static_cast<size_t>(start);
    size_t found = search.find(position);
    if (found == std::u16string_view::npos) return string_copy(text);  // the text as it is
    std::u16string_view original = string_units(text);
    std::u16string_view with = string_units(replacement);
    std::u16string result(original.substr(0, position));
    while (found != std::u16string_view::npos) {
        result.append(original.substr(position, found - position));
        result.append(with);
        position = found + search.pattern_size();
        found = search.find(position);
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
