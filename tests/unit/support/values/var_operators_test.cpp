// Operators on variants: result types, arithmetic that must not trap, null operands, comparisons,
// logical operators and compound assignment.
#include "support/values/var_operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "support/core/type_queries.h"

namespace {

constexpr int32_t kWidgetClass = 4321;  // an object's class id: no numeric type

VAR* i32(int32_t value) { return to__PZ3var__i(value); }
VAR* u8(uint8_t value) { return to__PZ3var__h(value); }
VAR* u32(uint32_t value) { return to__PZ3var__j(value); }
VAR* i64(int64_t value) { return to__PZ3var__x(value); }
VAR* u64(uint64_t value) { return to__PZ3var__y(value); }
VAR* r64(double value) { return to__PZ3var__d(value); }
VAR* text(const char* value) { return to__PZ3var__PKc(value); }

VAR* typed(int32_t type, uint64_t payload) {
    VAR* v = var_alloc(type);
    v->payload.u64 = payload;
    return v;
}

VAR* angle(float degrees) {
    VAR* v = var_alloc(TYPE_ANGLE32);
    v->payload.u64 = 0;
    v->payload.f32 = degrees;
    return v;
}

VAR* widget() {
    static int the_object;
    VAR* v = var_alloc(kWidgetClass);
    v->payload.obj = reinterpret_cast<object*>(&the_object);
    return v;
}

// "null", or the type text and the value text ("variant-int32 7", "variant-string '71'").
std::string describe(const VAR* v) {
    if (!v) return "null";
    return var_type_text(v) + " " + var_value_text(v);
}

// describe, then the record goes back to the pool.
std::string take(VAR* v) {
    std::string text = describe(v);
    var_release(v);
    return text;
}

using Binary = VAR* (*)(const VAR*, const VAR*);
using Compare = bool (*)(const VAR*, const VAR*);

}  // namespace

