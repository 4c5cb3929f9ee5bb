// Cutting strings: left, right, mid, the trims and the case mappings.
#include <algorithm>

#include "support/values/string_natives.h"
#include "support/values/unicode_case.h"

namespace {

// A copy of units [begin, begin + count) of s; the caller has checked the bounds.
string* piece(const string* s, int32_t begin, int32_t count) {
    return string_from_units(s->data() + begin, static_cast<size_t>(count));
}

// A copy of s with every unit passed through map (null for empty).
string* mapped_copy(const string* s, void (*map)(char16_t*, size_t)) {
    if (string_is_empty(s)) return nullptr;
    string* copy = string_copy(s);
    map(copy->data(), copy->size());
    return copy;
}

}  // namespace

extern "C" {

string* left__PZ6string__PZ6stringi(const string* s, int32_t n) {
    if (string_is_empty(s) || n <= 0) return nullptr;
    return piece(s, 0, std::min(n, string_length(s)));
}

string* right__PZ6string__PZ6stringi(const string* s, int32_t n) {
    if (string_is_empty(s) || n <= 0) return nullptr;
    int32_t length = string_length(s);
    int32_t count = std::min(n, length);
    return piece(s, length - count, count);
}

string* mid__PZ6string__PZ6stringi(const string* s, int32_t start) {
    int32_t length = string_length(s);
    if (start < 0 || start >= length) return nullptr;
    return piece(s, start, length - start);
}

string* mid__PZ6string__PZ6stringii(const string* s, int32_t start, int32_t count) {
    int32_t length = string_length(s);
    if (start < 0 || start >= length || count <= 0) return nullptr;
    return piece(s, start, std::min(count, length - start));
}

string* ltrim__PZ6string__PZ6string(const string* s) {
    int32_t length = string_length(s);
    int32_t begin = 0;
    while (begin < length && is_wide_space((*s)[begin])) ++begin;
    return begin == length ? nullptr : piece(s, begin, length - begin);
}

string* rtrim__PZ6string__PZ6string(const string* s) {
    int32_t end = string_length(s);
    while (end > 0 && is_wide_space((*s)[end - 1])) --end;
    return end == 0 ? nullptr : piece(s, 0, end);
}

string* trim__PZ6string__PZ6string(const string* s) { return string_trim_copy(s); }

string* upper__PZ6string__PZ6string(const string* s) { return mapped_copy(s, unicode_upper_units); }

string* lower__PZ6string__PZ6string(const string* s) { return mapped_copy(s, unicode_lower_units); }

}  // extern "C"
