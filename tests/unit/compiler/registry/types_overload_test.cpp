// Conversion costs, match scores, overload choice with its two messages, common types and the
// signed promotion.
#include <gtest/gtest.h>

#include "compiler/registry/types.h"
#include "helpers/log_capture.h"

namespace {

// Follows the choice of an overload from the bottom up: the cost of converting one argument, the
// score of one candidate, then the pick of the lowest score by resolve_function. In costs and
// scores alike, lower is better and -1 means no match. The fixture adds shape_derived under
// shape_base under object, and declares functions without natives, since only their types count
// here. Names such as f and g can be declared freely because each test has its own registry. The
// last test covers common_type and promote_unsigned, which bring operands to one type.
class TypesOverload : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        base = types.new_class_record("shape_base", types.type_record(TYPE_OBJECT));
        derived = types.new_class_record("shape_derived", base);
        base_ref = types.pointer_type_of(base->id);
        derived_ref = types.pointer_type_of(derived->id);
    }

    // Returns the type record, which match_score takes. resolve_function gives a value instead, so
    // the tests compare its type with the id of this record.
    TypeRecord* function(const char* name, int32_t result, std::vector<int32_t> args, bool varargs = false) {
        return types.type_record(types.declare_function(nullptr, nullptr, name, varargs, result, args, nullptr)->type);
    }

    Types types;
    TypeRecord* base = nullptr;
    TypeRecord* derived = nullptr;
    // Ids of the pointer types, since objects are passed by pointer; the id of the class alone
    // would mean the record itself.
    int32_t base_ref = 0;
    int32_t derived_ref = 0;
};

TEST_F(TypesOverload, ConversionCosts) {
    struct Row {
        int32_t from, to, cost;
    };
    // Pointer and map types are made on demand and have no fixed ids, so they are asked for before
    // the table is built.
    const int32_t object_ref = types.pointer_type_of(TYPE_OBJECT);
    const int32_t strings = types.map_type_of(TYPE_STRING);
    const int32_t ints = types.map_type_of(TYPE_INT32);
    // Among these rows 0 is the same type, 1 a near change such as int32 to int64, 2 a step
    // between integer and real or up to a base class, 3 a conversion such as int32 to string. A
    // base reference never passes as a derived one.
    const Row rows[] = {
        {TYPE_INT32, TYPE_INT32, 0},   {TYPE_INT32, TYPE_INT64, 1},   {TYPE_INT32, TYPE_REAL32, 2},
        {TYPE_REAL64, TYPE_INT8, 2},   {TYPE_REAL32, TYPE_REAL64, 1}, {TYPE_BOOL, TYPE_UINT8, 1},
        {TYPE_INT32, TYPE_CSTR, -1},   {TYPE_STRING, TYPE_CSTR, -1},  {TYPE_CSTR, TYPE_STRING, 1},
        {TYPE_INT32, TYPE_STRING, 3},  {TYPE_STRING, TYPE_INT32, 3},  {object_ref, TYPE_VAR, 3},
        {TYPE_COLOR, TYPE_INT32, 3},   {TYPE_INT32, TYPE_VOID_POINTER, -1},
        {derived_ref, base_ref, 2},    {base_ref, derived_ref, -1},   {derived_ref, object_ref, 2},
        {TYPE_VOID_POINTER, base_ref, -1}, {TYPE_INT32, base_ref, -1},
        // The untyped map (what keys and values give) passes as a string array only.
        {TYPE_MAP, strings, 1},        {TYPE_MAP, ints, -1},          {strings, TYPE_MAP, -1},
    };
    for (const Row& r : rows) EXPECT_EQ(types.conversion_cost(r.from, r.to), r.cost) << r.from << " -> " << r.to;
}

