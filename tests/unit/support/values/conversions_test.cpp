/*
 * Checks conversions between numbers and string objects in both directions, the type names, and
 * the text form of reals. The functions under test are overload-like families whose suffix tells
 * the type, so tables pair each one with its expected result. Strings made here belong to the
 * test: take_text releases those it reads, and the string-to-number tests release their inputs
 * themselves.
 */
#include "support/values/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The text of a new string, given back to the pool; "<null>" for null.
std::string take_text(string* s) {
    // Copies the characters before giving the object back; a null result becomes a marker that
    // differs from empty text.
    std::string text = s ? string_to_utf8(s) : "<null>";
    string_release(s);
    return text;
}

// The caller owns the result and has to release it.
string* make(const char* text) { return to__PZ6string__PKc(text); }

}  // namespace

// Reals keep 7 significant digits as float and 15 as double, without trailing zeros. So 1234567
// stays plain, while 12345678 needs eight digits and becomes 1.234568e+007. Negative zero keeps
// its sign.
TEST(NumberToString, TextForms) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        // All strings are created when the table is initialised; the loop at the end releases each
        // one through take_text.
        string* made;
        const char* expected;
    } cases[] = {
        {to__PZ6string__b(true), "1"},
        {to__PZ6string__b(false), "0"},
        {to__PZ6string__c(-1), "-1"},
        {to__PZ6string__h(255), "255"},
        {to__PZ6string__s(INT16_MIN), "-32768"},
        {to__PZ6string__t(UINT16_MAX), "65535"},
        {to__PZ6string__i(INT32_MIN), "-2147483648"},
        {to__PZ6string__j(UINT32_MAX), "4294967295"},
        {to__PZ6string__x(INT64_MIN), "-9223372036854775808"},
        {to__PZ6string__y(UINT64_MAX), "18446744073709551615"},
        {to_hex__PZ6string__y(255), "ff"},
        {to_hex__PZ6string__y(0), "0"},
        {to_hex__PZ6string__y(UINT64_MAX), "ffffffffffffffff"},
        {to__PZ6string__f(0.1f), "0.1"},
        {to__PZ6string__f(1e20f), "1e+020"},
        {to__PZ6string__f(1234567.0f), "1234567"},
        {to__PZ6string__f(12345678.0f), "1.234568e+007"},
        {to__PZ6string__d(0.1), "0.1"},
        {to__PZ6string__d(1e20), "1e+020"},
        {to__PZ6string__d(1.5e-7), "1.5e-007"},
        {to__PZ6string__d(-2.5e300), "-2.5e+300"},
        {to__PZ6string__d(123456789012345678.0), "1.23456789012346e+017"},
        {to__PZ6string__d(0.0001), "0.0001"},
        {to__PZ6string__d(100), "100"},
        {to__PZ6string__d(-0.0), "-0"},
        {to__PZ6string__d(kInf), "inf"},
        {to__PZ6string__d(-kInf), "-inf"},
        {to__PZ6string__d(std::nan("")), "nan"},
    };
    for (auto& c : cases) EXPECT_EQ(take_text(c.made), c.expected);
}

// The number is read at full width first and then loses its upper bits. For uint8, 300 - 256 = 44;
// for int8, 200 - 256 = -56; for int32, 4294967297 is 2^32 + 1 and leaves 1. An exponent counts
// before the fraction is dropped, so "2.5e1" is 25. A leading space or a hex prefix yields 0.
TEST(StringToNumber, ReadsThenCutsToTheWidth) {
    struct Case {
        const char* text;
        int64_t expected;
        // Lambdas without captures bring the different return types to one signature. The uint64
        // result is cast, so its all-ones value for "-1" compares as -1.
        int64_t (*convert)(const string*);
    } cases[] = {
        {"2.5e1", 25, [](const string* s) -> int64_t { return to__i__PZ6string(s); }},
        {"2.5", 2, [](const string* s) -> int64_t { return to__i__PZ6string(s); }},
        {"-0x10", 0, [](const string* s) -> int64_t { return to__i__PZ6string(s); }},
        {" 5", 0, [](const string* s) -> int64_t { return to__i__PZ6string(s); }},
        {"4294967297", 1, [](const string* s) -> int64_t { return to__i__PZ6string(s); }},
        {"-1", 4294967295, [](const string* s) -> int64_t { return to__j__PZ6string(s); }},
        {"300", 44, [](const string* s) -> int64_t { return to__h__PZ6string(s); }},
        {"200", -56, [](const string* s) -> int64_t { return to__c__PZ6string(s); }},
        {"-1", -1, [](const string* s) -> int64_t { return to__c__PZ6string(s); }},
        {"70000", 4464, [](const string* s) -> int64_t { return to__t__PZ6string(s); }},
        {"40000", -25536, [](const string* s) -> int64_t { return to__s__PZ6string(s); }},
        {"-9223372036854775808", INT64_MIN, [](const string* s) -> int64_t { return to__x__PZ6string(s); }},
        {"-1", -1, [](const string* s) -> int64_t { return static_cast<int64_t>(to__y__PZ6string(s)); }},
        {nullptr, 0, [](const string* s) -> int64_t { return to__x__PZ6string(s); }},
    };
    for (auto& c : cases) {
        string* s = make(c.text);
        EXPECT_EQ(c.convert(s), c.expected) << (c.text ? c.text : "null");
        string_release(s);
    }
    // Passes the null pointer itself, without going through make.
    EXPECT_EQ(to__y__PZ6string(nullptr), 0u);
}

