// Integer division and remainder without traps (see codegen_support.h).
//
// The divisor is replaced before the instruction ever sees 0 or -1, so the emitted udiv/sdiv can
// neither raise SIGFPE nor be undefined for the optimiser; the special results are chosen after.
#include "compiler/codegen/codegen_support.h"

#include <cassert>

llvm::Value* emit_integer_division(llvm::IRBuilder<>& b, llvm::Value* l, llvm::Value* r, bool is_unsigned,
                                   bool remainder) {
    assert(l->getType() == r->getType() && l->getType()->isIntegerTy());
    llvm::Type* type = l->getType();
    llvm::Value* zero = llvm::ConstantInt::get(type, 0);
    llvm::Value* one = llvm::ConstantInt::get(type, 1);
    llvm::Value* by_zero = b.CreateICmpEQ(r, zero);
    llvm::Value* divisor = b.CreateSelect(by_zero, one, r);
    llvm::Value* result = nullptr;
    if (is_unsigned) {
        result = remainder ? b.CreateURem(l, divisor) : b.CreateUDiv(l, divisor);
    } else {
        // x / -1 is -x, which wraps for the most negative value; x % -1 is 0. Dividing by 1 instead
        // gives the remainder directly and keeps the instruction defined.
        llvm::Value* by_minus_one = b.CreateICmpEQ(r, llvm::ConstantInt::getSigned(type, -1));
        divisor = b.CreateSelect(by_minus_one, one, divisor);
        if (remainder) {
            result = b.CreateSRem(l, divisor);
        } else {
            llvm::Value* negated = b.CreateSub(zero, l);  // no nsw flag: wraps
            result = b.CreateSelect(by_minus_one, negated, b.CreateSDiv(l, divisor));
        }
    }
    return b.CreateSelect(by_zero, zero, result);
}
