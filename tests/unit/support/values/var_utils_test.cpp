// Variants: the record, its pool, conversions between every scalar type and string, assignment and
// the text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "support/core/object.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/counters.h"
#include "support/core/gc.h"
#include "support/core/stat_counters.h"
#include "support/core/type_queries.h"
#include "support/values/var_utils.h"
#include "helpers/scanned_fixture.h"

namespace {

// Checks variants end to end: each test builds records through the to__PZ3var__ makers or raw_var,
// passes them to the converters, assignment or text functions, and returns them with
// D1__v__PZ3var. Records and strings come from pools, so several tests recognise a reused object
// by comparing pointers, and a forgotten release would disturb what later allocations return. The
// fixture installs a type-name lookup that knows a single class and restores the runtime's own
// wiring afterwards. Two tables drive most of the conversion and text checks.
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();
constexpr int32_t kWidgetClass = 4321;  // a class the fake registry knows
constexpr int32_t kStrangerClass = 4322;  // a class it does not

// A record of the type with the whole 8-byte payload set (bytes beyond the type's width included).
VAR* raw_var(int32_t type, uint64_t payload) {
    VAR* v = var_alloc(type);
    // Writing through u64 fills the whole union, so a narrow type can carry rubbish above its own
    // width. With TYPE_INT8 and a payload of 0xAAAAAAAAAAAAAA05, a reader that respects the type
    // must see 5.
    v->payload.u64 = payload;
    return v;
}

VAR* real64_var(double d) { return to__PZ3var__d(d); }

// Makes just enough of an object for a variant to hold: the header plus 16 bytes from the
// collector's allocator, with NAMEREF and type filled in. The type field matters most, since the
// variant made from the object takes its type id from there.
object* new_object(int32_t type) {
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(sizeof(object) + 16));
    obj->NAMEREF = -1;
    obj->type = type;
    return obj;
}

// UTF-8 of a string result; "<null>" for null. Gives the string back.
std::string take_text(string* s) {
    // The UTF-8 copy has to be made before the release, because afterwards the pool may hand the
    // same string object to someone else. A null result also goes on to string_release.
    std::string text = s ? string_to_utf8(s) : "<null>";
    string_release(s);
    return text;
}

bool fake_type_name(Layer*, int32_t type_id, std::string* out) {
    // For an id it does not know, the lookup answers false and leaves out untouched; the type
    // texts then fall back to "unknown".
    if (type_id != kWidgetClass) return false;
    *out = "Widget";
    return true;
}

class VarTest : public ScannedFixture {
protected:
    // Only the name lookup is supplied; the other two queries stay null for the whole test.
    void SetUp() override { set_type_queries({fake_type_name, nullptr, nullptr}); }
    // This also undoes the empty query set that one test installs in its body, so the replacement
    // does not reach the tests that follow.
    void TearDown() override { wire_runtime(); }  // back to the wired registry answers
};

// One source variant and what it converts to in every scalar type and as text.
struct ConversionRow {
    const char* what;
    // A factory rather than a finished record: the table is initialised before any test runs,
    // while the record has to be allocated inside the test that uses and releases it.
    std::function<VAR*()> make;
    int32_t type;  // expected type id of the made record (0: the null variant)
    bool b;
    int8_t c;
    uint8_t h;
    int16_t s;
    uint16_t t;
    int32_t i;
    uint32_t j;
    int64_t x;
    uint64_t y;
    float f;
    double d;
    // Compared with the string conversion, which gives no string at all for empty text, a null
    // variant, an object or a type without a numeric reading.
    const char* text;  // "<null>" for an empty result
};

