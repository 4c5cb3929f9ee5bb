// The shared core of the variant operators: the result type, its adjustment per operator, operand
// conversion and the in-place combination of two values of one type.
#include <cassert>
#include <cmath>
#include <type_traits>

#include "support/values/string_natives.h"
#include "support/values/var_operators.h"
#include "support/values/var_operators_operand.h"
#include "support/core/type_queries.h"

namespace {

// The gate for integer results in var_result_type. color and time_unix have integer payloads but
// are left out on purpose of the rule there, so they lead to TYPE_UNKNOWN.
bool is_integer_type(int32_t type) {
    switch (type) {
        case TYPE_BOOL: case TYPE_INT8: case TYPE_INT16: case TYPE_INT32: case TYPE_INT64:
        case TYPE_UINT8: case TYPE_UINT16: case TYPE_UINT32: case TYPE_UINT64: case TYPE_DATETIME:
            return true;
        default:
            return false;
    }
}

// bool counts as unsigned, so bool with uint8 is computed as uint32.
bool is_unsigned_type(int32_t type) {
    return type == TYPE_UINT8 || type == TYPE_UINT16 || type == TYPE_UINT32 || type == TYPE_UINT64 ||
           type == TYPE_BOOL;
}

// Listing angle32 here gives it a real64 result; var_convert_operand then reads its payload as
// real32.
bool is_real_type(int32_t type) { return type == TYPE_REAL32 || type == TYPE_REAL64 || type == TYPE_ANGLE32; }

// The shift count: 32-bit types take it modulo 32, 64-bit types take its low 8 bits (so it may
// reach 64 or more).
template <class U>
U shift_count(U count) {
    // A count of 35 shifts a 32-bit value by 3. For a 64-bit value, 70 stays 70 and is handled as
    // too large by the caller, while 256 becomes 0 and shifts nothing.
    return sizeof(U) == 4 ? (count & 31) : (count & 0xFF);
}

// The integer computations on the unsigned bits of a 32- or 64-bit type, so that signed results
// wrap; division and remainder by zero give 0 and the most negative value divided by -1 wraps
// instead of trapping.
template <class U>
U combine_integer(VarOperator op, U a, U b, bool is_signed) {
    using S = std::make_signed_t<U>;
    constexpr U kBits = sizeof(U) * 8;
    S sa = static_cast<S>(a);
    S sb = static_cast<S>(b);
    U count = shift_count(b);
    switch (op) {
        case VarOperator::Add: return a + b;
        case VarOperator::Subtract: return a - b;
        case VarOperator::Multiply: return a * b;
        case VarOperator::Divide:
            if (b == 0) return 0;
            if (!is_signed) return a / b;
            // Dividing the most negative value by -1 overflows, so the quotient is formed by
            // unsigned negation: 0 - 0x80000000 is 0x80000000 again. This must stay ahead of the
            // signed division.
            if (sb == -1) return U{0} - a;
            return static_cast<U>(sa / sb);
        case VarOperator::Remainder:
            if (b == 0) return 0;
            if (!is_signed) return a % b;
            // The remainder for -1 is 0 for every dividend, and the signed % would overflow on the
            // most negative one.
            if (sb == -1) return 0;
            return static_cast<U>(sa % sb);
        case VarOperator::And: return a & b;
        case VarOperator::Or: return a | b;
        case VarOperator::Xor: return a ^ b;
        // C++ leaves a shift by the full width or more undefined, so it is answered with 0. Only
        // 64-bit types get here with such a count.
        case VarOperator::ShiftLeft: return count >= kBits ? 0 : a << count;
        case VarOperator::ShiftRight:
            // Limiting the count to the width minus one leaves only copies of the sign bit: -8
            // shifted right by 70 is shifted by 63 and gives -1.
            if (is_signed) return static_cast<U>(sa >> (count >= kBits ? kBits - 1 : count));
            return count >= kBits ? 0 : a >> count;
    }
    return a;
}

double combine_real(VarOperator op, double a, double b) {
    switch (op) {
        case VarOperator::Add: return a + b;
        case VarOperator::Subtract: return a - b;
        case VarOperator::Multiply: return a * b;
        case VarOperator::Divide: return a / b;
        // The result of fmod takes the sign of the dividend, as integer remainder does: -7 and 3
        // give -1.
        case VarOperator::Remainder: return std::fmod(a, b);
        default: return a;  // no bitwise or shift operators on reals
    }
}

}  // namespace

