// Conversions between the built-in scalar types and strings, and the static type names.
//
// Number texts are locale-independent: "%d"/"%u"/"%I64d"/"%I64u" for integers, "%.7g" for real32
// (widened to real64), "%.15g" for real64, "1"/"0" for bool. Real texts write the exponent with at
// least three digits ("1e+020"), infinities as "inf"/"-inf" and NaNs as "nan"/"-nan".
// Number-to-string exports never return null; string-to-number exports read null as 0 or false.
#pragma once

#include <cstdint>
#include <string>

#include "support/values/string_utils.h"

// value in the printf form "%.<significant_digits>g", exponent with at least three digits.
std::string real_text(double value, int significant_digits);

extern "C" {
// Number to string.
string* to__PZ6string__b(bool value);
string* to__PZ6string__c(int8_t value);
string* to__PZ6string__s(int16_t value);
string* to__PZ6string__i(int32_t value);
string* to__PZ6string__h(uint8_t value);
string* to__PZ6string__t(uint16_t value);
string* to__PZ6string__j(uint32_t value);
string* to__PZ6string__x(int64_t value);
string* to__PZ6string__y(uint64_t value);
// Lower-case hexadecimal without prefix or leading zeros ("0" for 0).
string* to_hex__PZ6string__y(uint64_t value);
string* to__PZ6string__f(float value);
string* to__PZ6string__d(double value);

// String to number. True when the string is not empty (the text "0" is true).
bool to__b__PZ6string(const string* s);
// parse_number_int64_wide of the text, cut to the result's width.
int8_t to__c__PZ6string(const string* s);
uint8_t to__h__PZ6string(const string* s);
int16_t to__s__PZ6string(const string* s);
uint16_t to__t__PZ6string(const string* s);
int32_t to__i__PZ6string(const string* s);
uint32_t to__j__PZ6string(const string* s);
int64_t to__x__PZ6string(const string* s);
uint64_t to__y__PZ6string(const string* s);
// string_to_real, rounded to real32 / as real64.
float to__f__PZ6string(const string* s);
double to__d__PZ6string(const string* s);

// The name of the argument's static type ("bool", "int8", ..., "string", "cstr"); the value is unused.
string* typeof__PZ6string__b(bool value);
string* typeof__PZ6string__c(int8_t value);
string* typeof__PZ6string__h(uint8_t value);
string* typeof__PZ6string__s(int16_t value);
string* typeof__PZ6string__t(uint16_t value);
string* typeof__PZ6string__i(int32_t value);
string* typeof__PZ6string__j(uint32_t value);
string* typeof__PZ6string__x(int64_t value);
string* typeof__PZ6string__y(uint64_t value);
string* typeof__PZ6string__f(float value);
string* typeof__PZ6string__d(double value);
string* typeof__PZ6string__PZ6string(const string* value);
string* typeof__PZ6string__PKc(const char* value);
}
