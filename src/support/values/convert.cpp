// Number <-> string conversions and the static type names.
#include "support/values/convert.h"

#include <charconv>
#include <cstring>

namespace {

// A pooled string holding the ASCII text (never empty here).
string* ascii_string(const char* begin, const char* end) {
    string* s = string_alloc();
    // The iterator form of assign turns each char into one string unit by plain conversion, which
    // keeps the character only for ASCII. Text in another encoding must not come through here.
    s->assign(begin, end);
    return s;
}

string* ascii_string(const char* text) { return ascii_string(text, text + strlen(text)); }

string* ascii_string(const std::string& text) { return ascii_string(text.data(), text.data() + text.size()); }

template <class Integer>
string* integer_string(Integer value, int base = 10) {
    // Room for the longest results: 20 digits for the largest uint64, a sign and 19 digits for the
    // smallest int64, 16 digits in base 16.
    char buffer[24];
    // to_chars writes no terminating zero, so the end pointer is the only mark of where the text
    // stops.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, base).ptr;
    return ascii_string(buffer, end);
}

// Pads the exponent of a real text to three digits: "1e+20" becomes "1e+020".
void widen_exponent(std::string& text) {
    // The only 'e' in a real text is the exponent mark. Fixed notation, "inf" and "nan" have none
    // and stay as they are.
    size_t e = text.find('e');
    if (e == std::string::npos || e + 1 >= text.size()) return;
    size_t digits_at = e + 2;  // after the sign, which %g always writes
    size_t digits = text.size() - digits_at;
    // For "1e-05", digits_at is 3 and digits is 2, so one zero goes in after the sign: "1e-005".
    // "1e+300" already has three digits.
    if (digits < 3) text.insert(digits_at, 3 - digits, '0');
}

}  // namespace

std::string real_text(double value, int significant_digits) {
    char buffer[64];
    // The general format switches to an exponent when it is below -4 or reaches
    // significant_digits: with 15 digits, 1e14 gives "100000000000000" but 1e15 gives "1e+15",
    // widened below to "1e+015".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant_digits);
    std::string text(buffer, result.ptr);
    widen_exponent(text);
    return text;
}

extern "C" {

string* to__PZ6string__b(bool value) { return ascii_string(value ? "1" : "0"); }
string* to__PZ6string__c(int8_t value) { return integer_string<int32_t>(value); }
string* to__PZ6string__s(int16_t value) { return integer_string<int32_t>(value); }
string* to__PZ6string__i(int32_t value) { return integer_string(value); }
string* to__PZ6string__h(uint8_t value) { return integer_string<uint32_t>(value); }
string* to__PZ6string__t(uint16_t value) { return integer_string<uint32_t>(value); }
string* to__PZ6string__j(uint32_t value) { return integer_string(value); }
string* to__PZ6string__x(int64_t value) { return integer_string(value); }
string* to__PZ6string__y(uint64_t value) { return integer_string(value); }
string* to_hex__PZ6string__y(uint64_t value) { return integer_string(value, 16); }
// Seven digits hide the noise of widening: 0.1f prints as "0.1", where 15 digits would show
// 0.100000001490116.
string* to__PZ6string__f(float value) { return ascii_string(real_text(value, 7)); }
string* to__PZ6string__d(double value) { return ascii_string(real_text(value, 15)); }

// Tests length only and parses nothing, so false written as "0" reads back as true.
bool to__b__PZ6string(const string* s) { return !string_is_empty(s); }
// The cast keeps the low 8 bits: 300 becomes 44 and 200 becomes -56.
int8_t to__c__PZ6string(const string* s) { return static_cast<int8_t>(string_to_int64(s)); }
uint8_t to__h__PZ6string(const string* s) { return static_cast<uint8_t>(string_to_int64(s)); }
int16_t to__s__PZ6string(const string* s) { return static_cast<int16_t>(string_to_int64(s)); }
uint16_t to__t__PZ6string(const string* s) { return static_cast<uint16_t>(string_to_int64(s)); }
int32_t to__i__PZ6string(const string* s) { return static_cast<int32_t>(string_to_int64(s)); }
uint32_t to__j__PZ6string(const string* s) { return static_cast<uint32_t>(string_to_int64(s)); }
int64_t to__x__PZ6string(const string* s) { return string_to_int64(s); }
// A negative number wraps: -1 becomes 18446744073709551615.
uint64_t to__y__PZ6string(const string* s) { return static_cast<uint64_t>(string_to_int64(s)); }
float to__f__PZ6string(const string* s) { return static_cast<float>(string_to_real(s)); }
double to__d__PZ6string(const string* s) { return string_to_real(s); }

string* typeof__PZ6string__b(bool) { return ascii_string("bool"); }
string* typeof__PZ6string__c(int8_t) { return ascii_string("int8"); }
string* typeof__PZ6string__h(uint8_t) { return ascii_string("uint8"); }
string* typeof__PZ6string__s(int16_t) { return ascii_string("int16"); }
string* typeof__PZ6string__t(uint16_t) { return ascii_string("uint16"); }
string* typeof__PZ6string__i(int32_t) { return ascii_string("int32"); }
string* typeof__PZ6string__j(uint32_t) { return ascii_string("uint32"); }
string* typeof__PZ6string__x(int64_t) { return ascii_string("int64"); }
string* typeof__PZ6string__y(uint64_t) { return ascii_string("uint64"); }
string* typeof__PZ6string__f(float) { return ascii_string("real32"); }
string* typeof__PZ6string__d(double) { return ascii_string("real64"); }
// The pointer is never read, so a null string also answers "string".
string* typeof__PZ6string__PZ6string(const string*) { return ascii_string("string"); }
string* typeof__PZ6string__PKc(const char*) { return ascii_string("cstr"); }

}  // extern "C"