// The order of the tests carries the rules. A string wins even over an object, and a real wins
// over a type without a numeric result, so the integer tests further down see integer types only.
int32_t var_result_type(int32_t a, int32_t b) {
    if (a == TYPE_STRING || b == TYPE_STRING) return TYPE_STRING;
    if (is_real_type(a) || is_real_type(b)) return TYPE_REAL64;
    if (!is_integer_type(a) || !is_integer_type(b)) return TYPE_UNKNOWN;
    if (a == TYPE_UINT64 && b == TYPE_UINT64) return TYPE_UINT64;
    if (a == TYPE_INT64 || b == TYPE_INT64) return TYPE_INT64;
    if (is_unsigned_type(a) && is_unsigned_type(b)) return TYPE_UINT32;
    return TYPE_INT32;
}

int32_t var_operator_type(VarOperator op, int32_t a, int32_t b) {
    int32_t type = var_result_type(a, b);
    switch (op) {
        case VarOperator::Subtract:
            // The wider signed type lets a difference go below zero: uint8 3 minus uint8 5 has the
            // result type uint32 and becomes int64 -2. Negation uses the same rule, so negating
            // uint8 5 gives int64 -5.
            if (type == TYPE_UINT32 || type == TYPE_UINT64) return TYPE_INT64;
            return type == TYPE_STRING ? TYPE_REAL64 : type;
        case VarOperator::Multiply: case VarOperator::Divide: case VarOperator::Remainder:
            return type == TYPE_STRING ? TYPE_REAL64 : type;
        default:
            return type;
    }
}

void var_combine(VarOperator op, VAR* target, const VAR& operand) {
    assert(target && target->type == operand.type);
    switch (target->type) {
        case TYPE_INT32: case TYPE_UINT32:
            // The bits are combined as unsigned for both types; the flag matters only to division,
            // remainder and right shift.
            target->payload.u32 = combine_integer(op, target->payload.u32, operand.payload.u32, target->type == TYPE_INT32);
            break;
        case TYPE_INT64: case TYPE_UINT64:
            target->payload.u64 = combine_integer(op, target->payload.u64, operand.payload.u64, target->type == TYPE_INT64);
            break;
        case TYPE_REAL64:
            target->payload.f64 = combine_real(op, target->payload.f64, operand.payload.f64);
            break;
        case TYPE_STRING:
            if (op == VarOperator::Add) pL__v__PPZ6stringPZ6string(&target->payload.str, operand.payload.str);
            break;
        default:
            break;  // -4: no numeric type, the value stays 0
    }
}

void var_convert_operand(VAR* target, const VAR* operand, int32_t type) {
    if (!operand || operand->type != TYPE_ANGLE32) {
        var_convert(target, operand, type);
        return;
    }
    // Relabelling a copy leaves the operand's own record as it was. Converted under its own id, an
    // angle32 would be of kind Other and give 0.
    VAR view = *operand;
    view.type = TYPE_REAL32;
    var_convert(target, &view, type);
}

ConvertedOperand::ConvertedOperand(const VAR* operand, int32_t type) { var_convert_operand(&value_, operand, type); }

// This object's string is its own copy, made by the conversion, so releasing it never touches the
// operand's string.
ConvertedOperand::~ConvertedOperand() {
    if (value_.type == TYPE_STRING) string_release(value_.payload.str);
}

void var_convert_in_place(VAR* record, int32_t type) {
    // The pointer is saved first because var_convert overwrites the payload, and released last
    // because the conversion still reads the text.
    string* held = record->type == TYPE_STRING ? record->payload.str : nullptr;
    if (record->type == TYPE_ANGLE32) record->type = TYPE_REAL32;
    var_convert(record, record, type);
    // With a string target type, var_convert returned early and the record still holds this
    // string, so it must not be released.
    if (held && type != TYPE_STRING) string_release(held);
}
