// The LLVM half of a registry: context, module, builder and the basic LLVM types.
//
// Only the registry's own LLVM-facing sources (and the code generators) include this header; it
// pulls in LLVM. The context is held in a thread-safe wrapper so that a module can be handed to the
// ORC engine together with the context that owns its types. Pointers are opaque: every pointer
// record's LLVM type is the one `ptr` type.
#pragma once

#include <llvm/ExecutionEngine/Orc/ThreadSafeModule.h>
#include <llvm/IR/DataLayout.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Module.h>

#include <memory>

// The data layout of x86-64 System V targets, which generated code and the native records share.
extern const char* const kHostDataLayout;

struct LlvmState {
    llvm::orc::ThreadSafeContext context;
    llvm::LLVMContext* raw_context = nullptr;  // the context the wrapper owns
    std::unique_ptr<llvm::Module> module;
    std::unique_ptr<llvm::IRBuilder<>> builder;
    llvm::DataLayout layout;

    llvm::Type* i1 = nullptr;
    llvm::Type* i8 = nullptr;
    llvm::Type* i16 = nullptr;
    llvm::Type* i32 = nullptr;
    llvm::Type* i64 = nullptr;
    llvm::PointerType* ptr = nullptr;
    llvm::Type* void_type = nullptr;
    llvm::Type* f32 = nullptr;
    llvm::Type* f64 = nullptr;

    LlvmState();
    llvm::LLVMContext& ctx() const { return *raw_context; }
    // A fresh empty module (after the previous one was handed to an engine).
    void new_module();
};
