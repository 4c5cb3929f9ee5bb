// Script natives that digest or generate whole texts: MD5 and CRC-32 of the UTF-8 bytes, new GUIDs
// and the placeholder text.
//
// Null is the empty text; string results are new strings owned by the caller, null when empty.
#pragma once

#include <cstdint>

#include "support/values/string_utils.h"

extern "C" {
// The MD5 of the UTF-8 bytes as 32 upper-case hex digits; null for an empty text.
string* md5__PZ6string__PZ6string(const string* text);
// zlib's CRC-32 of the UTF-8 bytes, started from 0; 0 for an empty text.
uint32_t crc32__j__PZ6string(const string* text);
// A new random (version 4) GUID in braced form, lower case: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
string* create_guid__PZ6string__v();
// The fixed "Lorem ipsum ..." paragraph followed by a line feed.
string* lorem_ipsum__PZ6string__v();
}
