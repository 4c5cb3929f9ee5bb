// The script's registry natives over the platform's registry store.
//
// A path names a root, a sub-key and a value, separated by backslashes: the text before the first
// backslash is the root, the text after the last backslash the value name, the text between them
// the sub-key ("HKEY_CURRENT_USER\Software\Example\Volume"). A path with fewer than two backslashes
// or an unknown root is refused with a warning; other failures are silent.
#pragma once

#include <cstdint>

#include "support/values/map_support.h"
#include "support/values/string_utils.h"

extern "C" {
// Creates the key when missing and writes the text as a string value / the number as a 32-bit
// value; true on success.
bool registry_write__b__PZ6stringPZ6string(const string* path, const string* text);
bool registry_write__b__PZ6stringi(const string* path, int32_t value);
// The value as text: strings as stored, numbers in signed decimal, a multi-string's texts joined
// with line feeds. Null for a refused path, a missing key or value, or a binary value (warned).
string* registry_read__PZ6string__PZ6string(const string* path);
// The key's sub-key names, each followed by a backslash, then its value names; null when the key
// is missing or empty. The key is the path up to its last backslash.
MAP* registry_enum__PA_PZ6string__PZ6string(const string* path);
}
