// What the code generator's sources share: the operator-code table, the builder of a registry and
// small helpers over values and blocks.
//
// Only the code generator's own sources include this header; it pulls in LLVM and the token
// numbers of the generated parser.
#pragma once

#include <llvm/IR/BasicBlock.h>
#include <llvm/IR/Constants.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>

#include <string>
#include <vector>

#include "compiler/registry/codegen_state.h"
#include "compiler/registry/types.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_tree.h"

// Operator codes: indexes into the table of native names (kOperatorNames).
enum OperatorCode : int {
    OP_PL = 0, OP_AN, OP_AS, OP_PL_ASSIGN, OP_AN_ASSIGN, OP_OR_ASSIGN, OP_DV_ASSIGN, OP_ML_ASSIGN, OP_MI_ASSIGN,
    OP_CO, OP_DV, OP_EQ, OP_IX, OP_AA, OP_OO, OP_EE, OP_LT, OP_LE, OP_GT, OP_GE, OP_RM, OP_ML, OP_NE, OP_NG,
    OP_NT, OP_OR, OP_LS, OP_RS, OP_MI, OP_TO, OP_EO, OP_C1, OP_D1, OP_SF, OP_CF,
    OP_COUNT
};

// The native name of each operator code ("pl", "an", "aS", ...).
extern const char* const kOperatorNames[OP_COUNT];

inline llvm::IRBuilder<>& builder_of(Types& t) { return *t.llvm_state().builder; }

// Whether the builder's current block already ends in a terminator (or there is none).
inline bool block_is_closed(Types& t) {
    llvm::BasicBlock* block = builder_of(t).GetInsertBlock();
    return !block || block->getTerminator() != nullptr;
}

// A new block "l" appended to the current function.
inline llvm::BasicBlock* new_block(Types& t) {
    llvm::Function* f = builder_of(t).GetInsertBlock()->getParent();
    return llvm::BasicBlock::Create(t.llvm_context(), "l", f);
}

// Branches to target unless the current block is already closed.
inline void branch_if_open(Types& t, llvm::BasicBlock* target) {
    if (!block_is_closed(t)) builder_of(t).CreateBr(target);
}

// Returns the zero of f's result type (nothing for void) from the current block.
inline void return_zero(Types& t, llvm::Function* f) {
    llvm::Type* r = f->getReturnType();
    if (r->isVoidTy()) builder_of(t).CreateRetVoid();
    else builder_of(t).CreateRet(llvm::Constant::getNullValue(r));
}

// Whether a value lives in a function other than the one being generated: a variable, value or
// block of the body around a nested method, which the method's code cannot reach.
inline bool is_foreign_local(const Types& t, const llvm::Value* v) {
    const llvm::Function* owner = nullptr;
    if (auto* i = llvm::dyn_cast_or_null<llvm::Instruction>(v)) owner = i->getFunction();
    else if (auto* a = llvm::dyn_cast_or_null<llvm::Argument>(v)) owner = a->getParent();
    else if (auto* b = llvm::dyn_cast_or_null<llvm::BasicBlock>(v)) owner = b->getParent();
    return owner && owner != t.codegen().function();
}

// The value at position i of a list that reuses its last value for the positions past its end
// (an assignment's right side shorter than its left); null for an empty list.
inline ValueRecord* value_at(const std::vector<ValueRecord*>& values, size_t i) {
    if (values.empty()) return nullptr;
    return values[i < values.size() ? i : values.size() - 1];
}

// Whether a value is an LLVM constant (literals, folded expressions, globals' addresses).
inline bool is_constant_value(const ValueRecord* v) { return v && v->value && llvm::isa<llvm::Constant>(v->value); }

// The text of a constant value for constant folding of "pl" with text: cstr text, signed and
// unsigned integers, real32 with 7 and real64 with 15 significant digits; empty for the rest.
std::string constant_fold_text(Types& t, const ValueRecord* v);

// The integer quotient (or, with remainder, the remainder) of l by r, both of one integer type,
// emitted so that it never traps: by 0 it is 0, and the most negative value divided by -1 gives
// itself (remainder 0), as the variant operators do.
llvm::Value* emit_integer_division(llvm::IRBuilder<>& b, llvm::Value* l, llvm::Value* r, bool is_unsigned,
                                   bool remainder);

// The address of element index of the fixed array at array_address (of type array_type), checked:
// an index outside the array logs "FILE(LINE) : array index out of bounds." with the position of the
// indexing (through the runtime's warning) and
// gives instead the address of a scratch element zeroed for this access, so a read gives 0 (null)
// and a write changes nothing that the program can see. The index is of any integer type; null when
// it cannot be made an int32.
ValueRecord* checked_array_element(Types& t, int32_t array_type, ValueRecord* array_address, ValueRecord* index);

// Whether values of the type refer to script objects (a reference to a class laid out on the object
// header), whose header generated code may read for the deleted mark.
bool refers_to_script_object(Types& t, int32_t type);

// An i1 that is true when the object reference (a pointer value, null allowed) is to a deleted
// object; false for null.
llvm::Value* emit_is_deleted(Types& t, llvm::Value* object_pointer);

// Guards a use of the object's members: when it refers to a deleted object, the runtime's
// deleted_object_used reports it and faults, so the statement ends like one that read through null.
// A null reference passes (its use faults, or a native answers it, as before). Returns object
// itself; values that are no reference to a script object, and self, pass unchecked.
ValueRecord* checked_live_object(Types& t, ValueRecord* object);

// Hooks (hooks.cpp): the value type of an event member is a reference to its function type.
// Whether values of the type are an event member's handler.
bool is_hook_type(Types& t, int32_t type);
// Whether the node is a name that only functions have (no variable or constant of that name in
// scope): assigned to an event member, it names the handler.
bool names_function_only(Types& t, AstNode node);
// The handler named name for an event member of hook_type: the function of that name whose result
// and parameters after the first are the event's and whose first parameter takes every object of
// the class that declares the event (the most derived such method). Null after an error.
ValueRecord* hook_handler(Types& t, int32_t hook_type, const std::string& name);
// Whether a value assigned to an event member clears it (the constant 0).
bool is_hook_clear(const ValueRecord* value);
