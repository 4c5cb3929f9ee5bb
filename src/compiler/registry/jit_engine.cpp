// The ORC engine behind run-from-source programs and run-time calls of generated code.
#include "compiler/registry/jit_engine.h"

#include <llvm/ExecutionEngine/Orc/ExecutionUtils.h>
#include <llvm/ExecutionEngine/Orc/EPCIndirectionUtils.h>
#include <llvm/ExecutionEngine/Orc/CompileOnDemandLayer.h>
#include <llvm/ExecutionEngine/Orc/ExecutorProcessControl.h>
#include <llvm/ExecutionEngine/Orc/LLJIT.h>
#include <llvm/ExecutionEngine/Orc/ObjectLinkingLayer.h>
#include <llvm/ExecutionEngine/Orc/TaskDispatch.h>
#include <llvm/Support/TargetSelect.h>

#include <optional>
#include <vector>

#include "compiler/registry/jit_data_roots.h"
#include "compiler/registry/jit_line_tables.h"
#include "compiler/registry/llvm_state.h"
#include "compiler/registry/types.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"

namespace {

// Modules with more function bodies than this are compiled lazily.
constexpr size_t kLazyFunctionCount = 64;

using GlobalValueSet = llvm::orc::CompileOnDemandLayer::GlobalValueSet;

// What one lazy compile takes: the requested functions and every function they call directly,
// transitively. Each compile copies what remains of the module, so compiling a call tree at once
// (main and the methods it runs, say) costs one copy where one per function would cost as many
// copies as the tree has functions.
//
// A module's variables not yet compiled go together with the first of them requested: each compile
// is linked apart and its data registered with the collector as roots of its own, and the collector
// has room for a few thousand such registrations, not one per variable of a large program.
std::optional<GlobalValueSet> with_callees(GlobalValueSet requested) {
    std::vector<const llvm::Function*> work;
    const llvm::Module* variables_of = nullptr;
    for (const llvm::GlobalValue* value : requested) {
        if (auto* f = llvm::dyn_cast<llvm::Function>(value)) work.push_back(f);
        else if (llvm::isa<llvm::GlobalVariable>(value)) variables_of = value->getParent();
    }
    if (variables_of)
        for (const llvm::GlobalVariable& variable : variables_of->globals())
            if (!variable.isDeclaration() && !variable.isConstant()) requested.insert(&variable);
    while (!work.empty()) {
        const llvm::Function* f = work.back();
        work.pop_back();
        for (const llvm::BasicBlock& block : *f)
            for (const llvm::Instruction& instruction : block)
                if (auto* call = llvm::dyn_cast<llvm::CallBase>(&instruction))
                    if (const llvm::Function* callee = call->getCalledFunction();
                        callee && !callee->isDeclaration() && requested.insert(callee).second)
                        work.push_back(callee);
    }
    return requested;
}

// Runs the engine's work (compiling and linking what a lookup or a first call needs) on the calling
// thread, as the engine does by default, with the script fault guard paused: a function compiled on
// its first call is compiled inside the script's guarded call, and a fault in the code generator
// is not the script's. Jumping out of the generator's middle would leave its locks held.
class UnguardedDispatcher final : public llvm::orc::TaskDispatcher {
public:
    void dispatch(std::unique_ptr<llvm::orc::Task> task) override {
        FaultGuardPause pause;
        task->run();
    }
    void shutdown() override {}
};

}  // namespace

std::unique_ptr<JitEngine> JitEngine::create(std::string* error) {
    static const bool targets_ready = [] {
        llvm::InitializeNativeTarget();
        llvm::InitializeNativeTargetAsmPrinter();
        return true;
    }();
    (void)targets_ready;
    // Large modules get machine code function by function on first call (add_module): a program runs
    // only a part of what it declares, and generating code for all of it before the first line runs
    // dominated the start of large scripts.
    auto process = llvm::orc::SelfExecutorProcessControl::Create(nullptr, std::make_unique<UnguardedDispatcher>());
    if (!process) {
        if (error) *error = llvm::toString(process.takeError());
        return nullptr;
    }
    auto jit = llvm::orc::LLLazyJITBuilder().setExecutorProcessControl(std::move(*process)).create();
    if (!jit) {
        if (error) *error = llvm::toString(jit.takeError());
        return nullptr;
    }
    // Module-level variables live in the writable data of the code the engine links, memory the
    // collector would not otherwise scan: each linked graph's data becomes a root of the collector.
    auto* linker = llvm::dyn_cast<llvm::orc::ObjectLinkingLayer>(&(*jit)->getObjLinkingLayer());
    if (!linker) {
        if (error) *error = "the engine's linker cannot show its data to the collector";
        return nullptr;
    }
    linker->addPlugin(std::make_shared<JitDataRoots>());
    // A fault in jitted code is reported with its script line: each linked graph brings its table.
    linker->addPlugin(std::make_shared<JitLineTables>());
    std::unique_ptr<JitEngine> engine(new JitEngine());
    engine->jit_ = std::move(*jit);
    engine->jit_->getCompileOnDemandLayer().setPartitionFunction(with_callees);
    // What the engine cannot do while it links code (a symbol no module defines, say) goes to the
    // runtime's log like every other error, not to standard error.
    engine->jit_->getExecutionSession().setErrorReporter([](llvm::Error error) {
        log_printf(LOG_ERROR, "can't execute: %s", llvm::toString(std::move(error)).c_str());
    });
    auto symbols = llvm::orc::DynamicLibrarySearchGenerator::GetForCurrentProcess(
        engine->jit_->getDataLayout().getGlobalPrefix());
    if (symbols) engine->jit_->getMainJITDylib().addGenerator(std::move(*symbols));
    else llvm::consumeError(symbols.takeError());
    return engine;
}