TEST(VarResultType, RulesInOrder) {
    struct Case {
        int32_t a, b, result;
    };
    const Case cases[] = {
        {TYPE_STRING, TYPE_REAL64, TYPE_STRING},     {TYPE_OBJECT, TYPE_STRING, TYPE_STRING},
        {TYPE_INT8, TYPE_REAL32, TYPE_REAL64},       {TYPE_ANGLE32, TYPE_BOOL, TYPE_REAL64},
        {TYPE_COLOR, TYPE_INT32, TYPE_UNKNOWN},      {TYPE_TIME_UNIX, TYPE_INT64, TYPE_UNKNOWN},
        {kWidgetClass, kWidgetClass, TYPE_UNKNOWN},  {TYPE_UINT64, TYPE_UINT64, TYPE_UINT64},
        {TYPE_UINT64, TYPE_INT64, TYPE_INT64},       {TYPE_DATETIME, TYPE_INT64, TYPE_INT64},
        {TYPE_UINT64, TYPE_UINT32, TYPE_UINT32},     {TYPE_BOOL, TYPE_UINT8, TYPE_UINT32},
        {TYPE_UINT64, TYPE_INT8, TYPE_INT32},        {TYPE_DATETIME, TYPE_UINT8, TYPE_INT32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(var_result_type(c.a, c.b), c.result) << c.a << ", " << c.b;
        EXPECT_EQ(var_result_type(c.b, c.a), c.result) << c.b << ", " << c.a;
    }
    EXPECT_EQ(var_operator_type(VarOperator::Subtract, TYPE_UINT8, TYPE_UINT8), TYPE_INT64);
    EXPECT_EQ(var_operator_type(VarOperator::Subtract, TYPE_UINT64, TYPE_UINT64), TYPE_INT64);
    EXPECT_EQ(var_operator_type(VarOperator::Remainder, TYPE_STRING, TYPE_INT32), TYPE_REAL64);
    EXPECT_EQ(var_operator_type(VarOperator::Add, TYPE_STRING, TYPE_INT32), TYPE_STRING);
    EXPECT_EQ(var_operator_type(VarOperator::ShiftLeft, TYPE_UINT8, TYPE_UINT8), TYPE_UINT32);
}

TEST(VarBinary, ResultsOnTheCommonType) {
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* what;
        Binary op;
        std::function<VAR*()> a, b;
        const char* expected;
    };
    const Case cases[] = {
        {"int32 + real32", pl__PZ3var__PZ3varPZ3var, [] { return i32(7); }, [] { return to__PZ3var__f(0.5f); }, "variant-real64 7.5"},
        {"int32 + string", pl__PZ3var__PZ3varPZ3var, [] { return i32(7); }, [] { return text("1"); }, "variant-string '71'"},
        {"uint8 - uint8", mi__PZ3var__PZ3varPZ3var, [] { return u8(2); }, [] { return u8(3); }, "variant-int64 -1"},
        {"uint64 + uint32", pl__PZ3var__PZ3varPZ3var, [] { return u64(5); }, [] { return u32(1); }, "variant-uint32 6"},
        {"string * int32", ml__PZ3var__PZ3varPZ3var, [] { return text("6"); }, [] { return i32(2); }, "variant-real64 12"},
        {"int32 % int32", rm__PZ3var__PZ3varPZ3var, [] { return i32(-7); }, [] { return i32(2); }, "variant-int32 -1"},
        {"real64 % real64", rm__PZ3var__PZ3varPZ3var, [] { return r64(7.5); }, [] { return r64(2); }, "variant-real64 1.5"},
        {"bool + bool", pl__PZ3var__PZ3varPZ3var, [] { return to__PZ3var__b(true); }, [] { return to__PZ3var__b(true); }, "variant-uint32 2"},
        {"int32 wraps", pl__PZ3var__PZ3varPZ3var, [] { return i32(std::numeric_limits<int32_t>::max()); }, [] { return i32(1); }, "variant-int32 -2147483648"},
        {"uint32 * uint32 low bits", ml__PZ3var__PZ3varPZ3var, [] { return u32(0x10000); }, [] { return u32(0x10001); }, "variant-uint32 65536"},
        {"uint32 / unsigned", dv__PZ3var__PZ3varPZ3var, [] { return u32(0xFFFFFFFEu); }, [] { return u32(2); }, "variant-uint32 2147483647"},
        {"int64 / signed", dv__PZ3var__PZ3varPZ3var, [] { return i64(-9); }, [] { return i32(2); }, "variant-int64 -4"},
        {"real64 / 0", dv__PZ3var__PZ3varPZ3var, [] { return r64(1); }, [] { return i32(0); }, "variant-real64 inf"},
        // Integer division must not trap: by zero gives 0, the most negative value by -1 wraps.
        {"int32 / 0", dv__PZ3var__PZ3varPZ3var, [] { return i32(7); }, [] { return i32(0); }, "variant-int32 0"},
        {"int32 % 0", rm__PZ3var__PZ3varPZ3var, [] { return i32(7); }, [] { return i32(0); }, "variant-int32 0"},
        {"uint64 / 0", dv__PZ3var__PZ3varPZ3var, [] { return u64(7); }, [] { return u64(0); }, "variant-uint64 0"},
        {"INT32_MIN / -1", dv__PZ3var__PZ3varPZ3var, [] { return i32(kMin32); }, [] { return i32(-1); }, "variant-int32 -2147483648"},
        {"INT32_MIN % -1", rm__PZ3var__PZ3varPZ3var, [] { return i32(kMin32); }, [] { return i32(-1); }, "variant-int32 0"},
        {"INT64_MIN / -1", dv__PZ3var__PZ3varPZ3var, [] { return i64(kMin64); }, [] { return i32(-1); }, "variant-int64 -9223372036854775808"},
        {"INT64_MIN % -1", rm__PZ3var__PZ3varPZ3var, [] { return i64(kMin64); }, [] { return i64(-1); }, "variant-int64 0"},
        {"int32 << 33", ls__PZ3var__PZ3varPZ3var, [] { return i32(1); }, [] { return i32(33); }, "variant-int32 2"},
        {"int64 << 64", ls__PZ3var__PZ3varPZ3var, [] { return i64(1); }, [] { return i32(64); }, "variant-int64 0"},
        {"int64 << 63", ls__PZ3var__PZ3varPZ3var, [] { return i64(1); }, [] { return i32(63); }, "variant-int64 -9223372036854775808"},
        {"int64 >> 70 negative", rs__PZ3var__PZ3varPZ3var, [] { return i64(-8); }, [] { return i32(70); }, "variant-int64 -1"},
        {"uint64 >> 64", rs__PZ3var__PZ3varPZ3var, [] { return u64(~0ull); }, [] { return u64(64); }, "variant-uint64 0"},
        {"int32 >> arithmetic", rs__PZ3var__PZ3varPZ3var, [] { return i32(-8); }, [] { return i32(1); }, "variant-int32 -4"},
        {"uint32 >> logical", rs__PZ3var__PZ3varPZ3var, [] { return u32(0x80000000u); }, [] { return u32(31); }, "variant-uint32 1"},
        {"and", an__PZ3var__PZ3varPZ3var, [] { return u32(0xF0F0); }, [] { return u32(0xFF00); }, "variant-uint32 61440"},
        {"or", or__PZ3var__PZ3varPZ3var, [] { return i64(1ll << 40); }, [] { return i32(1); }, "variant-int64 1099511627777"},
        {"xor", eo__PZ3var__PZ3varPZ3var, [] { return i32(6); }, [] { return i32(3); }, "variant-int32 5"},
        // Operators a type has no computation for give the first operand converted.
        {"and on real64", an__PZ3var__PZ3varPZ3var, [] { return r64(1.5); }, [] { return i32(1); }, "variant-real64 1.5"},
        {"or on string", or__PZ3var__PZ3varPZ3var, [] { return text("ab"); }, [] { return i32(1); }, "variant-string 'ab'"},
        {"object + int32", pl__PZ3var__PZ3varPZ3var, [] { return widget(); }, [] { return i32(1); }, "variant-unknown "},
        {"color + int32", pl__PZ3var__PZ3varPZ3var, [] { return typed(TYPE_COLOR, 0xFF0000FF); }, [] { return i32(1); }, "variant-unknown "},
        {"datetime + int32", pl__PZ3var__PZ3varPZ3var, [] { return typed(TYPE_DATETIME, 0x100000005ull); }, [] { return i32(1); }, "variant-int32 6"},
        // An angle32 counts as the real32 it holds.
        {"angle32 + int32", pl__PZ3var__PZ3varPZ3var, [] { return angle(90.5f); }, [] { return i32(1); }, "variant-real64 91.5"},
    };
    for (const Case& c : cases) {
        VAR* a = c.a();
        VAR* b = c.b();
        std::string a_before = describe(a);
        std::string b_before = describe(b);
        VAR* result = c.op(a, b);
        EXPECT_NE(result, a) << c.what;
        EXPECT_NE(result, b) << c.what;
        EXPECT_EQ(take(result), c.expected) << c.what;
        EXPECT_EQ(describe(a), a_before) << c.what << ": operands are only read";
        EXPECT_EQ(describe(b), b_before) << c.what << ": operands are only read";
        var_release(a);
        var_release(b);
    }
}

