// RuntimeInvoker: runs a registry's script functions now, from the host: event handlers and methods
// found by name over a class and its bases or over the module's global functions, and one function
// with constant arguments through libffi.
//
// Invariants:
// - An invoker serves the registry that owns it for the registry's whole life and keeps no state of
//   its own: every call reads the records and the code engine as they are at that moment.
// - A call is guarded: a function runs only when it has machine code (a native's address, or code the
//   engine generated for it) and every argument converts to its parameter type; otherwise nothing
//   runs, the result says so, and a marshalling failure is reported through the registry.
// - Runs on the registry's thread, like every other use of the registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    explicit RuntimeInvoker(Types& registry) : registry_(registry) {}
    RuntimeInvoker(const RuntimeInvoker&) = delete;
    RuntimeInvoker& operator=(const RuntimeInvoker&) = delete;

    // Whether the class of target (or the module's globals without target) has a void handler
    // named after the event kind that accepts the kind's arguments.
    bool handles_event(const std::string& kind, const object* target);
    // Whether invoke_by_name with these arguments would find a function to run.
    bool has_callable(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                      const std::vector<ValueRecord*>& args);
    // Runs every matching method of the class and its bases (derived first, last declared first),
    // or without class every matching global function of the program; returns how many ran.
    int invoke_by_name(TypeRecord* klass, const std::string& name, bool varargs_allowed, int32_t wanted_return,
                       const std::vector<ValueRecord*>& args);
    // Runs one function now with constant arguments, each converted to the record's parameter type
    // and passed with its own width through libffi. Not run: no code, or an argument that cannot be
    // passed ("Marshalling failure while executing '%s'").
    RunResult call(ValueRecord* function, const std::vector<ValueRecord*>& args);
    // The machine code of the first function invoke_by_name would run for arguments of these types
    // (a native's address, or the engine's code for a script function); null when none matches or
    // the match has no code. For callers that call the function later through a plain C pointer,
    // off the registry's thread, with arguments of exactly these types.
    void* code_address(TypeRecord* klass, const std::string& name, int32_t wanted_return,
                       const std::vector<int32_t>& arg_types) const;
    // The text "name(arg, ...)" that names a run-time call in logs and timers.
    std::string call_text(const TypeRecord* function, const std::vector<ValueRecord*>& args) const;

private:
    // The functions named name that accept the argument types: the methods of klass and its bases
    // (derived first and, within a class, last declared first), or without klass the program's own
    // global functions in registration order.
    std::vector<TypeRecord*> callables(TypeRecord* klass, const std::string& name, bool varargs_allowed,
                                       int32_t wanted_return, const std::vector<int32_t>& arg_types) const;
    RunResult run_function(TypeRecord* function, const std::vector<ValueRecord*>& args);
    // The function's machine code: its native address or the engine's code; null without either.
    void* code_of(const TypeRecord* function) const;

    Types& registry_;
};
