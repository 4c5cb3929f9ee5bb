// The variant operators that return a boolean: comparisons, logical operators and !.
#include "support/values/string_natives.h"
#include "support/values/var_operators.h"
#include "support/values/var_operators_operand.h"
#include "support/core/type_queries.h"

namespace {

// The order of two values of one result type: -1, 0 or 1; 2 when they are unordered (a NaN) or the
// type has no order (-4).
constexpr int kUnordered = 2;

// Needs only operator<. Two unordered values would come out as 0, that is equal, so compare_values
// sorts out NaN before calling this.
template <class T>
int order_of(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Only a's type is looked at, so both values must already have the same type; compare ensures this
// by converting both to one result type.
int compare_values(const VAR& a, const VAR& b) {
    switch (a.type) {
        case TYPE_INT32: return order_of(a.payload.i32, b.payload.i32);
        case TYPE_UINT32: return order_of(a.payload.u32, b.payload.u32);
        case TYPE_INT64: return order_of(a.payload.i64, b.payload.i64);
        case TYPE_UINT64: return order_of(a.payload.u64, b.payload.u64);
        case TYPE_REAL64:
            // A NaN is the only value that differs from itself, so these self-comparisons detect
            // it on either side.
            if (a.payload.f64 != a.payload.f64 || b.payload.f64 != b.payload.f64) return kUnordered;
            return order_of(a.payload.f64, b.payload.f64);
        case TYPE_STRING:
            // The string functions give only "less" and "equal"; whatever is neither counts as
            // greater.
            if (lt__b__PZ6stringPZ6string(a.payload.str, b.payload.str)) return -1;
            return string_equals(a.payload.str, b.payload.str) ? 0 : 1;
        default:
            return kUnordered;
    }
}

// Both operands non-null: their order on the common result type.
int compare(const VAR* a, const VAR* b) {
    // The common type decides what is compared: int32 5 and the string "5" are compared as text,
    // while int8 -1 and uint8 255 are compared as the int32 values -1 and 255.
    int32_t type = var_result_type(a->type, b->type);
    ConvertedOperand left(a, type);
    ConvertedOperand right(b, type);
    return compare_values(left.value(), right.value());
}

// The truth of an integer value of the result type; false (and *integer false) for other types.
bool integer_truth(const VAR& v, bool* integer) {
    *integer = true;
    switch (v.type) {
        // Whether a value is zero does not depend on its sign, so the unsigned member serves both
        // types.
        case TYPE_INT32: case TYPE_UINT32: return v.payload.u32 != 0;
        case TYPE_INT64: case TYPE_UINT64: return v.payload.u64 != 0;
        default: *integer = false; return false;
    }
}

enum class Logic { And, Or, Xor };

// Both operands are converted before either is tested. A null operand makes the result false even
// for Or: null || 5 is false.
bool logical(Logic op, const VAR* a, const VAR* b) {
    if (!a || !b) return false;
    int32_t type = var_result_type(a->type, b->type);
    ConvertedOperand left(a, type);
    ConvertedOperand right(b, type);
    bool integer = false;
    bool x = integer_truth(left.value(), &integer);
    // One check is enough for both sides, because left and right were converted to the same type.
    if (!integer) return false;  // strings, real64 and -4
    bool y = integer_truth(right.value(), &integer);
    switch (op) {
        case Logic::And: return x && y;
        case Logic::Or: return x || y;
        case Logic::Xor: return x != y;
    }
    return false;
}

}  // namespace

extern "C" {

bool eq__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    if (!a || !b) return !a && !b;
    // kUnordered is not 0, so a NaN and operands without a numeric type are equal to nothing,
    // themselves included.
    return compare(a, b) == 0;
}

bool ne__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    if (!a || !b) return a || b;
    int32_t type = var_result_type(a->type, b->type);
    // Without this test, kUnordered would pass the != 0 below and make operands without a common
    // type unequal, like a NaN.
    if (type == TYPE_UNKNOWN) return false;
    return compare(a, b) != 0;  // a NaN is unequal to everything
}

bool lt__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    if (!a || !b) return !a && b;
    return compare(a, b) == -1;
}

bool le__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    if (!a || !b) return !a;
    int order = compare(a, b);
    // The accepted orders are named one by one because kUnordered is 2: a test such as order != 1
    // would let a NaN through.
    return order == -1 || order == 0;
}

bool gt__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    if (!a || !b) return a && !b;
    // Compared with exactly 1, since > 0 would also accept kUnordered.
    return compare(a, b) == 1;
}

bool ge__b__PZ3varPZ3var(const VAR* a, const VAR* b) {
    // Null is the smallest value, so everything, another null included, is at least as large as a
    // null b.
    if (!a || !b) return !b;
    int order = compare(a, b);
    return order == 1 || order == 0;
}

bool aa__b__PZ3varPZ3var(const VAR* a, const VAR* b) { return logical(Logic::And, a, b); }
bool oo__b__PZ3varPZ3var(const VAR* a, const VAR* b) { return logical(Logic::Or, a, b); }
bool ee__b__PZ3varPZ3var(const VAR* a, const VAR* b) { return logical(Logic::Xor, a, b); }

// This is not the opposite of a truth test for every operand: null and types without a numeric
// result give false here too. The string "0" also gives false, because only empty text counts as
// zero.
bool nt__b__PZ3var(const VAR* a) {
    if (!a) return false;
    int32_t type = var_result_type(a->type, a->type);
    ConvertedOperand value(a, type);
    const VAR& v = value.value();
    switch (type) {
        case TYPE_INT32: case TYPE_UINT32: return v.payload.u32 == 0;
        case TYPE_INT64: case TYPE_UINT64: return v.payload.u64 == 0;
        // A NaN compares unequal to 0.0 and gives false; negative zero gives true.
        case TYPE_REAL64: return v.payload.f64 == 0.0;
        case TYPE_STRING: return string_is_empty(v.payload.str);
        default: return false;
    }
}

}  // extern "C"
