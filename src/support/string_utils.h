// The script language's `string`: a collected UTF-16 text, taken from and returned to one pool.
//
// The rule every caller relies on: the null pointer is the empty string. Constructors return null
// for empty input, a string object of length 0 is treated like null, and every operation tests for
// null before touching its argument. A string object is owned by exactly one variable, field or
// container slot; assignment copies, giving a string back (string_release) returns it to the pool,
// and what nobody gives back the collector reclaims. Lengths and positions count 16-bit units.
#pragma once

#include <gc/gc_allocator.h>

#include <cstdint>
#include <string>

// The string object: a basic string of UTF-16 units whose buffer comes from the collector, with an
// inline buffer for up to 7 units. Allocated as a scanned collected block so the collector sees its
// buffer pointer.
using string = std::basic_string<char16_t, std::char_traits<char16_t>, gc_allocator<char16_t>>;

// Pool and life cycle.
string* string_alloc();
void string_release(string* s);
void string_finalize(void* block);
// Builds the pool and its lock; part of the library's globals.
void string_pool_build();
void string_pool_destroy();

// Constructors (null for an empty result).
string* string_copy(const string* s);
string* string_from_utf8(const char* text);
string* string_from_std_string(const std::string& utf8);
string* string_from_wstring(const std::u16string& text);
string* string_from_int(int32_t value);
string* string_trim_copy(const string* s);

// Queries and conversions out.
bool string_is_empty(const string* s);
int32_t string_length(const string* s);
bool string_equals(const string* a, const string* b);
std::string string_to_utf8(const string* s);
std::u16string string_to_wstring(const string* s);
std::string string_c_escape_utf8(const string* s);
std::string c_escape_text(const char* text);

// Text codecs beyond UTF-8 (see text_codecs.h for UTF-8 <-> UTF-16).
std::u16string utf16_with_bom_to_wide(const char16_t* units, size_t count);
std::u16string utf16_swapped_to_wide(const char16_t* units, size_t count);
std::u16string ansi_to_wide(const char* bytes, size_t count);  // Windows-1252
// Converts a NUL-terminated UTF-16 text, terminator included, into code page cp (65001 UTF-8,
// 1252 or 0 Windows-1252, 20127 ASCII). Null when a pointer is null or the buffer is too small.
char* wide_to_code_page_buffer(char* dest, const char16_t* text, int32_t size, uint32_t cp);

std::string int_to_text(int32_t value);
std::u16string int_to_wide_text(int32_t value);

// Numbers out of text.
int64_t parse_number_int64(const char* text);
int64_t parse_number_int64_wide(const char16_t* text);
int32_t string_to_int(const string* s);
int64_t string_to_int64(const string* s);
double string_to_real(const string* s);
void std_string_to_upper(std::string& text);

extern "C" {
string* to__PZ6string__PKc(const char* text);
void aS__v__PPZ6stringPZ6string(string** target, const string* source);
void aS__v__PPZ6stringPKc(string** target, const char* text);
void D1__v__PZ6string(string* s);
}