// Integers narrow by keeping the low bits: -70000 is 0xFFFEEE90, so 16 bits give 0xEE90, which is
// 61072 unsigned or -4464 signed, and 8 bits give 0x90, which is 144 or -112. Reals are cut toward
// zero first and narrowed afterwards: 10000000000.5 becomes 0x2540BE400, whose low 32 bits are
// 1410065408. The bool column follows other rules: a real is true when it is not zero, even if its
// integer part is (0.1), and a string is true when it is not empty, even if it reads "0".
const ConversionRow kConversions[] = {
    {"bool true", [] { return to__PZ3var__b(true); }, TYPE_BOOL,
     true, 1, 1, 1, 1, 1, 1, 1, 1, 1.0f, 1.0, "1"},
    {"int8 -1", [] { return to__PZ3var__c(-1); }, TYPE_INT8,
     true, -1, 255, -1, 65535, -1, 0xFFFFFFFFu, -1, kU64Max, -1.0f, -1.0, "-1"},
    {"uint8 255", [] { return to__PZ3var__h(255); }, TYPE_UINT8,
     true, -1, 255, 255, 255, 255, 255, 255, 255, 255.0f, 255.0, "255"},
    {"int16 -300", [] { return to__PZ3var__s(-300); }, TYPE_INT16,
     true, -44, 212, -300, 65236, -300, 4294966996u, -300, kU64Max - 299, -300.0f, -300.0, "-300"},
    {"uint16 65535", [] { return to__PZ3var__t(65535); }, TYPE_UINT16,
     true, -1, 255, -1, 65535, 65535, 65535, 65535, 65535, 65535.0f, 65535.0, "65535"},
    {"int32 -70000", [] { return to__PZ3var__i(-70000); }, TYPE_INT32,
     true, -112, 144, -4464, 61072, -70000, 4294897296u, -70000, kU64Max - 69999, -70000.0f, -70000.0, "-70000"},
    {"uint32 max", [] { return to__PZ3var__j(0xFFFFFFFFu); }, TYPE_UINT32,
     true, -1, 255, -1, 65535, -1, 0xFFFFFFFFu, 4294967295, 4294967295u, 4294967296.0f, 4294967295.0, "4294967295"},
    {"int64 -5e9", [] { return to__PZ3var__x(-5000000000); }, TYPE_INT64,
     true, 0, 0, 3584, 3584, -705032704, 3589934592u, -5000000000, kU64Max - 4999999999, -5e9f, -5e9, "-5000000000"},
    {"uint64 max", [] { return to__PZ3var__y(kU64Max); }, TYPE_UINT64,
     true, -1, 255, -1, 65535, -1, 0xFFFFFFFFu, -1, kU64Max, static_cast<float>(kU64Max), static_cast<double>(kU64Max),
     "18446744073709551615"},
    {"real32 -2.75", [] { return to__PZ3var__f(-2.75f); }, TYPE_REAL32,
     true, -2, 254, -2, 65534, -2, 4294967294u, -2, kU64Max - 1, -2.75f, -2.75, "-2.75"},
    {"real32 0.1", [] { return to__PZ3var__f(0.1f); }, TYPE_REAL32,
     true, 0, 0, 0, 0, 0, 0, 0, 0, 0.1f, static_cast<double>(0.1f), "0.1"},
    {"real64 1e10+0.5", [] { return real64_var(10000000000.5); }, TYPE_REAL64,
     true, 0, 0, -7168, 58368, 1410065408, 1410065408u, 10000000000, 10000000000u, 1e10f, 10000000000.5,
     "10000000000.5"},
    {"string -7.9", [] { return to__PZ3var__PKc("-7.9"); }, TYPE_STRING,
     true, -7, 249, -7, 65529, -7, 4294967289u, -7, kU64Max - 6, -7.9f, -7.9, "-7.9"},
    {"string 300", [] { return to__PZ3var__PKc("300"); }, TYPE_STRING,
     true, 44, 44, 300, 300, 300, 300, 300, 300, 300.0f, 300.0, "300"},
    {"string 0 is true", [] { return to__PZ3var__PKc("0"); }, TYPE_STRING,
     true, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0, "0"},
    {"empty string", [] { return to__PZ3var__PKc(""); }, TYPE_STRING,
     false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0, "<null>"},
    {"null variant", [] { return static_cast<VAR*>(nullptr); }, 0,
     false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0, "<null>"},
    {"color", [] { return raw_var(TYPE_COLOR, 0x80402010u); }, TYPE_COLOR,
     true, 16, 16, 8208, 8208, -2143281136, 2151686160u, 2151686160, 2151686160u, static_cast<float>(2151686160u),
     2151686160.0, "2151686160"},
    {"datetime -1", [] { return raw_var(TYPE_DATETIME, kU64Max); }, TYPE_DATETIME,
     true, -1, 255, -1, 65535, -1, 0xFFFFFFFFu, -1, kU64Max, -1.0f, -1.0, "-1"},
    {"int8 with stale high bytes", [] { return raw_var(TYPE_INT8, 0xAAAAAAAAAAAAAA05u); }, TYPE_INT8,
     true, 5, 5, 5, 5, 5, 5, 5, 5, 5.0f, 5.0, "5"},
    {"no numeric type", [] { return raw_var(TYPE_UNKNOWN, 7); }, TYPE_UNKNOWN,
     false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0, "<null>"},
    {"object", [] { return to__PZ3var__PZ6object(new_object(kWidgetClass)); }, kWidgetClass,
     false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0, "<null>"},
};

