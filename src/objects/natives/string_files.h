// Script natives that read a whole file as text and write a whole text as a file.
//
// File names are UTF-16 and may use "/" or "\". Reading goes through the runtime's file cache, which
// finds names written in another letter case, after dropping the name's cached entry so the file is
// read afresh; writing creates or truncates the file and writes it in one call (save_new_private_string
// only ever creates). Failures give null or
// false and are not logged.
#pragma once

#include "support/values/string_utils.h"

extern "C" {
// (file name) -> the file's bytes read as UTF-8 (a byte-order mark dropped), or, when they are not
// well-formed UTF-8 and carry no UTF-8 byte-order mark, as Windows-1252; null for an empty name, a file that cannot be read, or an empty
// file. load and load_string are one operation.
string* load__PZ6string__PZ6string(const string* file_name);
string* load_string__PZ6string__PZ6string(const string* file_name);
// (file name) -> the file's bytes read as UTF-16 units with an optional byte-order mark (an odd last
// byte is ignored).
string* load_unicode_string__PZ6string__PZ6string(const string* file_name);
// (text, file name) -> true when the UTF-8 bytes (no byte-order mark) were all written. An empty text
// makes an empty file. save_as and save_string are one operation.
bool save_as__b__PZ6stringPZ6string(const string* text, const string* file_name);
bool save_string__b__PZ6stringPZ6string(const string* text, const string* file_name);
// (text, file name) -> true when the UTF-16 units (little-endian, no byte-order mark) were all written.
bool save_unicode_string__b__PZ6stringPZ6string(const string* text, const string* file_name);
// (Base64 text, file name) -> true when the decoded bytes were all written; a text that does not
// decode makes an empty file.
bool save_binary_string__b__PZ6stringPZ6string(const string* text, const string* file_name);
// (text, file name) -> true when this call made the file: a new file private to its user (0600)
// holding the UTF-8 bytes, put in place in one step and only when nothing was at the name. False
// when something is already there (it is left as it was) or a step fails. Of several processes
// saving under one name at once exactly one gets true, and every reader sees the whole text or no
// file: how a program makes a secret shared by all its processes (save, then load what is there).
bool save_new_private_string__b__PZ6stringPZ6string(const string* text, const string* file_name);
}
