// The script-callable string functions: comparison, building, cutting, case mapping, searching,
// replacing and splitting. Compiled code reaches them through these exports; the string operators
// (==, !=, <, <=, >, >=, +, +=, ! and indexing) compile to the operator exports by their codes.
//
// Every function follows the string rule: null is the empty string, an object of length 0 is empty
// too, arguments are tested before use, and a string result is a new object owned by the caller, or
// null when it is empty (split's empty pieces and concat's result excepted, as stated below).
// Positions, lengths and counts are in UTF-16 units from 0. Case mapping and white space follow the
// Unicode tables (unicode_case.h, is_wide_space), never the C locale. Nothing here keeps state
// except the scratch unit of ix__Pt__PZ6stringi; the functions run on the script's thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/values/map_support.h"
#include "support/values/string_utils.h"

// A new string holding count units from units; null when count is 0 (the shared constructor of the
// functions below).
string* string_from_units(const char16_t* units, size_t count);

// The units of s; empty for null.
inline std::u16string_view string_units(const string* s) {
    return s ? std::u16string_view(s->data(), s->size()) : std::u16string_view();
}

extern "C" {

// ---- Comparison and inspection ----

// string_equals: equal texts; two empty strings are equal.
bool eq__b__PZ6stringPZ6string(const string* a, const string* b);
// The string's text equals the UTF-8 C text; a null C text reads as empty.
bool eq__b__PZ6stringPKc(const string* a, const char* text);
// The negation of eq__b__PZ6stringPZ6string.
bool ne__b__PZ6stringPZ6string(const string* a, const string* b);
// Ordinal order: unit by unit as unsigned 16-bit values, a proper prefix first; the empty string is
// below every non-empty one and equal to another empty one.
bool lt__b__PZ6stringPZ6string(const string* a, const string* b);
bool le__b__PZ6stringPZ6string(const string* a, const string* b);
bool gt__b__PZ6stringPZ6string(const string* a, const string* b);
bool ge__b__PZ6stringPZ6string(const string* a, const string* b);
// True when the string is empty.
bool nt__b__PZ6string(const string* s);
// Number of units; 0 for empty.
int32_t length__i__PZ6string(const string* s);
// The first unit; 0 for empty.
int32_t ord__i__PZ6string(const string* s);
// The address of the unit at index inside the string (a store through it changes the string). Out of
// bounds (or null): logs the warning "string index out of bounds." and returns the address of a
// process-wide scratch unit set to 0.
char16_t* ix__Pt__PZ6stringi(string* s, int32_t index);

// ---- Building ----

// a + b: a copy of the non-empty one when the other is empty; null when both are.
string* pl__PZ6string__PZ6stringPZ6string(const string* a, const string* b);
// a += b: an empty source changes nothing; a target holding an object gets the text appended in
// place; a null target receives a copy. A null variable address does nothing.
void pL__v__PPZ6stringPZ6string(string** target, const string* source);
// Variadic: count strings, first included. Null for a count below 1; otherwise a new object (even
// when every text is empty) with each text in order, "(null)" for a null pointer.
string* concat__PZ6string__PZ6stringz(int32_t count, const string* first, ...);
// The text up to its first 0 unit, n times. Null when that is empty or n <= 0, and (with a warning)
// when the result would exceed INT32_MAX units.
string* repeat__PZ6string__PZ6stringi(const string* s, int32_t n);
// One unit holding the low 16 bits of code (code 0 gives one 0 unit, not null).
string* chr__PZ6string__i(int32_t code);
// The elements at indexes 0 .. (number of integer entries - 1) with the separator between every two;
// missing and empty elements contribute nothing. The array is only read. Null when the array is null,
// its element type is not string or it has no integer entries.
string* join__PZ6string__PA_PZ6stringPZ6string(const MAP* array, const string* separator);

// ---- Cutting ----

// The first / last n units; null when empty or n <= 0; the whole text when n >= length.
string* left__PZ6string__PZ6stringi(const string* s, int32_t n);
string* right__PZ6string__PZ6stringi(const string* s, int32_t n);
// The units from start to the end; null when start < 0 or start >= length.
string* mid__PZ6string__PZ6stringi(const string* s, int32_t start);
// At most count units from start; null when start < 0, start >= length or count <= 0.
string* mid__PZ6string__PZ6stringii(const string* s, int32_t start, int32_t count);
// Without leading / trailing / leading and trailing white space (is_wide_space); null when nothing
// is left.
string* ltrim__PZ6string__PZ6string(const string* s);
string* rtrim__PZ6string__PZ6string(const string* s);
string* trim__PZ6string__PZ6string(const string* s);
// A copy mapped by the Unicode simple case mapping (same length); null for empty.
string* upper__PZ6string__PZ6string(const string* s);
string* lower__PZ6string__PZ6string(const string* s);

// ---- Searching, replacing, splitting ----

// The index of the first occurrence of pattern at or after start, or -1 (also when either text is
// empty or start is outside the text). Without match_case both texts are compared lower-cased.
int32_t instr__i__PZ6stringPZ6stringib(const string* text, const string* pattern, int32_t start, bool match_case);
// The index of the last occurrence of pattern in the whole text when it is >= lowest, else -1.
int32_t instrrev__i__PZ6stringPZ6stringib(const string* text, const string* pattern, int32_t lowest, bool match_case);
// Every occurrence of pattern at or after start replaced (left to right, not overlapping). Null for
// an empty text or result; a copy of the text when the pattern is empty or start is outside it.
string* replace__PZ6string__PZ6stringPZ6stringPZ6stringib(const string* text, const string* pattern,
                                                         const string* replacement, int32_t start,
                                                         bool match_case);
// replace from 0 without regard to case.
string* replace__PZ6string__PZ6stringPZ6stringPZ6string(const string* text, const string* pattern,
                                                       const string* replacement);
// A new array of strings (indexes from 0) with the pieces between the separators, empty pieces as
// objects of length 0. Null when the text or the separator is empty.
MAP* split__PA_PZ6string__PZ6stringPZ6string(const string* text, const string* separator);
// As split, with a copy of the separator as an element between every two pieces.
MAP* dsplit__PA_PZ6string__PZ6stringPZ6string(const string* text, const string* separator);
// Always null (the empty string), whatever the arguments.
string* quote__PZ6string__PZ6string(const string* s);
string* unquote__PZ6string__PZ6string(const string* s);
string* ereg_replace__PZ6string__PZ6stringPZ6stringPZ6stringb(const string* text, const string* pattern,
                                                            const string* replacement, bool flag);
// Always false, whatever the arguments: there is no pattern matching behind the name.
bool ereg__b__PZ6stringPZ6string(const string* text, const string* pattern);
}
