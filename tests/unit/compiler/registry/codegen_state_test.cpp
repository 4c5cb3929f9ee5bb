// The code generator's state across nested bodies: what a method body defined inside another body
// takes over, and what the enclosing body gets back when the method is done.
#include <gtest/gtest.h>

#include <llvm/IR/Function.h>
#include <llvm/IR/Instructions.h>

#include "compiler/registry/codegen_state.h"

namespace {

llvm::Function* new_function(CodegenState& state, const char* name, llvm::Type* result) {
    auto* type = llvm::FunctionType::get(result, false);
    return llvm::Function::Create(type, llvm::GlobalValue::ExternalLinkage, name, state.llvm.module.get());
}

TEST(CodegenState, NestedBodyTakesOverAndGivesBackTheEnclosingBody) {
    CodegenState state;
    state.optimise = false;  // the passes would fold the bodies this test inspects
    llvm::Function* outer = new_function(state, "outer", state.llvm.i32);
    llvm::Function* inner = new_function(state, "inner", state.llvm.void_type);
    ValueRecord outer_temporary, inner_self, inner_temporary;

    state.begin_body(outer);
    llvm::Instruction* outer_point = state.alloca_point();
    ASSERT_NE(outer_point, nullptr);
    EXPECT_EQ(outer_point->getFunction(), outer);
    llvm::IRBuilder<>& b = *state.llvm.builder;
    llvm::Instruction* marker = b.CreateAlloca(state.llvm.i32);  // a point in the middle of outer's code
    b.SetInsertPoint(marker);
    state.add_temporary(&outer_temporary);

    state.enter_nested_body(inner, &inner_self, TYPE_VOID);
    EXPECT_EQ(state.function(), inner);
    EXPECT_EQ(state.self(), &inner_self);
    EXPECT_TRUE(state.inside_method());
    EXPECT_EQ(state.return_type(), TYPE_VOID);
    EXPECT_EQ(state.alloca_point()->getFunction(), inner);
    EXPECT_TRUE(state.take_temporaries().empty()) << "the enclosing statement's temporaries stay behind";
    state.add_temporary(&inner_temporary);
    b.CreateRetVoid();

    state.leave_nested_body(inner);
    EXPECT_EQ(state.function(), outer);
    EXPECT_EQ(state.self(), nullptr);
    EXPECT_FALSE(state.inside_method());
    EXPECT_EQ(state.return_type(), TYPE_INT32);
    EXPECT_EQ(state.alloca_point(), outer_point);
    EXPECT_EQ(&*b.GetInsertPoint(), marker) << "generation resumes where it was interrupted";
    EXPECT_EQ(state.take_temporaries(), std::vector<ValueRecord*>{&outer_temporary});

    state.end_body();
    EXPECT_EQ(state.alloca_point(), nullptr);
    EXPECT_EQ(b.GetInsertBlock(), nullptr);
}

TEST(CodegenState, TemporariesKeepTheirOrderWhenPutBackAndForgotten) {
    CodegenState state;
    ValueRecord a, b, c, d;
    state.add_temporary(&a);
    state.add_temporary(&b);
    std::vector<ValueRecord*> taken = state.take_temporaries();
    state.add_temporary(&c);
    state.add_temporary(&d);
    state.restore_temporaries(taken);
    state.forget_temporary(&b);
    state.forget_temporary(&b);  // a value no longer listed is ignored
    EXPECT_EQ(state.take_temporaries(), (std::vector<ValueRecord*>{&a, &c, &d}));
}

}  // namespace