TEST_F(TypesOverload, MatchScores) {
    TypeRecord* variadic = function("vf", TYPE_VOID, {TYPE_STRING}, true);
    // The leading 1 is the extra for a variadic function, the string fits for 0 and each int32 in
    // the tail adds 3, the price of int32 to string: 7 in all.
    EXPECT_EQ(types.match_score(variadic, true, TYPE_ANY_RETURN, {TYPE_STRING, TYPE_INT32, TYPE_INT32}), 1 + 0 + 3 + 3);
    // With the flag off a variadic function is refused even though its fixed argument fits
    // exactly.
    EXPECT_EQ(types.match_score(variadic, false, TYPE_ANY_RETURN, {TYPE_STRING}), -1) << "variadics not allowed";
    EXPECT_EQ(types.match_score(variadic, true, TYPE_ANY_RETURN, {}), -1) << "too few arguments";
    // TYPE_ANY_RETURN lets a void function through, TYPE_ANY_BUT_VOID does not.
    EXPECT_EQ(types.match_score(variadic, true, TYPE_ANY_BUT_VOID, {TYPE_STRING}), -1) << "returns void";

    TypeRecord* f = function("nf", TYPE_INT32, {TYPE_INT32, base_ref});
    // int8 to int32 costs 1 and the derived reference to its base 2; a function that is not
    // variadic has no extra.
    EXPECT_EQ(types.match_score(f, false, TYPE_ANY_RETURN, {TYPE_INT8, derived_ref}), 1 + 2);
    // Both arguments fit exactly, so the 1 comes from turning the int32 result into the wanted
    // int64.
    EXPECT_EQ(types.match_score(f, false, TYPE_INT64, {TYPE_INT32, base_ref}), 1) << "wanted return converts";
    EXPECT_EQ(types.match_score(f, false, TYPE_ANY_RETURN, {TYPE_INT32}), -1);
    EXPECT_EQ(types.match_score(f, false, TYPE_ANY_RETURN, {TYPE_NONE, base_ref}), -1);
    EXPECT_EQ(types.match_score(types.type_record(TYPE_INT32), false, TYPE_ANY_RETURN, {}), -1) << "not a function";

    TypeRecord* bare = function("bare_variadic", TYPE_VOID, {}, true);
    // Without any fixed argument a string still passes in the tail for 3, but an int32 is refused.
    EXPECT_EQ(types.match_score(bare, true, TYPE_ANY_RETURN, {TYPE_STRING}), 1 + 3);
    EXPECT_EQ(types.match_score(bare, true, TYPE_ANY_RETURN, {TYPE_INT32}), -1);
}

TEST_F(TypesOverload, LowestScoreWinsAndTiesTakeTheFirstWithAWarning) {
    // An int64 reaches int32 for 1 and real64 for 2, so the first f wins outright and no warning
    // is logged.
    TypeRecord* f_int = function("f", TYPE_VOID, {TYPE_INT32});
    function("f", TYPE_VOID, {TYPE_REAL64});
    LogCapture log;
    ValueRecord* chosen = types.resolve_function("f", false, TYPE_VOID, {TYPE_INT64}, true);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->type, f_int->id);
    EXPECT_FALSE(log.contains("ambiguous"));

    // uint8 to int16 and uint8 to uint32 cost the same, so the earlier declaration is taken.
    TypeRecord* g16 = function("g", TYPE_VOID, {TYPE_INT16});
    function("g", TYPE_VOID, {TYPE_UINT32});
    // The warning names the file and line set here, so this must come before the call.
    types.set_source_position(u"tune.u", 12);
    chosen = types.resolve_function("g", false, TYPE_VOID, {TYPE_UINT8}, true);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->type, g16->id);
    EXPECT_TRUE(log.contains("tune.u(12) : method 'g' is ambiguous, using the first method."));
}

TEST_F(TypesOverload, AVisibleFunctionValueBreaksATie) {
    function("h", TYPE_VOID, {TYPE_INT16});
    TypeRecord* h32 = function("h", TYPE_VOID, {TYPE_UINT32});
    types.push_scope();
    // The same tie as above, where the first would win. The scope holds a value whose type is the
    // second h, and that settles it; it is found by its type, as its name is not h, and it needs
    // no LLVM value.
    types.define_in_scope("chosen", types.make_value(h32->id, nullptr));
    LogCapture log;
    ValueRecord* chosen = types.resolve_function("h", false, TYPE_VOID, {TYPE_UINT8}, true);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->type, h32->id);
    EXPECT_FALSE(log.contains("ambiguous"));
    types.pop_scope();
}

