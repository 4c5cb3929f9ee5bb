// Math natives of the script language and the arithmetic helpers generated code calls.
//
// Every function here is a pure function of its arguments, except the random generator, which keeps
// one state per thread (the linear congruential generator scripts were written for: state = state *
// 214013 + 2531011, values are bits 16..30 of the state, 0..32767; each thread starts from seed 1).
// Nothing traps: divisions by zero, overflowing divisions and out-of-range conversions give the
// defined values stated below.
#pragma once

#include <cstddef>
#include <cstdint>

// x to the integer power n by square-and-multiply; a negative n gives 1 divided by the power;
// n = 0 gives 1 (also for x = 0).
double power_int(double x, int32_t n);

// Truncation toward zero as the processor's signed conversion does it: a NaN or a value outside the
// int64 range gives INT64_MIN (the "integer indefinite" bit pattern, only the top bit set).
int64_t real_to_int64_truncated(double value);

// The next value of the calling thread's random generator, 0..32767.
int32_t random_next();
// Restarts the calling thread's random generator from seed.
void random_seed(uint32_t seed);

// One helper generated code calls by a library name: the JIT binds name to address.
struct JitHelper {
    const char* name;
    void* address;
};
// The 64-bit arithmetic helpers under the names the code generator emits ("__divdi3", "__moddi3",
// "__fixunsdfdi", "__fixunssfdi", "__powidf2"). They are not exported under those names (they would
// take the place of the C runtime's own helpers in every program that loads the library); the JIT
// registers them from this table. Sets *count to the number of entries.
const JitHelper* jit_arithmetic_helpers(size_t* count);

extern "C" {
// Signed 64-bit division truncating toward zero. Division by zero gives 0; INT64_MIN / -1 gives
// INT64_MIN (the wrapped quotient).
int64_t quorel_divdi3(int64_t a, int64_t b);
// Signed 64-bit remainder with the sign of the dividend. Remainder by zero gives 0; INT64_MIN % -1
// gives 0.
int64_t quorel_moddi3(int64_t a, int64_t b);
// A real to a 64-bit integer through the signed conversion (real_to_int64_truncated): a value at or
// above 2^63 gives 0x8000000000000000, a negative value its two's complement pattern.
uint64_t quorel_fixunsdfdi(double value);
uint64_t quorel_fixunssfdi(float value);

// Real64 functions, each the C library function of the same meaning.
double ceil__d__d(double x);
double floor__d__d(double x);
double abs__d__d(double x);
double sqrt__d__d(double x);
double sin__d__d(double x);
double cos__d__d(double x);
double tan__d__d(double x);
double asin__d__d(double x);
double acos__d__d(double x);
double atan__d__d(double x);
// atan2(y, x).
double atan2__d__dd(double y, double x);
double sinh__d__d(double x);
double cosh__d__d(double x);
double tanh__d__d(double x);
double exp__d__d(double x);
// Natural logarithm.
double ln__d__d(double x);
// Base-10 logarithm.
double log__d__d(double x);
double pow__d__dd(double x, double y);
// power_int; also the operation bound as "__powidf2".
double pow__d__di(double x, int32_t n);
// x * 180 / pi and x * pi / 180.
double to_degrees__d__d(double x);
double to_radians__d__d(double x);
// -1 below 0, 0 for +-0, 1 above 0 and for a NaN.
int8_t sign__c__d(double x);

// Variadic: count values, the first included. With a count below 2 the first value. A NaN among the
// further values never replaces the result of max or min.
double max__d__dz(int32_t count, double first, ...);
double min__d__dz(int32_t count, double first, ...);
double sum__d__dz(int32_t count, double first, ...);

// Absolute value; INT64_MIN stays itself.
int64_t abs__x__x(int64_t x);
// -1, 0 or 1 by the sign.
int8_t sign__c__x(int64_t x);
uint8_t lobyte__h__t(uint16_t x);
uint8_t hibyte__h__t(uint16_t x);
uint16_t loword__t__j(uint32_t x);
uint16_t hiword__t__j(uint32_t x);

// random_seed.
void srand__v__j(uint32_t seed);
// The next value divided by 32767: 0 to 1, both included.
double rand__d__v();
// The next value * 2^-15 * x: from 0 up to, but not including, x (for x > 0).
double rand__d__d(double x);

// An angle32 is a real32 in degrees: unchanged to real32; from real32 the remainder by 360 with the
// sign of the value.
float to__f__Z7angle32(float angle);
float to__Z7angle32__f(float value);
// The script's one-argument mod: the remainder of the value by one (its fractional part, with the
// sign of the value, as C's modf gives it), computed in real64 and rounded to real32. Infinity and
// NaN give NaN.
float mod__f__f(float value);
// The script's is_nan and is_infinity: false whatever the value (scripts compare a value with
// itself to find a NaN).
bool is_nan__b__d(double value);
bool is_infinity__b__d(double value);
}
