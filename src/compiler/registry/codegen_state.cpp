// The code generator's state: opening, nesting and closing function bodies, the statement
// temporaries and the function passes.
#include "compiler/registry/codegen_state.h"

#include <llvm/Analysis/AliasAnalysis.h>
#include <llvm/Analysis/AssumptionCache.h>
#include <llvm/Analysis/BasicAliasAnalysis.h>
#include <llvm/Analysis/BlockFrequencyInfo.h>
#include <llvm/Analysis/BranchProbabilityInfo.h>
#include <llvm/Analysis/LoopInfo.h>
#include <llvm/Analysis/MemorySSA.h>
#include <llvm/Analysis/OptimizationRemarkEmitter.h>
#include <llvm/Analysis/PostDominators.h>
#include <llvm/Analysis/ProfileSummaryInfo.h>
#include <llvm/Analysis/ScopedNoAliasAA.h>
#include <llvm/Analysis/TargetLibraryInfo.h>
#include <llvm/Analysis/TargetTransformInfo.h>
#include <llvm/Analysis/TypeBasedAliasAnalysis.h>
#include <llvm/IR/Dominators.h>
#include <llvm/IR/Instructions.h>
#include <llvm/IR/Intrinsics.h>
#include <llvm/IR/PassInstrumentation.h>
#include <llvm/IR/PassManager.h>
#include <llvm/Transforms/InstCombine/InstCombine.h>
#include <llvm/Transforms/Scalar/DCE.h>
#include <llvm/Transforms/Scalar/DeadStoreElimination.h>
#include <llvm/Transforms/Scalar/Reassociate.h>
#include <llvm/Transforms/Scalar/SimplifyCFG.h>
#include <llvm/Transforms/Utils/Mem2Reg.h>

#include <cassert>
#include <unordered_set>

#include "support/core/fault_guard.h"
#include "support/core/text_codecs.h"

void CodegenState::set_position(const std::u16string& file, int32_t line) {
    if (file != position_wide_) {
        position_wide_ = file;
        position_file_ = wide_to_utf8_string(file);
    }
    position_line_ = line;
    llvm::Function* f = body_.function;
    if (f && f->getSubprogram() && lines_) llvm.builder->SetCurrentDebugLocation(position_in(f));
}

llvm::DebugLoc CodegenState::position_in(llvm::Function* f) {
    if (!lines_) lines_ = std::make_unique<CodeLineInfo>(*llvm.module);
    llvm::DISubprogram* subprogram = lines_->subprogram_of(*f, position_file_, position_line_);
    return lines_->location(subprogram, position_file_, position_line_);
}

void CodegenState::finish_lines() {
    if (lines_) lines_->finish();
    else if (llvm.module) CodeLineInfo::keep_own_locations(*llvm.module);
    lines_.reset();
    // What is generated next is of no body of this module.
    llvm.builder->SetCurrentDebugLocation(llvm::DebugLoc());
}

CodegenState::EntryPoints CodegenState::open_entry(llvm::Function* f) {
    llvm::LLVMContext& c = llvm.ctx();
    llvm::IRBuilder<>& b = *llvm.builder;
    // The body's code, its stack check first, is of the line it begins at until its first statement.
    b.SetCurrentDebugLocation(position_in(f));
    llvm::BasicBlock* entry = llvm::BasicBlock::Create(c, "entry", f);
    llvm::Type* i32 = llvm::Type::getInt32Ty(c);
    llvm::Type* i64 = llvm::Type::getInt64Ty(c);
    auto* allocas = new llvm::BitCastInst(llvm::UndefValue::get(i32), i32, "alloca point", entry);
    // The stack check: the frame's address against the limit in the thread's stack-limit slot, which
    // address space 257 (%fs, the thread pointer's segment) reaches at the slot's offset.
    b.SetInsertPoint(entry);
    llvm::Value* segment = llvm::ConstantPointerNull::get(llvm::PointerType::get(c, 257));
    llvm::Value* slot = b.CreateConstGEP1_64(b.getInt8Ty(), segment, kStackLimitSlot, "stack limit slot");
    llvm::Value* limit = b.CreateLoad(i64, slot, "stack limit");
    llvm::Function* frame_address =
        llvm::Intrinsic::getDeclaration(llvm.module.get(), llvm::Intrinsic::frameaddress, {b.getPtrTy()});
    llvm::Value* frame = b.CreatePtrToInt(b.CreateCall(frame_address, {b.getInt32(0)}), i64);
    llvm::BasicBlock* exhausted = llvm::BasicBlock::Create(c, "stack exhausted", f);
    llvm::BasicBlock* slots = llvm::BasicBlock::Create(c, "slots", f);
    b.CreateCondBr(b.CreateICmpULT(frame, limit), exhausted, slots);
    b.SetInsertPoint(exhausted);
    llvm::FunctionCallee stop =
        llvm.module->getOrInsertFunction("stack_exhausted__v__v", llvm::FunctionType::get(b.getVoidTy(), false));
    b.CreateCall(stop)->setDoesNotThrow();
    b.CreateBr(slots);
    auto* slot_code = new llvm::BitCastInst(llvm::UndefValue::get(i32), i32, "slot code point", slots);
    b.SetInsertPoint(slots);
    return {allocas, slot_code};
}

void CodegenState::begin_body(llvm::Function* function) {
    body_ = Body{function, nullptr, false, TYPE_INT32, {}};
    pending_setters.clear();
    entries_.clear();
    entries_.push_back(open_entry(function));
}