// Runs each row through all the converters on the same record, so a converter that altered its
// source would upset the checks after it.
TEST_F(VarTest, ConvertsEveryScalarTypeAndStringToEveryOther) {
    for (const auto& row : kConversions) {
        SCOPED_TRACE(row.what);
        VAR* v = row.make();
        // The null row expects type 0 and has no record to look at, so the type check is skipped
        // while the converters still receive the null pointer.
        if (row.type) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->type, row.type);
        }
        EXPECT_EQ(to__b__PZ3var(v), row.b);
        EXPECT_EQ(to__c__PZ3var(v), row.c);
        EXPECT_EQ(to__h__PZ3var(v), row.h);
        EXPECT_EQ(to__s__PZ3var(v), row.s);
        EXPECT_EQ(to__t__PZ3var(v), row.t);
        EXPECT_EQ(to__i__PZ3var(v), row.i);
        EXPECT_EQ(to__j__PZ3var(v), row.j);
        EXPECT_EQ(to__x__PZ3var(v), row.x);
        EXPECT_EQ(to__y__PZ3var(v), row.y);
        // Exact comparison is intended: the expected value is the rounded float itself. The
        // largest uint32, 4294967295, has no float of its own and becomes 4294967296.
        EXPECT_EQ(to__f__PZ3var(v), row.f);
        EXPECT_EQ(to__d__PZ3var(v), row.d);
        EXPECT_EQ(take_text(to__PZ6string__PZ3var(v)), row.text);
        D1__v__PZ3var(v);
    }
}

