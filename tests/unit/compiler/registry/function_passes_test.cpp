// The function passes and the value records: no record keeps a value the passes deleted.
#include <gtest/gtest.h>

#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>

#include "compiler/registry/llvm_state.h"
#include "compiler/registry/types.h"

namespace {

TEST(FunctionPasses, RecordsOfDeletedInstructionsForgetThem) {
    Types types;
    types.register_builtins();
    ValueRecord* fn_value =
        types.declare_function(nullptr, nullptr, "passes_probe", false, TYPE_INT32, {TYPE_INT32}, nullptr);
    auto* fn = llvm::cast<llvm::Function>(fn_value->value);
    llvm::IRBuilder<>& b = *types.llvm_state().builder;
    b.SetInsertPoint(llvm::BasicBlock::Create(types.llvm_context(), "entry", fn));
    // A stack slot stored and read back: promoting it to a register deletes the three instructions.
    llvm::AllocaInst* slot = b.CreateAlloca(b.getInt32Ty());
    b.CreateStore(fn->getArg(0), slot);
    llvm::Value* loaded = b.CreateLoad(b.getInt32Ty(), slot);
    b.CreateRet(loaded);
    ValueRecord* slot_record = types.make_value(types.pointer_type_of(TYPE_INT32), slot);
    ValueRecord* copy = types.clone_value(slot_record);
    ValueRecord* read = types.make_value(TYPE_INT32, loaded);
    ValueRecord* argument = types.make_value(TYPE_INT32, fn->getArg(0));

    types.run_function_passes(fn);

    ASSERT_EQ(fn->getEntryBlock().size(), 1u) << "only the return is left";
    EXPECT_EQ(slot_record->value, nullptr);
    EXPECT_EQ(copy->value, nullptr);
    EXPECT_EQ(read->value, nullptr);
    EXPECT_EQ(argument->value, fn->getArg(0)) << "what the passes kept is still named";
    // A new value may take a deleted one's address; it gets a record of its own.
    EXPECT_NE(types.make_value(TYPE_INT32, fn->getArg(0)), read);
    // Handing the module over looks at every record, which must not touch freed memory.
    types.detach_module();
    EXPECT_EQ(argument->value, nullptr) << "an argument of the old module is dropped";
}

}  // namespace
