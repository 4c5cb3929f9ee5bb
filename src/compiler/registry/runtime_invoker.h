// RuntimeInvoker: runs a registry's script functions now, from the host: event handlers and methods
// found by name over a class and its bases or over the module's global functions, and one function
// with given arguments through libffi.
//
// Invariants:
// - An invoker serves the registry that owns it for the registry's whole life.
// - Arguments reach the functions as plain host values (CallValue): a call leaves nothing behind in
//   the registry or its code generator, however many calls are made with however many values.
// - Which functions a name reaches is resolved once per (class, name, argument types) and kept: the
//   list and each function's machine code. The kept answers are dropped whenever the registry
//   changes (Types::generation: records, members, code handed to the engine), so a class or method
//   registered later is found. They name classes and functions, never objects, so deleting an
//   object leaves nothing stale behind.
// - A call is guarded: a function runs only when it has machine code (a native's address, or code the
//   engine generated for it) and every argument converts to its parameter type; otherwise nothing
//   runs, the result says so, and a marshalling failure is reported through the registry.
// - Runs on the registry's thread, like every other use of the registry. A function run from here
//   may change the registry (an evaluated text, say); the call in progress goes on with what it had
//   resolved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/registry/call_value.h"
#include "compiler/registry/type_records.h"

struct object;
class Types;

// What a run-time call produced. ran is false when the function was not run. Integer results are
// sign- or zero-extended by their type into i64 / bits, real32 results are in f32, real64 in f64.
struct RunResult {
    bool ran = false;
    int32_t type = TYPE_VOID;
    union {
        uint64_t bits;
        int64_t i64;
        double f64;
        float f32;
        void* ptr;
    } value{0};
};

class RuntimeInvoker {
public:
    explicit RuntimeInvoker(Types& registry);
    ~RuntimeInvoker();
    RuntimeInvoker(const RuntimeInvoker&) = delete;
    RuntimeInvoker& operator=(const RuntimeInvoker&) = delete;

    // Whether the class of target (or the module's globals without target) has a void handler
    // named after the event kind that accepts the kind's arguments.
    bool handles_event(const std::string& kind, const object* target);
    // Runs every matching method of the class and its bases (derived first, last declared first),
    // or without class every matching global function of the program; returns how many ran. With
    // first_result, that receives what the first function that ran and returns a value gave
    // (ran false when none did).
    int invoke(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
               const std::vector<CallValue>& args, RunResult* first_result = nullptr);
    // Runs one function now, each argument converted to the record's parameter type and passed
    // with its own width through libffi. Not run: no code, or an argument that cannot be passed
    // ("Marshalling failure while executing '%s'").
    RunResult run(TypeRecord* function, const std::vector<CallValue>& args);

    // The same three for arguments given as constant values of the registry (host code that
    // builds calls while it compiles, and tests): each constant is read back into a CallValue.
    bool has_callable(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                      const std::vector<ValueRecord*>& args);
    int invoke_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                       const std::vector<ValueRecord*>& args);
    // The function a value names (a function id, or a pointer to a function type) run with
    // constant arguments.
    RunResult call(ValueRecord* function, const std::vector<ValueRecord*>& args);

    // The machine code of the first function invoke would run for arguments of these types (a
    // native's address, or the engine's code for a script function); null when none matches or the
    // match has no code. For callers that call the function later through a plain C pointer, off
    // the registry's thread, with arguments of exactly these types.
    void* code_address(TypeRecord* klass, const std::string& name, int32_t wanted_return,
                       const std::vector<int32_t>& arg_types);
    // The text "name(arg, ...)" that names a run-time call in logs and timers.
    std::string call_text(const TypeRecord* function, const std::vector<CallValue>& args) const;
    std::string call_text(const TypeRecord* function, const std::vector<ValueRecord*>& args) const;

private:
    // One function a name reaches, with its machine code once known.
    struct Target {
        TypeRecord* function;
        void* code;  // null until the function has code; asked again at each call until then
    };
    using Targets = std::vector<Target>;
    struct Key {
        const TypeRecord* klass;
        int32_t symbol;
        int32_t wanted_return;
        bool varargs_allowed;
        std::vector<int32_t> arg_types;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // The functions named name that accept the argument types: the methods of klass and its bases
    // (derived first and, within a class, last declared first), or without klass the program's own
    // global functions in registration order. Resolved afresh.
    std::vector<TypeRecord*> callables(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                       int32_t wanted_return, const std::vector<int32_t>& arg_types) const;
    // The same, kept per key until the registry changes; shared so that a call in progress keeps
    // its list while a function it runs changes the registry.
    std::shared_ptr<Targets> resolved(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                      int32_t wanted_return, std::vector<int32_t> arg_types);
    RunResult run_with_code(TypeRecord* function, void* code, const std::vector<CallValue>& args);
    // The function's machine code: its native address or the engine's code; null without either.
    void* code_of(const TypeRecord* function) const;

    Types& registry_;
    std::unordered_map<Key, std::shared_ptr<Targets>, KeyHash> resolved_;
    uint64_t resolved_generation_ = 0;  // the registry's generation the kept answers belong to
};