TEST_F(VarTest, ConvertsIntoColourAndTimeTypes) {
    struct Case {
        const char* what;
        std::function<VAR*()> make;
        int32_t target;
        uint64_t bits;  // the target's payload, all 8 bytes (narrow targets keep the rest 0)
    };
    const Case cases[] = {
        {"int8 -1 to color", [] { return to__PZ3var__c(-1); }, TYPE_COLOR, 0xFFFFFFFFu},
        {"uint32 max to datetime", [] { return to__PZ3var__j(0xFFFFFFFFu); }, TYPE_DATETIME, 0xFFFFFFFFu},
        {"int32 -1 to time_unix", [] { return to__PZ3var__i(-1); }, TYPE_TIME_UNIX, kU64Max},
        {"string 12 to color", [] { return to__PZ3var__PKc("12"); }, TYPE_COLOR, 12},
        {"real64 -1.5 to datetime", [] { return real64_var(-1.5); }, TYPE_DATETIME, kU64Max},
        {"datetime to time_unix", [] { return raw_var(TYPE_DATETIME, 123); }, TYPE_TIME_UNIX, 123},
        {"color to uint32", [] { return raw_var(TYPE_COLOR, 0x11223344u); }, TYPE_UINT32, 0x11223344u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VAR* source = c.make();
        // This record lives on the stack and never came from the pool, so only the source is
        // released below.
        VAR target{};
        target.payload.u64 = 0x5555555555555555u;  // stale bytes the conversion must clear
        var_convert(&target, source, c.target);
        EXPECT_EQ(target.type, c.target);
        // Comparing all 64 bits shows both clearing and sign extension. An int8 of -1 turned into
        // a colour fills 32 bits and leaves the upper half zero, whereas an int32 of -1 turned
        // into time_unix fills all 64. The real -1.5 is cut to -1 before it is stored.
        EXPECT_EQ(target.payload.u64, c.bits);
        D1__v__PZ3var(source);
    }
}

TEST_F(VarTest, SixtyFourBitReadersShareOneValue) {
    // The number needs more than 32 bits, so a reader that went through a 32-bit integer would
    // return something else.
    VAR* v = raw_var(TYPE_DATETIME, 1234567890123);
    EXPECT_EQ(to__Z8datetime__PZ3var(v), 1234567890123);
    EXPECT_EQ(to__Z9time_unix__PZ3var(v), 1234567890123);
    D1__v__PZ3var(v);
}

TEST_F(VarTest, RealEdgeCases) {
    VAR* nan = real64_var(std::nan(""));
    EXPECT_TRUE(to__b__PZ3var(nan));  // a NaN does not compare equal to 0
    // The language does not define converting a NaN to an integer; the test pins the result to the
    // smallest int64, which is what the x86-64 conversion instruction yields.
    EXPECT_EQ(to__x__PZ3var(nan), std::numeric_limits<int64_t>::min());
    VAR* negative_zero = real64_var(-0.0);
    // Negative zero has its sign bit set but compares equal to 0, so truth has to come from a
    // comparison of values and not from a look at the payload bits.
    EXPECT_FALSE(to__b__PZ3var(negative_zero));
    D1__v__PZ3var(nan);
    D1__v__PZ3var(negative_zero);
}

TEST_F(VarTest, ConvertsInPlace) {
    VAR* v = to__PZ3var__PKc("2.5");
    // Source and target are one record here. The text must be read before the payload is
    // overwritten with the real, because both share the same eight bytes.
    var_convert(v, v, TYPE_REAL64);
    EXPECT_EQ(v->type, TYPE_REAL64);
    EXPECT_EQ(v->payload.f64, 2.5);
    // The way back has the same hazard: the real has to be turned into text before the string
    // pointer takes its place.
    var_convert(v, v, TYPE_STRING);
    EXPECT_EQ(string_to_utf8(v->payload.str), "2.5");
    var_convert(v, v, TYPE_STRING);  // same type in place: the string stays
    EXPECT_EQ(string_to_utf8(v->payload.str), "2.5");
    D1__v__PZ3var(v);
}

// A null object has no type field to read, so the variant gets the general TYPE_OBJECT, and its
// type text has no class name to show.
TEST_F(VarTest, NullObjectMakesAnObjectVariantHoldingNull) {
    VAR* v = to__PZ3var__PZ6object(nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, TYPE_OBJECT);
    EXPECT_EQ(v->payload.obj, nullptr);
    EXPECT_EQ(take_text(typeof__PZ6string__PZ3var(v)), "variant-unknown");
    D1__v__PZ3var(v);
}

TEST_F(VarTest, AssignmentCopiesTheText) {
    VAR* source = to__PZ3var__PKc("abc");
    VAR* target = nullptr;
    // With a null target the assignment must supply a record of its own, which is why it takes the
    // address of the pointer.
    aS__v__PPZ3varPZ3var(&target, source);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, source);
    EXPECT_EQ(target->type, TYPE_STRING);
    EXPECT_NE(target->payload.str, source->payload.str);
    // Changing the source's string and then releasing it would show through in the target if the
    // two shared one string object.
    source->payload.str->assign(u"changed");
    D1__v__PZ3var(source);
    EXPECT_EQ(string_to_utf8(target->payload.str), "abc");

    // Giving back the old string before copying the new one would destroy the very text being
    // assigned.
    aS__v__PPZ3varPZ3var(&target, target);  // self-assignment keeps the value
    EXPECT_EQ(string_to_utf8(target->payload.str), "abc");
    D1__v__PZ3var(target);
}

TEST_F(VarTest, AssignmentGivesTheOldStringBackAndTakesTheNewType) {
    VAR* target = to__PZ3var__PKc("old");
    // Remembered so that its return to the pool can be recognised later by address.
    string* old_string = target->payload.str;
    VAR* source = to__PZ3var__i(42);
    aS__v__PPZ3varPZ3var(&target, source);
    EXPECT_EQ(target->type, TYPE_INT32);
    EXPECT_EQ(to__i__PZ3var(target), 42);
    EXPECT_EQ(string_alloc(), old_string);  // the pool hands out the last object returned

    // Assigning null does not leave an empty record behind: the target pointer itself becomes
    // null, so there is nothing of the target left to release.
    aS__v__PPZ3varPZ3var(&target, nullptr);
    EXPECT_EQ(target, nullptr);
    D1__v__PZ3var(source);
}

