// The ORC engine behind run-from-source programs and run-time calls of generated code.
#include "compiler/registry/jit_engine.h"

#include <llvm/ExecutionEngine/Orc/ExecutionUtils.h>
#include <llvm/ExecutionEngine/Orc/LLJIT.h>
#include <llvm/Support/TargetSelect.h>

#include "compiler/registry/llvm_state.h"
#include "compiler/registry/types.h"
#include "support/core/error_log.h"

std::unique_ptr<JitEngine> JitEngine::create(std::string* error) {
    static const bool targets_ready = [] {
        llvm::InitializeNativeTarget();
        llvm::InitializeNativeTargetAsmPrinter();
        return true;
    }();
    (void)targets_ready;
    auto jit = llvm::orc::LLJITBuilder().create();
    if (!jit) {
        if (error) *error = llvm::toString(jit.takeError());
        return nullptr;
    }
    std::unique_ptr<JitEngine> engine(new JitEngine());
    engine->jit_ = std::move(*jit);
    // What the engine cannot do while it links code (a symbol no module defines, say) goes to the
    // runtime's log like every other error, not to standard error.
    engine->jit_->getExecutionSession().setErrorReporter([](llvm::Error error) {
        log_printf(LOG_ERROR, "can't execute: %s", llvm::toString(std::move(error)).c_str());
    });
    auto process = llvm::orc::DynamicLibrarySearchGenerator::GetForCurrentProcess(
        engine->jit_->getDataLayout().getGlobalPrefix());
    if (process) engine->jit_->getMainJITDylib().addGenerator(std::move(*process));
    else llvm::consumeError(process.takeError());
    return engine;
}

JitEngine::~JitEngine() = default;

void JitEngine::map_symbol(const std::string& name, void* address) {
    if (!address || !defined_.insert(name).second) return;
    llvm::orc::SymbolMap symbols;
    symbols[jit_->mangleAndIntern(name)] = {llvm::orc::ExecutorAddr::fromPtr(address),
                                            llvm::JITSymbolFlags::Exported};
    llvm::cantFail(jit_->getMainJITDylib().define(llvm::orc::absoluteSymbols(std::move(symbols))));
}

void* JitEngine::address_of(const std::string& name) {
    auto found = jit_->lookup(name);
    if (!found) {
        llvm::consumeError(found.takeError());
        return nullptr;
    }
    return found->toPtr<void*>();
}

bool JitEngine::add_module(Types& registry, std::string* error) {
    std::unique_ptr<llvm::Module> module = registry.detach_module();
    llvm::orc::ThreadSafeModule tsm(std::move(module), registry.llvm_state().context);
    if (llvm::Error e = jit_->addIRModule(std::move(tsm))) {
        if (error) *error = llvm::toString(std::move(e));
        return false;
    }
    return true;
}
