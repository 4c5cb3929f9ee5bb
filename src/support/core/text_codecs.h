// Conversions between UTF-8 and UTF-16, the two encodings the runtime moves text in.
//
// Script text is UTF-16 (char16_t units, never wchar_t, which is 32-bit here). Outside text (files,
// the command line, the console, log files) is UTF-8. Invalid UTF-8 becomes U+FFFD, one replacement
// per maximal invalid subsequence; unpaired surrogates in UTF-16 become U+FFFD in UTF-8.
#pragma once

#include <cstddef>
#include <string>

// UTF-8 bytes to UTF-16. A leading UTF-8 byte-order mark (EF BB BF) is dropped.
std::u16string utf8_to_wide(const char* bytes, size_t count);
std::u16string utf8_cstr_to_wide(const char* text);            // text must not be null
std::u16string utf8_string_to_wide(const std::string& text);
std::u16string utf8_chars_to_wide(const char* bytes, size_t count);
// Whether the bytes are well-formed UTF-8 throughout (shortest forms, no surrogates, nothing past
// U+10FFFF, no sequence cut off at the end). True for no bytes.
bool is_valid_utf8(const char* bytes, size_t count);

// UTF-16 units to UTF-8; no byte-order mark is written.
std::string wide_to_utf8(const char16_t* units, size_t count);
std::string wide_to_utf8_string(const std::u16string& text);

// Length of a NUL-terminated UTF-16 text in units.
size_t wide_length(const char16_t* text);
