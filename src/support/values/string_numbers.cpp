// Numbers to and from text for strings: decimal text of an int32, the runtime's int64 number reader
// and the locale-independent readers of leading-white-space decimal integers and reals.
#include "support/values/string_utils.h"

#include <charconv>
#include <clocale>
#include <cstdlib>

#include "support/values/math_natives.h"

namespace {

template <class Unit>
bool is_digit(Unit c) { return c >= '0' && c <= '9'; }

// Reads a run of decimal digits into an unsigned 64-bit value, wrapping on overflow.
template <class Unit>
uint64_t read_digits(const Unit*& p) {
    uint64_t value = 0;
    for (; is_digit(*p); ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
    return value;
}

// Exponents beyond this make every non-zero mantissa overflow or vanish; capping them keeps the
// exponent within power_int's int32 argument.
constexpr uint64_t kExponentCap = 100000;

// The number reader shared by the narrow and UTF-16 forms (see parse_number_int64).
template <class Unit>
int64_t parse_number(const Unit* p) {
    if (!p) return 0;
    bool negative = *p == '-';
    if (negative) ++p;
    uint64_t integer = read_digits(p);
    double fraction = 0;
    if (*p == '.' && is_digit(p[1])) {
        ++p;
        double weight = 0.1;
        for (; is_digit(*p); ++p, weight /= 10) fraction += (*p - '0') * weight;
    }
    uint64_t result = integer;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative_exponent = *p == '-';
        if (negative_exponent) ++p;
        uint64_t exponent = read_digits(p);
        if (exponent > kExponentCap) exponent = kExponentCap;
        int32_t signed_exponent = static_cast<int32_t>(negative_exponent ? 0 - exponent : exponent);
        double mantissa = static_cast<double>(integer) + fraction;
        // A zero mantissa stays 0 whatever the exponent (0 times an infinite power is not a number).
        result = mantissa == 0 ? 0 : static_cast<uint64_t>(real_to_int64_truncated(mantissa * power_int(10.0, signed_exponent)));
    }
    return static_cast<int64_t>(negative ? 0 - result : result);
}

// The decimal real at the start of text (after white space): sign, digits, point, digits, exponent
// with sign. Only this decimal form is read (no hexadecimal, infinity or NaN texts).
double read_real(const char16_t* p) {
    while (is_wide_space(*p)) ++p;
    std::string text;
    auto put = [&](char16_t c) { text.push_back(static_cast<char>(c)); };
    if (*p == '-' || *p == '+') put(*p++);
    size_t digits = 0;
    for (; is_digit(*p); ++p, ++digits) put(*p);
    if (*p == '.') {
        put(*p++);
        for (; is_digit(*p); ++p, ++digits) put(*p);
    }
    if (digits == 0) return 0;
    if ((*p == 'e' || *p == 'E') && (is_digit(p[1]) || ((p[1] == '-' || p[1] == '+') && is_digit(p[2])))) {
        put(*p++);
        if (!is_digit(*p)) put(*p++);
        for (; is_digit(*p); ++p) put(*p);
    }
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

std::string int_to_text(int32_t value) {
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::u16string int_to_wide_text(int32_t value) {
    std::string text = int_to_text(value);
    return std::u16string(text.begin(), text.end());
}

int64_t parse_number_int64(const char* text) { return parse_number(text); }

int64_t parse_number_int64_wide(const char16_t* text) { return parse_number(text); }

int32_t string_to_int(const string* s) {
    if (!s) return 0;
    const char16_t* p = s->c_str();
    while (is_wide_space(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Accumulate the magnitude, clamped just past the int32 range so it cannot overflow.
    int64_t magnitude = 0;
    for (; is_digit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > INT64_C(0x80000000)) magnitude = INT64_C(0x80000000);
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int64_t string_to_int64(const string* s) { return s ? parse_number_int64_wide(s->c_str()) : 0; }

double string_to_real(const string* s) { return s ? read_real(s->c_str()) : 0; }