TEST_F(TypesOverload, MissingFunctionIsReportedOnlyOnRequest) {
    LogCapture log;
    // The last argument asks for the message. The quiet call comes first because both write to the
    // same log.
    EXPECT_EQ(types.resolve_function("nowhere", false, TYPE_VOID, {}, false), nullptr);
    EXPECT_FALSE(log.contains("nowhere"));
    EXPECT_EQ(types.resolve_function("nowhere", false, TYPE_VOID, {}, true), nullptr);
    EXPECT_TRUE(log.contains("method 'nowhere' not found."));
}

TEST_F(TypesOverload, BuiltInOverloadsResolveByArgumentAndWantedType) {
    // Several "to" overloads differ only in their result; the wanted type picks one.
    ValueRecord* to_int = types.resolve_function("to", false, TYPE_INT32, {TYPE_STRING}, true);
    ASSERT_NE(to_int, nullptr);
    EXPECT_EQ(types.type_record(to_int->type)->mangled, "to__i__PZ6string");
    ValueRecord* ge = types.resolve_function("ge", false, TYPE_BOOL, {TYPE_STRING, TYPE_STRING}, true);
    ASSERT_NE(ge, nullptr);
    EXPECT_EQ(types.type_record(ge->type)->mangled, "ge__b__PZ6stringPZ6string");
    // The tail takes a real64 and an int32, so this resolves only with variadic functions allowed.
    ValueRecord* max = types.resolve_function("max", true, TYPE_REAL64, {TYPE_REAL64, TYPE_REAL64, TYPE_INT32}, true);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(types.type_record(max->type)->mangled, "max__d__dz");
}

TEST_F(TypesOverload, CommonTypesAndPromotion) {
    struct Row {
        int32_t a, b, common;
    };
    const int32_t vec3_ref = types.pointer_type_of(TYPE_VEC3);
    // The result is not simply the wider type: int32 with uint64 stays int32, two different
    // unsigned types give uint32, and real32 with int32 goes up to real64. TYPE_UNKNOWN means
    // there is no common type.
    const Row rows[] = {
        {TYPE_INT32, TYPE_UINT64, TYPE_INT32},    {TYPE_UINT16, TYPE_UINT64, TYPE_UINT32},
        {TYPE_UINT64, TYPE_UINT64, TYPE_UINT64},  {TYPE_INT64, TYPE_UINT8, TYPE_INT64},
        {TYPE_REAL32, TYPE_INT32, TYPE_REAL64},   {TYPE_BOOL, TYPE_UINT64, TYPE_UINT32},
        {TYPE_CSTR, TYPE_INT32, TYPE_STRING},     {TYPE_VAR, TYPE_STRING, TYPE_VAR},
        {TYPE_COLOR, TYPE_INT32, TYPE_COLOR},     {TYPE_DATETIME, TYPE_TIME_UNIX, TYPE_DATETIME},
        {vec3_ref, TYPE_REAL32, vec3_ref},        {TYPE_VOID_POINTER, TYPE_INT32, TYPE_UNKNOWN},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(types.common_type(r.a, r.b), r.common) << r.a << ", " << r.b;
        // The order of the operands must not matter.
        EXPECT_EQ(types.common_type(r.b, r.a), r.common) << r.b << ", " << r.a;
    }
    // An unsigned type goes to the next wider signed one, which holds all its values. uint64 has
    // none and becomes int64; signed types stay as they are.
    EXPECT_EQ(types.promote_unsigned(TYPE_UINT8), TYPE_INT16);
    EXPECT_EQ(types.promote_unsigned(TYPE_UINT16), TYPE_INT32);
    EXPECT_EQ(types.promote_unsigned(TYPE_UINT32), TYPE_INT64);
    EXPECT_EQ(types.promote_unsigned(TYPE_UINT64), TYPE_INT64);
    EXPECT_EQ(types.promote_unsigned(TYPE_INT32), TYPE_INT32);
}

}  // namespace