TEST_F(VarTest, AssignmentToANullTargetIgnoresTheStalePayloadOfAPooledRecord) {
    VAR* stale = raw_var(TYPE_INT64, 0x1234);  // looks like a pointer once read as a string
    D1__v__PZ3var(stale);
    VAR* source = to__PZ3var__PKc("new");
    VAR* target = nullptr;
    aS__v__PPZ3varPZ3var(&target, source);
    // If the stale integer 0x1234 had been taken for an old string and given back, the pool could
    // hand that address out here.
    string* next = string_alloc();
    EXPECT_NE(next, reinterpret_cast<string*>(0x1234));
    string_release(next);
    EXPECT_EQ(string_to_utf8(target->payload.str), "new");
    D1__v__PZ3var(source);
    D1__v__PZ3var(target);
}

TEST_F(VarTest, ReleaseReturnsRecordAndStringToTheirPools) {
    VAR* v = to__PZ3var__PKc("pooled");
    string* s = v->payload.str;
    int32_t recycled = counters::NumRecycledVars->cur;
    D1__v__PZ3var(v);
    // The record may still be read after its release because the pool keeps its memory. Its string
    // pointer must be null by then, or the next user of the record could give the same string back
    // twice.
    EXPECT_EQ(v->payload.str, nullptr);
    EXPECT_EQ(string_alloc(), s);
    // The pool returns the record released last, so the same address comes back, now with the type
    // asked for.
    EXPECT_EQ(var_alloc(TYPE_INT32), v);
    EXPECT_EQ(v->type, TYPE_INT32);
    // One release followed by one reuse moves the counter by exactly one.
    EXPECT_EQ(counters::NumRecycledVars->cur, recycled + 1);
    D1__v__PZ3var(v);
    D1__v__PZ3var(nullptr);  // nothing to give back
}

TEST_F(VarTest, ReleaseWithoutAPoolLeavesTheRecordToTheCollector) {
    // Records can still be made without a pool; only the recycling stops.
    var_pool_destroy();
    VAR* v = to__PZ3var__PKc("orphan");
    D1__v__PZ3var(v);
    EXPECT_EQ(string_to_utf8(v->payload.str), "orphan");  // untouched
    // The pool has to be rebuilt before the test ends, since other tests depend on records being
    // recycled.
    var_pool_build();
    VAR* w = var_alloc(TYPE_INT32);  // a fresh record: the new pool is empty
    EXPECT_NE(w, v);
    D1__v__PZ3var(w);
}

// Covers the built-in names, a class the lookup knows and one it refuses. Each case is asked for
// twice, as a standard string and as a runtime string, and both must agree.
TEST_F(VarTest, TypeText) {
    struct Case {
        std::function<VAR*()> make;
        const char* text;
    };
    const Case cases[] = {
        {[] { return static_cast<VAR*>(nullptr); }, "variant"},
        {[] { return to__PZ3var__i(1); }, "variant-int32"},
        {[] { return to__PZ3var__PKc("x"); }, "variant-string"},
        {[] { return raw_var(TYPE_TIME_UNIX, 0); }, "variant-time_unix"},
        {[] { return raw_var(TYPE_VOID, 0); }, "variant-void"},
        {[] { return raw_var(TYPE_UNKNOWN, 0); }, "variant-unknown"},
        {[] { return to__PZ3var__PZ6object(new_object(kWidgetClass)); }, "variant-Widget"},
        {[] { return to__PZ3var__PZ6object(new_object(kStrangerClass)); }, "variant-unknown"},
    };
    for (const auto& c : cases) {
        VAR* v = c.make();
        EXPECT_EQ(var_type_text(v), c.text);
        EXPECT_EQ(take_text(typeof__PZ6string__PZ3var(v)), c.text);
        D1__v__PZ3var(v);
    }
}

TEST_F(VarTest, TypeTextWithoutARegistryNamesClassesUnknown) {
    // With every query empty, even the class that the fixture's lookup knows has no name.
    set_type_queries({});
    VAR* v = to__PZ3var__PZ6object(new_object(kWidgetClass));
    EXPECT_EQ(var_type_text(v), "variant-unknown");
    D1__v__PZ3var(v);
}