JitEngine::~JitEngine() = default;

void JitEngine::map_symbol(const std::string& name, void* address) {
    if (!address || !defined_.insert(name).second) return;
    pending_.emplace_back(name, address);
}

void JitEngine::define_pending() {
    if (pending_.empty()) return;
    llvm::orc::SymbolMap symbols;
    for (const auto& [name, address] : pending_)
        symbols[jit_->mangleAndIntern(name)] = {llvm::orc::ExecutorAddr::fromPtr(address),
                                                llvm::JITSymbolFlags::Exported};
    pending_.clear();
    llvm::cantFail(jit_->getMainJITDylib().define(llvm::orc::absoluteSymbols(std::move(symbols))));
}

void* JitEngine::address_of(const std::string& name) {
    define_pending();
    auto found = jit_->lookup(name);
    if (!found) {
        llvm::consumeError(found.takeError());
        return nullptr;
    }
    return found->toPtr<void*>();
}

bool JitEngine::add_module(Types& registry, std::string* error) {
    define_pending();
    std::unique_ptr<llvm::Module> module = registry.detach_module();
    // What the module uses without defining it (natives, host globals, functions of earlier modules);
    // the registry also declares every native it knows, used or not, and those need no address.
    llvm::orc::SymbolLookupSet used;
    for (const llvm::Function& f : module->functions())
        if (f.isDeclaration() && !f.isIntrinsic() && f.hasName() && !f.use_empty())
            used.add(jit_->mangleAndIntern(f.getName()));
    for (const llvm::GlobalVariable& g : module->globals())
        if (g.isDeclaration() && g.hasName() && !g.use_empty()) used.add(jit_->mangleAndIntern(g.getName()));
    // The registry declares every native it knows in every module; the lazy layer copies a module's
    // declarations into each function it compiles, so the unused ones (thousands) would be copied
    // once per function. The registry keeps no pointer into a detached module.
    std::vector<llvm::Function*> unused;
    for (llvm::Function& f : *module)
        if (f.isDeclaration() && f.use_empty()) unused.push_back(&f);
    for (llvm::Function* f : unused) f->eraseFromParent();
    llvm::orc::JITDylib& dylib = jit_->getMainJITDylib();
    llvm::orc::ResourceTrackerSP tracker = dylib.createResourceTracker();
    size_t bodies = 0;
    for (const llvm::Function& f : module->functions()) bodies += f.isDeclaration() ? 0 : 1;
    if (module->getDataLayout().isDefault()) module->setDataLayout(jit_->getDataLayout());
    llvm::orc::ThreadSafeModule tsm(std::move(module), registry.llvm_state().context);
    // A large module gets machine code function by function as each is first called; a small one
    // (an eval text, a short script) all at once when its first function is looked up, so that its
    // handlers do not pay for code generation while frames and timers are running.
    llvm::Error added = bodies > kLazyFunctionCount ? jit_->getCompileOnDemandLayer().add(tracker, std::move(tsm))
                                                    : jit_->addIRModule(tracker, std::move(tsm));
    if (llvm::Error e = std::move(added)) {
        if (error) *error = llvm::toString(std::move(e));
        return false;
    }
    // Functions are compiled on their first call, too late to refuse a module that names a symbol
    // nobody defines: the names are resolved now, and a module with a missing one is dropped whole
    // (its functions are then not found), as if its code had failed to link.
    llvm::orc::ExecutionSession& session = jit_->getExecutionSession();
    auto found = session.lookup(llvm::orc::makeJITDylibSearchOrder(&dylib), std::move(used));
    if (!found) {
        session.reportError(found.takeError());
        llvm::cantFail(tracker->remove());
    }
    return true;
}
