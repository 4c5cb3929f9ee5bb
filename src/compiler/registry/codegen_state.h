// CodegenState: what a registry keeps while its code generator turns syntax trees into LLVM IR: the
// LLVM objects, the directives in force, and the body being generated with the bodies it interrupts.
//
// Invariants:
// - llvm owns the context, the module being filled and the builder; generated code only ever goes
//   to llvm.module at the builder's insertion point.
// - Entering a nested body (a method defined inside a class body or another method) pushes one saved
//   body and one alloca point; leaving pops both and puts the saved insertion point, function,
//   "self", variable mode, result type and statement temporaries back. So between statements of the
//   module's main function no body is saved, and the alloca point on top always belongs to the
//   function being generated.
// - The statement temporaries belong to the body being generated: a nested body starts with none
//   and the enclosing body's come back when it is left.
// - Used by the registry's thread only, like the registry that owns it.
//
// Only LLVM-facing sources of the registry and the code generator include this header; it pulls in
// LLVM through llvm_state.h.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <string>

#include "compiler/registry/code_line_info.h"
#include "compiler/registry/llvm_state.h"
#include "compiler/registry/type_records.h"

class CodegenState {
public:
    CodegenState() = default;
    CodegenState(const CodegenState&) = delete;
    CodegenState& operator=(const CodegenState&) = delete;

    LlvmState llvm;

    // ---- Directives and modes of the module being generated ----

    bool optimise = true;                // run the function passes after each method (#OPTIMIZE)
    bool line_markers = false;           // emit source__v__PKci before each statement (#LINE_NUMBERS)
    bool constant_mode = false;          // an #IF condition is generated: unknown names are 0
    const void* last_stream = nullptr;   // the input stream of the last node read
    // The property-setter calls the assignment being generated queues, as (setter, object).
    std::vector<std::pair<ValueRecord*, ValueRecord*>> pending_setters;
    // The function declare_method made for each method or event node.
    std::unordered_map<const void*, ValueRecord*> method_values;
    // Calls whose result the statement being generated stores as a known type, as (call node,
    // type): the call takes its entry when it is resolved.
    std::vector<std::pair<const void*, int32_t>> call_result_targets;
    // While a call is resolved: the type its result is stored as (TYPE_NONE when unknown). Among
    // overloads that tie, the one whose result converts to it best is chosen.
    int32_t resolving_result_target = TYPE_NONE;
    // The type the outermost conversion under way makes (TYPE_NONE when none is): a conversion that
    // fails inside the chain of "to" natives it tried is reported as the one the script asked for.
    int32_t conversion_target = TYPE_NONE;
    // The functions a method definition (a body, not an event) was given: another definition of
    // the same name and signature gets a function of its own instead of this one.
    std::unordered_set<const llvm::Function*> method_bodies;
    // Where each method definition was written (its file and line), by its function record's
    // id: a second definition of one name and signature for the same owner is reported with both.
    struct DefinitionPlace {
        std::u16string file;
        int32_t line = 0;
    };
    std::unordered_map<int32_t, DefinitionPlace> method_places;

    // ---- The body being generated ----

    llvm::Function* function() const { return body_.function; }
    // "self" of the class body or method being generated; null in the module's main code.
    ValueRecord* self() const { return body_.self; }
    // Sets "self" for the body of a named instance, which runs in the enclosing function rather
    // than a nested one; returns the previous "self" so the caller can put it back.
    ValueRecord* exchange_self(ValueRecord* self) { return std::exchange(body_.self, self); }
    // Whether variables become stack slots (inside a method) rather than module globals.
    bool inside_method() const { return body_.inside_method; }
    int32_t return_type() const { return body_.return_type; }
    // Where stack slots of the body being generated go; null when no body is open.
    llvm::Instruction* alloca_point() const { return entries_.empty() ? nullptr : entries_.back().allocas; }
    // Where the code that fills the body's slots goes (zeroing, copies of parameters, blocks of large
    // locals): after the stack check, so it never runs on a used-up stack; null when no body is open.
    llvm::Instruction* slot_code_point() const { return entries_.empty() ? nullptr : entries_.back().slot_code; }

    // Makes function the current one with a fresh "entry" block and alloca point, no "self", no
    // temporaries or pending setters, variables as globals and an int32 result.
    void begin_body(llvm::Function* function);
    // Forgets the alloca point and clears the builder's insertion point.
    void end_body();
    // Saves the builder's insertion point and the current body, then starts f's "entry" block and
    // alloca point with self and the result type in force and variables as stack slots.
    void enter_nested_body(llvm::Function* f, ValueRecord* self, int32_t return_type);
    // Restores what enter_nested_body saved (the caller then runs the function passes on f).
    void leave_nested_body(llvm::Function* f);

    // ---- Statement temporaries: strings and variants natives returned in the running statement ----

    void add_temporary(ValueRecord* value) { body_.temporaries.push_back(value); }
    // The temporaries taken out of the list (which is then empty).
    std::vector<ValueRecord*> take_temporaries() { return std::exchange(body_.temporaries, {}); }
    // Puts a list taken earlier back in front of the temporaries made since.
    void restore_temporaries(const std::vector<ValueRecord*>& list);
    // Forgets one temporary: a returned value belongs to the caller.
    void forget_temporary(const ValueRecord* value);

    // ---- Line information: the script line of each instruction (code_line_info.h) ----

    // The script position (file as the parser names it, line) of the code generated from here on in
    // the current body; a body opened next begins at it.
    void set_position(const std::u16string& file, int32_t line);
    // Completes the line information of the module; once its last body is generated, before it is
    // verified, written or handed to the engine. Nothing to do when it is complete already.
    void finish_lines();

    // Runs the function passes on a function with a body, when the optimise directive is in force.
    // Returns the blocks and instructions the passes deleted (their addresses may be reused).
    std::vector<llvm::Value*> run_function_passes(llvm::Function* function) const;

private:
    struct FunctionPipeline;
    // The passes and their analysis managers, made by the first run and kept: setting them up costs
    // more than running them on a small method.
    mutable std::shared_ptr<FunctionPipeline> pipeline_;

    // The two points of a body's start, no-op casts before which the slots and their code go.
    struct EntryPoints {
        llvm::Instruction* allocas;    // in the "entry" block, before the stack check
        llvm::Instruction* slot_code;  // in the block the check leads to
    };
    // The "entry" block of f with its alloca point, then the stack check (generated code calls
    // stack_exhausted__v__v when it begins below the thread's stack limit, see fault_guard.h) and the
    // block after it with the slot code point; the builder is left at the end of that block.
    EntryPoints open_entry(llvm::Function* f);

    struct Body {
        llvm::Function* function = nullptr;
        ValueRecord* self = nullptr;
        bool inside_method = false;
        int32_t return_type = TYPE_INT32;
        std::vector<ValueRecord*> temporaries;
    };
    struct SavedBody {
        llvm::BasicBlock* block;    // the builder's block, or null without insertion point
        llvm::Instruction* before;  // null: the end of block
        llvm::DebugLoc location;    // the builder's location
        Body body;
    };
    // The location of the current position in f's code (f gets its subprogram when it has none).
    llvm::DebugLoc position_in(llvm::Function* f);
    Body body_;
    std::vector<SavedBody> nested_bodies_;          // the bodies interrupted by the one being generated
    std::vector<EntryPoints> entries_;              // one per body being generated, innermost last

    std::unique_ptr<CodeLineInfo> lines_;  // of the module being filled; made with its first body
    std::u16string position_wide_;         // the current position's file as given, and in UTF-8
    std::string position_file_;
    int32_t position_line_ = 0;
};
