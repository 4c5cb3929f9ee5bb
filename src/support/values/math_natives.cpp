// Math natives, the random generator and the 64-bit arithmetic helpers of generated code.
#include "support/values/math_natives.h"

#include <cmath>
#include <cstdarg>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPow63 = 9223372036854775808.0;

// The generator's state, one per thread as in the C runtime scripts were written for: a seed on the
// script thread fixes the sequence that thread's scripts and image operations draw, whatever other
// threads draw meanwhile.
thread_local uint32_t t_random_state = 1;

// Folds the variadic tail into the first value: combine(result, value) for each further value.
double fold_values(int32_t count, double first, va_list values, double (*combine)(double, double)) {
    double result = first;
    for (int32_t i = 1; i < count; ++i) result = combine(result, va_arg(values, double));
    return result;
}

// A NaN compares false, so it never replaces the result.
double keep_larger(double result, double value) { return value > result ? value : result; }
double keep_smaller(double result, double value) { return value < result ? value : result; }
double add(double result, double value) { return result + value; }

const JitHelper kJitArithmeticHelpers[] = {
    {"__divdi3", reinterpret_cast<void*>(&quorel_divdi3)},
    {"__moddi3", reinterpret_cast<void*>(&quorel_moddi3)},
    {"__fixunsdfdi", reinterpret_cast<void*>(&quorel_fixunsdfdi)},
    {"__fixunssfdi", reinterpret_cast<void*>(&quorel_fixunssfdi)},
    {"__powidf2", reinterpret_cast<void*>(&pow__d__di)},
};

}  // namespace

double power_int(double x, int32_t n) {
    uint32_t rest = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    double factor = x;
    double result = 1.0;
    while (rest != 0) {
        if (rest & 1) result *= factor;
        rest >>= 1;
        if (rest != 0) factor *= factor;
    }
    return n < 0 ? 1.0 / result : result;
}

int64_t real_to_int64_truncated(double value) {
    if (!(value >= -kTwoPow63 && value < kTwoPow63)) return INT64_MIN;
    return static_cast<int64_t>(value);
}

int32_t random_next() {
    t_random_state = t_random_state * 214013u + 2531011u;
    return static_cast<int32_t>((t_random_state >> 16) & 0x7FFF);
}

void random_seed(uint32_t seed) { t_random_state = seed; }

const JitHelper* jit_arithmetic_helpers(size_t* count) {
    if (count) *count = sizeof kJitArithmeticHelpers / sizeof kJitArithmeticHelpers[0];
    return kJitArithmeticHelpers;
}

extern "C" {

int64_t quorel_divdi3(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int64_t>(0u - static_cast<uint64_t>(a));  // INT64_MIN wraps to itself
    return a / b;
}

int64_t quorel_moddi3(int64_t a, int64_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

uint64_t quorel_fixunsdfdi(double value) { return static_cast<uint64_t>(real_to_int64_truncated(value)); }

uint64_t quorel_fixunssfdi(float value) { return quorel_fixunsdfdi(value); }

double ceil__d__d(double x) { return std::ceil(x); }
double floor__d__d(double x) { return std::floor(x); }
double abs__d__d(double x) { return std::fabs(x); }
double sqrt__d__d(double x) { return std::sqrt(x); }
double sin__d__d(double x) { return std::sin(x); }
double cos__d__d(double x) { return std::cos(x); }
double tan__d__d(double x) { return std::tan(x); }
double asin__d__d(double x) { return std::asin(x); }
double acos__d__d(double x) { return std::acos(x); }
double atan__d__d(double x) { return std::atan(x); }
double atan2__d__dd(double y, double x) { return std::atan2(y, x); }
double sinh__d__d(double x) { return std::sinh(x); }
double cosh__d__d(double x) { return std::cosh(x); }
double tanh__d__d(double x) { return std::tanh(x); }
double exp__d__d(double x) { return std::exp(x); }
double ln__d__d(double x) { return std::log(x); }
double log__d__d(double x) { return std::log10(x); }
double pow__d__dd(double x, double y) { return std::pow(x, y); }
double pow__d__di(double x, int32_t n) { return power_int(x, n); }
double to_degrees__d__d(double x) { return x * 180.0 / kPi; }
double to_radians__d__d(double x) { return x * kPi / 180.0; }

int8_t sign__c__d(double x) {
    if (x < 0) return -1;
    return x == 0 ? 0 : 1;
}

double max__d__dz(int32_t count, double first, ...) {
    va_list values;
    va_start(values, first);
    double result = fold_values(count, first, values, keep_larger);
    va_end(values);
    return result;
}

double min__d__dz(int32_t count, double first, ...) {
    va_list values;
    va_start(values, first);
    double result = fold_values(count, first, values, keep_smaller);
    va_end(values);
    return result;
}

double sum__d__dz(int32_t count, double first, ...) {
    va_list values;
    va_start(values, first);
    double result = fold_values(count, first, values, add);
    va_end(values);
    return result;
}

int64_t abs__x__x(int64_t x) { return x < 0 ? static_cast<int64_t>(0u - static_cast<uint64_t>(x)) : x; }

int8_t sign__c__x(int64_t x) { return static_cast<int8_t>((x > 0) - (x < 0)); }

uint8_t lobyte__h__t(uint16_t x) { return static_cast<uint8_t>(x & 0xFF); }
uint8_t hibyte__h__t(uint16_t x) { return static_cast<uint8_t>(x >> 8); }
uint16_t loword__t__j(uint32_t x) { return static_cast<uint16_t>(x & 0xFFFF); }
uint16_t hiword__t__j(uint32_t x) { return static_cast<uint16_t>(x >> 16); }

void srand__v__j(uint32_t seed) { random_seed(seed); }
double rand__d__v() { return random_next() / 32767.0; }
double rand__d__d(double x) { return random_next() * (1.0 / 32768.0) * x; }

float to__f__Z7angle32(float angle) { return angle; }
float to__Z7angle32__f(float value) { return std::fmod(value, 360.0f); }
float mod__f__f(float value) { return static_cast<float>(std::fmod(static_cast<double>(value), 1.0)); }

bool is_nan__b__d(double value) { return std::isnan(value); }
bool is_infinity__b__d(double value) { return std::isinf(value); }

}  // extern "C"
