// Compound assignment on variants: +=, -=, *= and /= change the target's own record.
#include "support/values/var_operators.h"
#include "support/values/var_operators_operand.h"

namespace {

void compound(VarOperator op, VAR** target, const VAR* operand) {
    if (!target || !operand) return;
    if (!*target) {  // as the two-operand form with a null first operand: the operand's value
        aS__v__PPZ3varPZ3var(target, operand);
        return;
    }
    VAR* record = *target;
    int32_t type = var_operator_type(op, record->type, operand->type);
    ConvertedOperand right(operand, type);  // before the target changes: operand may be the target
    var_convert_in_place(record, type);
    var_combine(op, record, right.value());
}

}  // namespace

extern "C" {

void pL__v__PPZ3varPZ3var(VAR** target, const VAR* operand) { compound(VarOperator::Add, target, operand); }
void mI__v__PPZ3varPZ3var(VAR** target, const VAR* operand) { compound(VarOperator::Subtract, target, operand); }
void mL__v__PPZ3varPZ3var(VAR** target, const VAR* operand) { compound(VarOperator::Multiply, target, operand); }
void dV__v__PPZ3varPZ3var(VAR** target, const VAR* operand) { compound(VarOperator::Divide, target, operand); }

}  // extern "C"
