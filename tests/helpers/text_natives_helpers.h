// Helpers for the tests of the text natives: strings in from UTF-8, results out as UTF-8.
#pragma once

#include <string>

#include "support/values/string_utils.h"

namespace text_test {

// Stands for a null result in expected texts.
inline const char* const kNull = "<null>";

// The text of a new string, given back to the pool; kNull for null.
inline std::string take(string* s) {
    std::string text = s ? string_to_utf8(s) : kNull;
    string_release(s);
    return text;
}

// Calls a one-string native on the UTF-8 input and returns take() of its result.
inline std::string apply(string* (*native)(const string*), const char* input) {
    string* in = string_from_utf8(input);
    std::string out = take(native(in));
    string_release(in);
    return out;
}

}  // namespace text_test