// Differs from conversion to a string in several ways: a null variant or an object gives empty
// text instead of a null string, and string contents are quoted, with quotes and tabs escaped. A
// string variant made from a null pointer therefore reads as two quotes. Large reals carry a
// three-digit exponent, as in 1e+020.
TEST_F(VarTest, ValueText) {
    struct Case {
        std::function<VAR*()> make;
        const char* text;
    };
    const Case cases[] = {
        {[] { return static_cast<VAR*>(nullptr); }, ""},
        {[] { return to__PZ3var__b(true); }, "1"},
        {[] { return to__PZ3var__c(-1); }, "-1"},
        {[] { return to__PZ3var__h(255); }, "255"},
        {[] { return to__PZ3var__j(0xFFFFFFFFu); }, "4294967295"},
        {[] { return to__PZ3var__x(-5000000000); }, "-5000000000"},
        {[] { return to__PZ3var__y(kU64Max); }, "18446744073709551615"},
        {[] { return raw_var(TYPE_COLOR, 0x80402010u); }, "2151686160"},
        {[] { return to__PZ3var__f(0.1f); }, "0.1"},
        {[] { return real64_var(0.1); }, "0.1"},
        {[] { return real64_var(1e20); }, "1e+020"},
        {[] { return to__PZ3var__PKc("it's\ta"); }, "'it\\'s\\ta'"},
        {[] { return to__PZ3var__PKc(nullptr); }, "''"},
        {[] { return to__PZ3var__PZ6object(new_object(kWidgetClass)); }, ""},
    };
    for (const auto& c : cases) {
        VAR* v = c.make();
        EXPECT_EQ(var_value_text(v), c.text);
        D1__v__PZ3var(v);
    }
}

// The function gets a type id, the start of an array and an index, and the type decides how wide
// an element is: index 2 of the int16 array must land on -3.
TEST_F(VarTest, TypedValueText) {
    VAR* five = to__PZ3var__i(5);
    // For variants and strings the array elements are pointers, and a null element has its own
    // text.
    const VAR* vars[] = {nullptr, five};
    string* hello = string_from_utf8("hello");
    const string* strings[] = {nullptr, hello};
    const uint8_t bytes[] = {65, 10};
    const int16_t shorts[] = {1, 2, -3};
    const uint32_t colors[] = {0x11223344u};
    const int64_t times[] = {1234};
    const bool flags[] = {true};
    const double reals[] = {0.25};

    EXPECT_EQ(format_typed_value(TYPE_VAR, vars, 0), "(null)");
    EXPECT_EQ(format_typed_value(TYPE_VAR, vars, 1), "5 (typeof='variant-int32')");
    EXPECT_EQ(format_typed_value(TYPE_STRING, strings, 0), "(null)");
    EXPECT_EQ(format_typed_value(TYPE_STRING, strings, 1), "'hello'");
    // A byte is followed by its character only when that can be printed: 65 shows 'A', while 10, a
    // line feed, stays a bare number.
    EXPECT_EQ(format_typed_value(TYPE_UINT8, bytes, 0), "65 ('A')");
    EXPECT_EQ(format_typed_value(TYPE_UINT8, bytes, 1), "10");
    EXPECT_EQ(format_typed_value(TYPE_INT16, shorts, 2), "-3");
    // Red sits in the highest byte and alpha in the lowest: 0x11 is 17, 0x22 is 34, 0x33 is 51 and
    // 0x44 is 68.
    EXPECT_EQ(format_typed_value(TYPE_COLOR, colors, 0), "#11223344 (r=17, g=34, b=51, alpha=68)");
    EXPECT_EQ(format_typed_value(TYPE_DATETIME, times, 0), "1234");
    EXPECT_EQ(format_typed_value(TYPE_BOOL, flags, 0), "1");
    EXPECT_EQ(format_typed_value(TYPE_REAL64, reals, 0), "0.25");
    // A class id has no element format, even though the name lookup knows the class.
    EXPECT_EQ(format_typed_value(kWidgetClass, shorts, 0), "(unknown)");
    D1__v__PZ3var(five);
    string_release(hello);
}

}  // namespace
