// The script language's `string`: a collected UTF-16 text, taken from and returned to one pool.
//
// The rule every caller relies on: the null pointer is the empty string. Constructors return null
// for empty input, a string object of length 0 is treated like null, and every operation tests for
// null before touching its argument. A string object is owned by exactly one variable, field or
// container slot; assignment copies, giving a string back (string_release) returns it to the pool,
// and what nobody gives back the collector reclaims. Lengths and positions count 16-bit units.
//
// Pool invariant: an object is either in use (one owner), pooled (in the pool's vector, reachable,
// stale text) or garbage (unreachable). The pool only grows and is guarded by its own lock.
#pragma once

#include <gc/gc_allocator.h>

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-16 text holds no pointers: the collector need not scan string buffers.
GC_DECLARE_PTRFREE(char16_t);

// The string object: a basic string of UTF-16 units whose buffer comes from the collector, with an
// inline buffer for up to 7 units. Allocated as a scanned collected block so the collector sees its
// buffer pointer.
using string = std::basic_string<char16_t, std::char_traits<char16_t>, gc_allocator<char16_t>>;

// ---- Pool and life cycle ----

// An object from the pool (last returned, first taken; its text is stale and must be overwritten),
// or a fresh empty object when the pool is empty or not built. Never null:
// running out of collected memory is fatal.
string* string_alloc();
// Returns s to the pool; null does nothing. Without a pool (not built, destroyed) the object is left
// to the collector.
void string_release(string* s);
// The finaliser of fresh string objects made while show-orphans is on: counts it (the collector
// reclaims it and its buffer).
void string_finalize(void* block);
// Builds the empty pool and its lock; part of the library's globals.
void string_pool_build();
// Destroys the pool; pooled objects are left to the collector. Later releases do nothing.
void string_pool_destroy();

// ---- Constructors (null for an empty result, without touching the pool) ----

// Null for null; otherwise a pooled copy of the whole text (an object of length 0 stays an object).
string* string_copy(const string* s);
// Null for null or ""; otherwise the UTF-8 text converted (a lone byte-order mark gives length 0).
string* string_from_utf8(const char* text);
// Null when utf8 is empty; otherwise converted like string_from_utf8.
string* string_from_std_string(const std::string& utf8);
// Null when text is empty; otherwise a copy.
string* string_from_wstring(const std::u16string& text);
// The decimal text of value ("%d").
string* string_from_int(int32_t value);
// A copy without leading and trailing white space (is_wide_space); null when nothing is left.
string* string_trim_copy(const string* s);

// ---- Queries and conversions out ----

// True for null or length 0.
bool string_is_empty(const string* s);
// Length in units; 0 for null.
int32_t string_length(const string* s);
// Equal texts, unit by unit; null and empty are equal.
bool string_equals(const string* a, const string* b);
// The text as UTF-8 (unpaired surrogates become U+FFFD); "" for null.
std::string string_to_utf8(const string* s);
// The text as a standard string; "" for null.
std::u16string string_to_wstring(const string* s);
// UTF-8 with a 0 unit, tab, line feed, carriage return, apostrophe and backslash written as \0 \t \n
// \r \' \\; "(null)" for null.
std::string string_c_escape_utf8(const string* s);
// The C text with tab, line feed, carriage return, apostrophe and backslash written as \t \n \r \'
// \\; "" for null.
std::string c_escape_text(const char* text);

// True for the code points Unicode calls white space (tab to carriage return, space, next line,
// no-break space, the Ogham mark, the spaces U+2000 to U+200A, line and paragraph separators,
// narrow no-break, medium mathematical and ideographic space). Independent of the C locale.
bool is_wide_space(char16_t unit);

// ---- Text codecs beyond UTF-8 (see text_codecs.h for UTF-8 <-> UTF-16) ----

// A first unit 0xFEFF is dropped; a first unit 0xFFFE is dropped and the rest byte-swapped; any
// other text is copied unchanged. Empty for null units.
std::u16string utf16_with_bom_to_wide(const char16_t* units, size_t count);
// Every unit with its two bytes swapped. Empty for null units.
std::u16string utf16_swapped_to_wide(const char16_t* units, size_t count);
// Windows-1252 bytes to UTF-16 (the five unassigned bytes map to the C1 controls of the same
// value). Empty for null bytes.
std::u16string ansi_to_wide(const char* bytes, size_t count);
// Converts a NUL-terminated UTF-16 text, terminator included, into code page cp (65001 UTF-8,
// 1252 or 0 Windows-1252, 20127 ASCII; a unit the page cannot write becomes '?'). Sets dest[0] to 0
// first when size > 0. Returns dest, or null when a pointer is null, the code page is unknown or
// the buffer of size bytes is too small.
char* wide_to_code_page_buffer(char* dest, const char16_t* text, int32_t size, uint32_t cp);

// ---- Numbers to and from text ----

// The decimal text of value ("%d").
std::string int_to_text(int32_t value);
std::u16string int_to_wide_text(int32_t value);

// Reads an optional "-", decimal digits, an optional fraction and an optional exponent ("e" or "E",
// optional "-", digits; no "+"); the fraction counts only when an exponent follows. The result is
// truncated toward zero (out of range: INT64_MIN, as the processor's conversion gives). No leading
// white space; characters after the number are ignored. 0 for null or no digits.
int64_t parse_number_int64(const char* text);
int64_t parse_number_int64_wide(const char16_t* text);
// Leading white space, an optional sign and decimal digits up to the first non-digit; out of the
// int32 range it clamps to INT32_MIN / INT32_MAX. 0 for null.
int32_t string_to_int(const string* s);
// parse_number_int64_wide of the text; 0 for null.
int64_t string_to_int64(const string* s);
// Leading white space, an optional sign, decimal digits with an optional point and an optional
// exponent (sign allowed); locale-independent, correctly rounded, overflow gives +-HUGE_VAL.
// 0 for null or no digits.
double string_to_real(const string* s);
// Upper-cases the ASCII letters in place (the C locale's rule; other bytes are unchanged).
void std_string_to_upper(std::string& text);

extern "C" {
// string_from_utf8 of the C text.
string* to__PZ6string__PKc(const char* text);
// Assignment: gives the target's old value back, then stores null for an empty source or a copy.
// Assigning a string to the variable that holds it leaves the variable unchanged.
void aS__v__PPZ6stringPZ6string(string** target, const string* source);
// Assignment from a C text: gives the old value back, then stores string_from_utf8 of the text.
void aS__v__PPZ6stringPKc(string** target, const char* text);
// string_release.
void D1__v__PZ6string(string* s);
}
