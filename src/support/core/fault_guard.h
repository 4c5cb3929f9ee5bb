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
#pragma once

#include <functional>
#include <string>

// Runs body(context) under a guard. True when the body returned; false when a fault was caught,
// after logging "Runtime exception caught while executing '<what>'" at level ERROR, followed by the
// script position last noted on this thread (note_script_position) when one was noted inside the
// guard.
bool run_guarded(const char* what, void (*body)(void* context), void* context);
// The same, with the text naming the call made by describe(description) only when a fault is
// reported: for callers that run many calls and would rather not build a text for each.
bool run_guarded_described(std::string (*describe)(const void* description), const void* description,
                           void (*body)(void* context), void* context);
// The same for a callable (only generated code and trivial frames may lie between it and a fault).
bool run_guarded(const char* what, const std::function<void()>& body);

// The position of the script statement about to run on this thread (file name, line), for the fault
// report. The generated code notes it when line numbers are on; file is a constant of the module.
void note_script_position(const char* file, int line);

// How many faults the guards of this process caught (for the host's exit status and for tests).
int caught_fault_count();
