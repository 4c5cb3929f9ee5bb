// Checked indexing of fixed-size arrays (see codegen_support.h).
//
// Every dimension is checked where it is indexed: a[i][j] checks i against the outer count, then j
// against the inner one (inside the scratch row when i was out of range).
#include "compiler/codegen/codegen_support.h"

#include <cassert>

#include "support/core/text_codecs.h"

ValueRecord* checked_array_element(Types& t, int32_t array_type, ValueRecord* array_address, ValueRecord* index) {
    TypeRecord* array = t.type_record(array_type);
    assert(array && array->kind == KIND_ARRAY && index && index->value);
    int32_t element = t.element_type(array_type, 0);
    llvm::IRBuilder<>& b = builder_of(t);
    llvm::Type* element_llvm = t.llvm_type(element);
    // The range is checked on the index as written, before it is cut to 32 bits (so 2^32 is not
    // taken for 0); unsigned, so that a negative index is as far out as one past the end.
    llvm::Value* written = index->value;
    bool wider = written->getType()->isIntegerTy() && written->getType()->getIntegerBitWidth() > 32;
    index = t.convert_value(index, TYPE_INT32);
    if (!index || !index->value) return nullptr;
    llvm::Value* wide = wider ? written : index->value;
    llvm::Value* inside = b.CreateICmpULT(wide, llvm::ConstantInt::get(wide->getType(), static_cast<uint64_t>(array->count)));
    llvm::BasicBlock* outside_block = new_block(t);
    llvm::BasicBlock* join = new_block(t);
    llvm::BasicBlock* inside_block = b.GetInsertBlock();
    llvm::Value* scratch = t.stack_slot(element, "out_of_bounds");
    llvm::Value* at = b.CreateGEP(t.llvm_type(array_type), array_address->value, {b.getInt32(0), index->value});
    b.CreateCondBr(inside, join, outside_block);

    b.SetInsertPoint(outside_block);
    t.emit_call_by_name("array_index_out_of_bounds", false, TYPE_VOID,
                        {t.const_string(wide_to_utf8_string(t.source_file())), t.const_int32(t.source_line())});
    b.CreateStore(llvm::Constant::getNullValue(element_llvm), scratch);
    b.CreateBr(join);

    b.SetInsertPoint(join);
    llvm::PHINode* address = b.CreatePHI(at->getType(), 2);
    address->addIncoming(at, inside_block);
    address->addIncoming(scratch, outside_block);
    return t.make_value(t.pointer_type_of(element), address);
}
