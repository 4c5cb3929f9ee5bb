// Script arrays of strings made from and read into native lists of texts.
#pragma once

#include <string>
#include <vector>

#include "support/values/map_support.h"

// A new array of strings keyed 0 .. n-1 in list order; null (the empty array) for an empty list.
MAP* string_array_from(const std::vector<std::u16string>& texts);
// The texts of an array's integer keys in key order; null elements give empty texts.
std::vector<std::u16string> string_array_texts(const MAP* array);
