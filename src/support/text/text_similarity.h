// Script natives that compare texts by spelling and sound: weighted edit distance and Soundex.
//
// Units compare as 16-bit values; null is the empty text.
#pragma once

#include <cstdint>

#include "support/values/string_utils.h"

extern "C" {
// (a, b, insert cost, replace cost, delete cost) -> the cheapest edit of a into b; -1 when either
// text is longer than 255 units.
int32_t levenshtein__i__PZ6stringPZ6stringiii(const string* a, const string* b, int32_t insert_cost,
                                              int32_t replace_cost, int32_t delete_cost);
// The same with all three costs 1.
int32_t levenshtein__i__PZ6stringPZ6string(const string* a, const string* b);
// The four-character Soundex code of the letters A to Z (after Unicode upper-casing); "0000" for a
// text without such letters; null for an empty text.
string* soundex__PZ6string__PZ6string(const string* text);
}
