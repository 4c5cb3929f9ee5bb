// The checks that keep generated code from using a deleted object (see codegen_support.h).
//
// A deleted object keeps its memory while references to it remain, with TYPE_DELETED_OBJECT as its
// type (support/core/object.h); the check reads that field through the reference about to be used.
#include "compiler/codegen/codegen_support.h"

#include <cassert>
#include <cstddef>

#include "support/core/object.h"
#include "support/core/deleted_objects.h"

bool refers_to_script_object(Types& t, int32_t type) {
    if (!t.is_pointer(type)) return false;
    TypeRecord* klass = t.type_record(t.element_type(type, 0));
    if (!klass || klass->kind != KIND_CLASS) return false;
    while (klass->base) klass = klass->base;
    return klass->id == TYPE_OBJECT;
}

llvm::Value* emit_is_deleted(Types& t, llvm::Value* object_pointer) {
    assert(object_pointer && object_pointer->getType()->isPointerTy());
    llvm::IRBuilder<>& b = builder_of(t);
    llvm::BasicBlock* entry = b.GetInsertBlock();
    llvm::BasicBlock* read = new_block(t);
    llvm::BasicBlock* join = new_block(t);
    b.CreateCondBr(b.CreateIsNull(object_pointer), join, read);

    b.SetInsertPoint(read);
    llvm::Value* at = b.CreateConstInBoundsGEP1_64(b.getInt8Ty(), object_pointer, offsetof(object, type));
    llvm::Value* type = b.CreateLoad(b.getInt32Ty(), at);
    llvm::Value* deleted = b.CreateICmpEQ(type, b.getInt32(static_cast<uint32_t>(TYPE_DELETED_OBJECT)));
    b.CreateBr(join);

    b.SetInsertPoint(join);
    llvm::PHINode* answer = b.CreatePHI(b.getInt1Ty(), 2);
    answer->addIncoming(b.getFalse(), entry);
    answer->addIncoming(deleted, read);
    return answer;
}

ValueRecord* checked_live_object(Types& t, ValueRecord* object) {
    if (!object || !object->value || !refers_to_script_object(t, object->type)) return object;
    // Outside a function body being generated (a constant expression) there is nothing to guard.
    if (t.codegen().constant_mode || block_is_closed(t)) return object;
    // A method runs on a live object (its call was checked): uses of self go unchecked.
    ValueRecord* self = t.codegen().self();
    if (self && self->value == object->value) return object;
    llvm::IRBuilder<>& b = builder_of(t);
    llvm::Value* deleted = emit_is_deleted(t, object->value);
    llvm::BasicBlock* fault = new_block(t);
    llvm::BasicBlock* live = new_block(t);
    b.CreateCondBr(deleted, fault, live);

    b.SetInsertPoint(fault);
    t.emit_call_by_name("deleted_object_used", false, TYPE_VOID, {});
    // The fault is reported with the line of this call: the back end must not fold the function's
    // calls into one, whose line would be none of theirs.
    if (auto* call = llvm::dyn_cast<llvm::CallInst>(&b.GetInsertBlock()->back()))
        call->addFnAttr(llvm::Attribute::NoMerge);
    // deleted_object_used never returns: it faults into the guard around the running code.
    b.CreateUnreachable();

    b.SetInsertPoint(live);
    return object;
}