void CodegenState::end_body() {
    entries_.clear();
    llvm.builder->ClearInsertionPoint();
    llvm.builder->SetCurrentDebugLocation(llvm::DebugLoc());
}

void CodegenState::enter_nested_body(llvm::Function* f, ValueRecord* self, int32_t return_type) {
    llvm::IRBuilder<>& b = *llvm.builder;
    llvm::BasicBlock* block = b.GetInsertBlock();
    llvm::Instruction* before = block && b.GetInsertPoint() != block->end() ? &*b.GetInsertPoint() : nullptr;
    nested_bodies_.push_back({block, before, b.getCurrentDebugLocation(), std::move(body_)});
    body_ = Body{f, self, true, return_type, {}};
    entries_.push_back(open_entry(f));
}

void CodegenState::leave_nested_body(llvm::Function* f) {
    assert(!nested_bodies_.empty() && !entries_.empty() && "every close matches an open");
    SavedBody saved = std::move(nested_bodies_.back());
    nested_bodies_.pop_back();
    entries_.pop_back();
    body_ = std::move(saved.body);
    llvm::IRBuilder<>& b = *llvm.builder;
    if (saved.before) b.SetInsertPoint(saved.before);
    else if (saved.block) b.SetInsertPoint(saved.block);
    else b.ClearInsertionPoint();
    b.SetCurrentDebugLocation(saved.location);
}

void CodegenState::restore_temporaries(const std::vector<ValueRecord*>& list) {
    body_.temporaries.insert(body_.temporaries.begin(), list.begin(), list.end());
}

void CodegenState::forget_temporary(const ValueRecord* value) {
    std::vector<ValueRecord*>& list = body_.temporaries;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

// The function passes with the analyses they ask for, registered by hand: the pass builder would
// register every analysis and pass LLVM has, and linking it brings all of LLVM's transformations into
// the library. A pass that asks for an analysis not registered here stops the process, so a pass
// added to the list must bring its analyses (the function pass tests run every pass).
struct CodegenState::FunctionPipeline {
    llvm::FunctionAnalysisManager functions;
    llvm::ModuleAnalysisManager modules;
    llvm::FunctionPassManager passes;

    FunctionPipeline() {
        functions.registerPass([] { return llvm::PassInstrumentationAnalysis(); });
        functions.registerPass([] { return llvm::AssumptionAnalysis(); });
        functions.registerPass([] { return llvm::DominatorTreeAnalysis(); });
        functions.registerPass([] { return llvm::PostDominatorTreeAnalysis(); });
        functions.registerPass([] { return llvm::LoopAnalysis(); });
        functions.registerPass([] { return llvm::TargetLibraryAnalysis(); });
        functions.registerPass([] { return llvm::TargetIRAnalysis(); });
        functions.registerPass([] { return llvm::OptimizationRemarkEmitterAnalysis(); });
        functions.registerPass([] { return llvm::BlockFrequencyAnalysis(); });
        functions.registerPass([] { return llvm::BranchProbabilityAnalysis(); });
        functions.registerPass([] { return llvm::MemorySSAAnalysis(); });
        functions.registerPass([] { return llvm::BasicAA(); });
        functions.registerPass([] { return llvm::ScopedNoAliasAA(); });
        functions.registerPass([] { return llvm::TypeBasedAA(); });
        functions.registerPass([] {
            llvm::AAManager aa;
            aa.registerFunctionAnalysis<llvm::BasicAA>();
            aa.registerFunctionAnalysis<llvm::ScopedNoAliasAA>();
            aa.registerFunctionAnalysis<llvm::TypeBasedAA>();
            return aa;
        });
        functions.registerPass([this] { return llvm::ModuleAnalysisManagerFunctionProxy(modules); });
        modules.registerPass([] { return llvm::PassInstrumentationAnalysis(); });
        modules.registerPass([] { return llvm::ProfileSummaryAnalysis(); });
        modules.registerPass([this] { return llvm::FunctionAnalysisManagerModuleProxy(functions); });
        passes.addPass(llvm::SimplifyCFGPass());
        passes.addPass(llvm::PromotePass());
        passes.addPass(llvm::InstCombinePass());
        passes.addPass(llvm::DCEPass());
        passes.addPass(llvm::DSEPass());
        passes.addPass(llvm::PromotePass());
        passes.addPass(llvm::ReassociatePass());
        passes.addPass(llvm::SimplifyCFGPass());
    }
};

std::vector<llvm::Value*> CodegenState::run_function_passes(llvm::Function* function) const {
    if (!optimise || !function || function->empty()) return {};
    // What the passes delete is what was in the function before and is not after.
    std::unordered_set<llvm::Value*> before;
    for (llvm::BasicBlock& block : *function) {
        before.insert(&block);
        for (llvm::Instruction& instruction : block) before.insert(&instruction);
    }
    if (!pipeline_) pipeline_ = std::make_shared<FunctionPipeline>();
    pipeline_->passes.run(*function, pipeline_->functions);
    // Nothing cached about this function may outlive the run: the generator goes on changing it.
    pipeline_->functions.clear(*function, function->getName());
    for (llvm::BasicBlock& block : *function) {
        before.erase(&block);
        for (llvm::Instruction& instruction : block) before.erase(&instruction);
    }
    return {before.begin(), before.end()};
}