// The bool conversion asks whether there is any text, not what it says: "0" and "false" are both
// true. A lone byte order mark counts as no text.
TEST(StringToNumber, BoolAndReals) {
    string* zero = make("0");
    string* word = make("false");
    string* bom_only = make("\xEF\xBB\xBF");
    string* real = make(" 0.1");
    string* huge = make("1e400");
    EXPECT_FALSE(to__b__PZ6string(nullptr));
    EXPECT_FALSE(to__b__PZ6string(bom_only));
    EXPECT_TRUE(to__b__PZ6string(zero));
    EXPECT_TRUE(to__b__PZ6string(word));
    // Reals accept the leading space that makes the integer conversions above return 0. Exact
    // comparison works because the result must be the value nearest to 0.1 in each width.
    EXPECT_EQ(to__f__PZ6string(real), 0.1f);
    EXPECT_EQ(to__d__PZ6string(real), 0.1);
    // 1e400 is beyond the range of double, so the result is infinity rather than a clamped maximum
    // or 0.
    EXPECT_EQ(to__d__PZ6string(huge), HUGE_VAL);
    EXPECT_EQ(to__f__PZ6string(huge), HUGE_VALF);
    // Text that holds no number reads as 0.
    EXPECT_EQ(to__d__PZ6string(word), 0);
    EXPECT_EQ(to__f__PZ6string(nullptr), 0);
    for (string* s : {zero, word, bom_only, real, huge}) string_release(s);
}

// The name follows from the overload chosen, not from the value, so null pointers still give
// "string" and "cstr".
TEST(TypeNames, NameTheStaticType) {
    struct Case {
        string* made;
        const char* expected;
    } cases[] = {
        {typeof__PZ6string__b(false), "bool"},     {typeof__PZ6string__c(0), "int8"},
        {typeof__PZ6string__h(0), "uint8"},        {typeof__PZ6string__s(0), "int16"},
        {typeof__PZ6string__t(0), "uint16"},       {typeof__PZ6string__i(0), "int32"},
        {typeof__PZ6string__j(0), "uint32"},       {typeof__PZ6string__x(0), "int64"},
        {typeof__PZ6string__y(0), "uint64"},       {typeof__PZ6string__f(0), "real32"},
        {typeof__PZ6string__d(0), "real64"},       {typeof__PZ6string__PZ6string(nullptr), "string"},
        {typeof__PZ6string__PKc(nullptr), "cstr"},
    };
    for (auto& c : cases) EXPECT_EQ(take_text(c.made), c.expected);
}

// The second argument is the number of significant digits. 1e5 needs six, more than the 3 allowed,
// so it switches to an exponent, padded from 05 to 005; 12345 fits in 15 and stays plain. An
// exponent that already has three digits is left as it is.
TEST(RealText, ExponentHasAtLeastThreeDigits) {
    EXPECT_EQ(real_text(1e5, 3), "1e+005");
    EXPECT_EQ(real_text(1e-300, 15), "1e-300");
    EXPECT_EQ(real_text(12345, 15), "12345");
    EXPECT_EQ(real_text(0.5, 7), "0.5");
}
