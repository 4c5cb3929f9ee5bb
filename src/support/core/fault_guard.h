// The fault guard: runs generated script code so that a processor fault inside it (a read through a
// null reference, a stray write, an integer trap) or the exhaustion of the thread's stack ends only
// that call, never the process.
//
// Invariants:
// - Guards nest per thread: a fault is taken back to the innermost guard that is running on the
//   faulting thread; the guards around it go on normally.
// - A fault outside every guard is not ours: it goes to the handler that was installed before the
//   guard's (the sanitizers' report, say) or, with none, ends the process as it would have without.
// - A thread that runs a guard has an alternate signal stack from its first guard to its end, so a
//   fault on an exhausted stack still has room to run the handler.
// - What the body did before the fault stays done. Frames between the guard and the fault are left
//   without running their destructors: a guard is only put around generated code, whose frames have
//   none.
// - The stack runs out in generated code, never in a native it calls: a thread that runs a guard
//   keeps the end of its stack for natives (stack_limit_slot), and generated code checks its stack
//   against that limit as each function begins. A native left in the middle (the collector holding
//   its allocation lock, say) would leave the process waiting forever on the next allocation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Runs body(context) under a guard. True when the body returned; false when a fault was caught,
// after logging "Runtime exception caught while executing '<what>'" at level ERROR, followed by
// " at <file>(<line>)": the script position of the innermost generated code on the way to the fault
// (find_code_position, code_positions.h), else the one last noted on this thread inside the guard
// (note_script_position), else nothing.
bool run_guarded(const char* what, void (*body)(void* context), void* context);
// The same, with the text naming the call made by describe(description) only when a fault is
// reported: for callers that run many calls and would rather not build a text for each.
bool run_guarded_described(std::string (*describe)(const void* description), const void* description,
                           void (*body)(void* context), void* context);
// The same for a callable (only generated code and trivial frames may lie between it and a fault).
bool run_guarded(const char* what, const std::function<void()>& body);

// The position of the script statement about to run on this thread (file name, line), for the fault
// report when the code's own line table has none. The generated code notes it when line numbers are
// on; file is a constant of the module.
void note_script_position(const char* file, int line);

// How many faults the guards of this process caught (for the host's exit status and for tests).
int caught_fault_count();

// Ends the innermost guarded call running on this thread as a fault there would (the guard reports
// it and returns false). For a native that finds the script cannot go on (no memory is left); it
// must hold no lock and own nothing the collector does not. Returns only when no guard runs on this
// thread.
void fail_guarded_call();

// The offset, from the thread pointer (%fs on x86-64), of the word holding the lowest stack address
// generated code may use on the thread: the thread control block's split-stack slot, which the
// toolchains reserve for exactly this comparison. 0 (never below) on threads that ran no guard.
constexpr uint32_t kStackLimitSlot = 0x70;

// Called by generated code whose function begins below the stack limit: ends the innermost guarded
// call as a stack overflow would.
extern "C" void stack_exhausted__v__v();

// For its lifetime, faults on the calling thread are taken as outside every guard: for work that is
// not script code but may run inside a guarded call (the engine compiling a function on its first
// call). Jumping out of the middle of such work would leave its locks held and its state half made.
class FaultGuardPause {
public:
    FaultGuardPause();
    ~FaultGuardPause();
    FaultGuardPause(const FaultGuardPause&) = delete;
    FaultGuardPause& operator=(const FaultGuardPause&) = delete;

private:
    void* paused_;  // the innermost guard frame, put back at the end
};