TEST(VarBinary, ANullOperandGivesACopyOfTheOther) {
    VAR* s = text("kept");
    for (Binary op : {pl__PZ3var__PZ3varPZ3var, mi__PZ3var__PZ3varPZ3var, dv__PZ3var__PZ3varPZ3var,
                      ls__PZ3var__PZ3varPZ3var}) {
        VAR* left = op(s, nullptr);
        VAR* right = op(nullptr, s);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_NE(left, s);  // two owners of one pooled record would corrupt it
        EXPECT_NE(right, s);
        EXPECT_NE(left->payload.str, s->payload.str);
        var_release(left);  // giving the copies back leaves the operand whole
        var_release(right);
        EXPECT_EQ(describe(s), "variant-string 'kept'");
        EXPECT_EQ(op(nullptr, nullptr), nullptr);
    }
    var_release(s);
}

TEST(VarUnary, NegateComplementAndNot) {
    struct Case {
        const char* what;
        VAR* result;
        const char* expected;
    };
    const Case cases[] = {
        {"- uint32", ng__PZ3var__PZ3var(u32(5)), "variant-int64 -5"},
        {"- string", ng__PZ3var__PZ3var(text("2.5")), "variant-real64 -2.5"},
        {"- INT32_MIN wraps", ng__PZ3var__PZ3var(i32(std::numeric_limits<int32_t>::min())), "variant-int32 -2147483648"},
        {"- int8", ng__PZ3var__PZ3var(to__PZ3var__c(-3)), "variant-int32 3"},
        {"- angle32", ng__PZ3var__PZ3var(angle(45)), "variant-real64 -45"},
        {"- object", ng__PZ3var__PZ3var(widget()), "variant-unknown "},
        {"- null", ng__PZ3var__PZ3var(nullptr), "null"},
        {"~ int32", co__PZ3var__PZ3var(i32(0)), "variant-int32 -1"},
        {"~ uint8", co__PZ3var__PZ3var(u8(0)), "variant-uint32 4294967295"},
        {"~ uint64", co__PZ3var__PZ3var(u64(1)), "variant-uint64 18446744073709551614"},
        {"~ real64 unchanged", co__PZ3var__PZ3var(r64(2.5)), "variant-real64 2.5"},
        {"~ null", co__PZ3var__PZ3var(nullptr), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(take(c.result), c.expected) << c.what;

    EXPECT_FALSE(nt__b__PZ3var(nullptr));
    EXPECT_TRUE(nt__b__PZ3var(text("")));
    EXPECT_FALSE(nt__b__PZ3var(text("0")));
    EXPECT_TRUE(nt__b__PZ3var(i32(0)));
    EXPECT_FALSE(nt__b__PZ3var(u64(1ull << 40)));
    EXPECT_TRUE(nt__b__PZ3var(r64(0.0)));
    EXPECT_FALSE(nt__b__PZ3var(r64(NAN)));
    EXPECT_FALSE(nt__b__PZ3var(widget()));
}

TEST(VarCompare, OrderOnTheCommonTypeAndNullAsSmallest) {
    struct Case {
        const char* what;
        VAR* a;
        VAR* b;
        bool eq, ne, lt, le, gt, ge;
    };
    VAR* same = widget();
    const Case cases[] = {
        {"null, null", nullptr, nullptr, true, false, false, true, false, true},
        {"null, int32", nullptr, i32(1), false, true, true, true, false, false},
        {"int32, null", i32(1), nullptr, false, true, false, false, true, true},
        {"int32 -1, uint32 1 (signed)", i32(-1), u32(1), false, true, true, true, false, false},
        {"uint32 max, uint8 1 (unsigned)", u32(0xFFFFFFFFu), u8(1), false, true, false, false, true, true},
        {"uint64 max, uint64 1", u64(~0ull), u64(1), false, true, false, false, true, true},
        {"int64, int32 equal", i64(5), i32(5), true, false, false, true, false, true},
        {"real32 0.5, int32 0", to__PZ3var__f(0.5f), i32(0), false, true, false, false, true, true},
        {"NaN, 1", r64(NAN), r64(1), false, true, false, false, false, false},
        {"string order: 10 < 9", text("10"), i32(9), false, true, true, true, false, false},
        {"string, empty string", text("a"), text(""), false, true, false, false, true, true},
        {"same object", same, same, false, false, false, false, false, false},
        {"colors", typed(TYPE_COLOR, 1), typed(TYPE_COLOR, 1), false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eq__b__PZ3varPZ3var(c.a, c.b), c.eq);
        EXPECT_EQ(ne__b__PZ3varPZ3var(c.a, c.b), c.ne);
        EXPECT_EQ(lt__b__PZ3varPZ3var(c.a, c.b), c.lt);
        EXPECT_EQ(le__b__PZ3varPZ3var(c.a, c.b), c.le);
        EXPECT_EQ(gt__b__PZ3varPZ3var(c.a, c.b), c.gt);
        EXPECT_EQ(ge__b__PZ3varPZ3var(c.a, c.b), c.ge);
    }
}

TEST(VarCompare, LogicalOperatorsOnIntegersOnly) {
    struct Case {
        const char* what;
        VAR* a;
        VAR* b;
        bool aa, oo, ee;
    };
    const Case cases[] = {
        {"1, 2", i32(1), i32(2), true, true, false},
        {"0, 3", i32(0), i32(3), false, true, true},
        {"0, 0", u8(0), to__PZ3var__b(false), false, false, false},
        {"high bits of int64", i64(1ll << 40), i32(0), false, true, true},
        {"real64", r64(1), i32(1), false, false, false},
        {"string", text("1"), i32(1), false, false, false},
        {"null", nullptr, i32(1), false, false, false},
        {"objects", widget(), widget(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(aa__b__PZ3varPZ3var(c.a, c.b), c.aa);
        EXPECT_EQ(oo__b__PZ3varPZ3var(c.a, c.b), c.oo);
        EXPECT_EQ(ee__b__PZ3varPZ3var(c.a, c.b), c.ee);
    }
}

TEST(VarCompound, ChangesTheTargetsOwnRecord) {
    using Compound = void (*)(VAR**, const VAR*);
    struct Case {
        const char* what;
        Compound op;
        std::function<VAR*()> target, operand;
        const char* expected;
    };
    const Case cases[] = {
        {"int32 += real32", pL__v__PPZ3varPZ3var, [] { return i32(7); }, [] { return to__PZ3var__f(0.5f); }, "variant-real64 7.5"},
        {"string += int32", pL__v__PPZ3varPZ3var, [] { return text("a"); }, [] { return i32(1); }, "variant-string 'a1'"},
        {"empty string += string", pL__v__PPZ3varPZ3var, [] { return text(""); }, [] { return text("b"); }, "variant-string 'b'"},
        {"uint8 -= uint8", mI__v__PPZ3varPZ3var, [] { return u8(2); }, [] { return u8(3); }, "variant-int64 -1"},
        {"string -= int32", mI__v__PPZ3varPZ3var, [] { return text("5"); }, [] { return i32(2); }, "variant-real64 3"},
        {"int32 *= int32", mL__v__PPZ3varPZ3var, [] { return i32(-4); }, [] { return i32(3); }, "variant-int32 -12"},
        {"int32 /= 0", dV__v__PPZ3varPZ3var, [] { return i32(7); }, [] { return i32(0); }, "variant-int32 0"},
        {"INT32_MIN /= -1", dV__v__PPZ3varPZ3var, [] { return i32(std::numeric_limits<int32_t>::min()); }, [] { return i32(-1); }, "variant-int32 -2147483648"},
        {"real64 /= int32", dV__v__PPZ3varPZ3var, [] { return r64(7); }, [] { return i32(2); }, "variant-real64 3.5"},
        {"object += int32", pL__v__PPZ3varPZ3var, [] { return widget(); }, [] { return i32(2); }, "variant-unknown "},
        {"null += operand", pL__v__PPZ3varPZ3var, [] { return nullptr; }, [] { return i32(2); }, "variant-int32 2"},
        {"null -= operand", mI__v__PPZ3varPZ3var, [] { return nullptr; }, [] { return i32(2); }, "variant-int32 2"},
        {"null /= operand", dV__v__PPZ3varPZ3var, [] { return nullptr; }, [] { return text("x"); }, "variant-string 'x'"},
        {"target *= null", mL__v__PPZ3varPZ3var, [] { return i32(3); }, [] { return nullptr; }, "variant-int32 3"},
        {"null *= null", mL__v__PPZ3varPZ3var, [] { return nullptr; }, [] { return nullptr; }, "null"},
    };
    for (const Case& c : cases) {
        VAR* target = c.target();
        VAR* operand = c.operand();
        VAR* record = target;
        std::string operand_before = describe(operand);
        c.op(&target, operand);
        if (record) {
            EXPECT_EQ(target, record) << c.what;
        }
        EXPECT_TRUE(!target || target != operand) << c.what;
        EXPECT_EQ(describe(target), c.expected) << c.what;
        EXPECT_EQ(describe(operand), operand_before) << c.what;
        var_release(target);
        var_release(operand);
    }
    pL__v__PPZ3varPZ3var(nullptr, nullptr);  // no variable: nothing happens
}

TEST(VarCompound, TheOperandMayBeTheTargetItself) {
    VAR* number = i32(3);
    pL__v__PPZ3varPZ3var(&number, number);
    EXPECT_EQ(describe(number), "variant-int32 6");
    mL__v__PPZ3varPZ3var(&number, number);
    EXPECT_EQ(take(number), "variant-int32 36");

    VAR* s = text("ab");
    pL__v__PPZ3varPZ3var(&s, s);
    EXPECT_EQ(take(s), "variant-string 'abab'");

    VAR* numeric_text = text("4");
    mI__v__PPZ3varPZ3var(&numeric_text, numeric_text);  // string -> real64 on both sides
    EXPECT_EQ(take(numeric_text), "variant-real64 0");
}
