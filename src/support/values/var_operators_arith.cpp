// The variant operators that return a new variant: the two-operand arithmetic, bitwise and shift
// operators, negation and complement.
#include "support/values/var_operators.h"
#include "support/values/var_operators_operand.h"
#include "support/core/type_queries.h"

namespace {

// A new record with the operand's value and type (null for null): the result of an operator with
// one null operand. Never the operand's own record, which has its own owner.
VAR* copy_of(const VAR* operand) {
    VAR* copy = nullptr;
    aS__v__PPZ3varPZ3var(&copy, operand);
    return copy;
}

VAR* binary(VarOperator op, const VAR* a, const VAR* b) {
    if (!a || !b) return copy_of(a ? a : b);
    int32_t type = var_operator_type(op, a->type, b->type);
    VAR* result = var_alloc(type);
    var_convert_operand(result, a, type);
    var_combine(op, result, ConvertedOperand(b, type).value());
    return result;
}

}  // namespace

extern "C" {

VAR* pl__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Add, a, b); }
VAR* mi__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Subtract, a, b); }
VAR* ml__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Multiply, a, b); }
VAR* dv__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Divide, a, b); }
VAR* rm__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Remainder, a, b); }
VAR* an__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::And, a, b); }
VAR* or__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Or, a, b); }
VAR* eo__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::Xor, a, b); }
VAR* ls__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::ShiftLeft, a, b); }
VAR* rs__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b) { return binary(VarOperator::ShiftRight, a, b); }

VAR* ng__PZ3var__PZ3var(const VAR* a) {
    if (!a) return nullptr;
    int32_t type = var_operator_type(VarOperator::Subtract, a->type, a->type);
    VAR* result = var_alloc(type);
    var_convert_operand(result, a, type);
    switch (type) {
        case TYPE_INT32: result->payload.u32 = 0u - result->payload.u32; break;  // wraps
        case TYPE_INT64: result->payload.u64 = 0u - result->payload.u64; break;
        case TYPE_REAL64: result->payload.f64 = -result->payload.f64; break;
        default: break;
    }
    return result;
}

VAR* co__PZ3var__PZ3var(const VAR* a) {
    if (!a) return nullptr;
    int32_t type = var_result_type(a->type, a->type);
    VAR* result = var_alloc(type);
    var_convert_operand(result, a, type);
    switch (type) {
        case TYPE_INT32: case TYPE_UINT32: result->payload.u32 = ~result->payload.u32; break;
        case TYPE_INT64: case TYPE_UINT64: result->payload.u64 = ~result->payload.u64; break;
        default: break;
    }
    return result;
}

}  // extern "C"
