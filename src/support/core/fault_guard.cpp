// The fault guard (see fault_guard.h): a signal handler for the processor faults that takes the
// faulting thread back to its innermost guard with siglongjmp.
#include "support/core/fault_guard.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>

#include "support/core/code_positions.h"
#include "support/core/error_log.h"

namespace {

// The signals a fault in generated code raises: bad addresses (null references, a stack overflow),
// integer traps and illegal instructions (an unreachable point reached).
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// Room for the handler when the thread's own stack is used up.
constexpr size_t kAlternateStackSize = 64 * 1024;

// The end of a thread's stack kept for the natives generated code calls (at most a quarter of a
// small stack).
constexpr size_t kNativeStackReserve = 256 * 1024;

// One running guard: where a fault returns to, and the guard it is nested in.
struct GuardFrame {
    sigjmp_buf resume;
    GuardFrame* outer;
    const char* position_file;  // the position noted when the guard began, put back at its end
    int position_line;
};

// Read by the signal handler: initial-exec thread-locals are plain offsets from the thread pointer,
// safe to read there (the library is loaded at start-up, never opened later).
#define QUOREL_SIGNAL_TLS thread_local __attribute__((tls_model("initial-exec")))
QUOREL_SIGNAL_TLS GuardFrame* t_innermost = nullptr;
QUOREL_SIGNAL_TLS const char* t_position_file = nullptr;
QUOREL_SIGNAL_TLS int t_position_line = 0;

// The instruction addresses that led to the last fault taken back to a guard on this thread,
// innermost first: the faulting instruction, then one byte into each call on the way to it. The
// script position of the fault is that of the first one in generated code, looked up after the
// jump back (the lookup is no work for a signal handler). Deep enough for the natives and library
// code generated code calls.
constexpr int kTraceDepth = 48;
QUOREL_SIGNAL_TLS uintptr_t t_trace[kTraceDepth];
QUOREL_SIGNAL_TLS int t_trace_length = 0;

// What each fault signal did before the guard's handler was installed.
struct sigaction g_previous[kFaultSignalCount];
std::atomic<int> g_caught{0};

int signal_index(int signal) {
    for (int i = 0; i < kFaultSignalCount; ++i)
        if (kFaultSignals[i] == signal) return i;
    return -1;
}

// Hands a fault that no guard expects to whatever handled it before; with the default action (or
// an ignored fault, which would repeat forever) the default is put back and the faulting
// instruction, run again on return, ends the process as it would have without the guard.
void pass_on(int signal, siginfo_t* info, void* ucontext) {
    int i = signal_index(signal);
    const struct sigaction& previous = g_previous[i < 0 ? 0 : i];
    if (i >= 0 && (previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, ucontext);
        return;
    }
    if (i >= 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A signal sent by another process (not a fault at an instruction) does not come again by itself.
    if (info && info->si_code <= 0) raise(signal);
}

_Unwind_Reason_Code record_frame(_Unwind_Context* context, void*) {
    if (t_trace_length >= kTraceDepth) return _URC_END_OF_STACK;
    int exact = 0;  // the faulting frame of a signal gives its instruction, the others a return address
    uintptr_t address = _Unwind_GetIPInfo(context, &exact);
    if (address) t_trace[t_trace_length++] = exact ? address : address - 1;
    return _URC_NO_REASON;
}

// Notes the way to the fault being taken back to the innermost guard: first (the faulting
// instruction, 0 when there is none) and the frames the unwinder finds from here. Generated code
// has no unwind tables, so the walk ends at the first generated frame, the one that matters. The
// unwinder only reads the tables of the loaded files: it allocates nothing for them.
void capture_trace(uintptr_t first) {
    t_trace_length = 0;
    if (first) t_trace[t_trace_length++] = first;
    _Unwind_Backtrace(record_frame, nullptr);
}

void on_fault(int signal, siginfo_t* info, void* ucontext) {
    GuardFrame* frame = t_innermost;
    if (!frame) {
        pass_on(signal, info, ucontext);
        return;
    }
    auto* machine = static_cast<ucontext_t*>(ucontext);
    capture_trace(machine ? static_cast<uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]) : 0);
    siglongjmp(frame->resume, signal);
}

// The script position of the fault just taken back: that of the innermost generated frame on its
// way, else the position the code noted last (#line_numbers), else none (file null).
void fault_position(const char** file, int* line) {
    for (int i = 0; i < t_trace_length; ++i) {
        CodePosition found = find_code_position(t_trace[i]);
        if (found.file) {
            *file = found.file;
            *line = found.line;
            break;
        }
    }
    t_trace_length = 0;
}

void install_handler() {
    for (int i = 0; i < kFaultSignalCount; ++i) {
        struct sigaction action = {};
        action.sa_sigaction = on_fault;
        // SA_ONSTACK: a stack overflow leaves no room on the thread's own stack. SA_NODEFER (with an
        // empty sa_mask): the handler adds nothing to the signal mask, so the jump back to the
        // guard, which does not restore a saved mask, leaves it as it was; and a fault in pass_on's
        // chained handler must not be blocked.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(kFaultSignals[i], &action, &g_previous[i]);
    }
}

// The calling thread's alternate signal stack, made by its first guard when it has none (the
// sanitizers give threads their own) and taken down when the thread ends.
class AlternateStack {
public:
    AlternateStack() {
        stack_t current = {};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
        memory_ = static_cast<char*>(std::malloc(kAlternateStackSize));
        if (!memory_) return;
        stack_t mine = {};
        mine.ss_sp = memory_;
        mine.ss_size = kAlternateStackSize;
        if (sigaltstack(&mine, nullptr) != 0) {
            std::free(memory_);
            memory_ = nullptr;
        }
    }
    ~AlternateStack() {
        if (!memory_) return;
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory_);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    char* memory_ = nullptr;
};

// Writes the calling thread's stack limit for generated code into its stack-limit slot; the slot
// stays 0 (no limit) when the thread's stack cannot be found.
void set_stack_limit() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    size_t size = 0;
    int found = pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    if (found != 0 || !lowest) return;
    uintptr_t limit = reinterpret_cast<uintptr_t>(lowest) + std::min(kNativeStackReserve, size / 4);
    static_assert(kStackLimitSlot == 0x70, "the slot's offset is written into the instruction below");
    asm volatile("movq %0, %%fs:0x70" : : "r"(limit) : "memory");
}

void prepare_thread() {
    static std::once_flag installed;
    std::call_once(installed, install_handler);
    thread_local AlternateStack alternate_stack;
    (void)alternate_stack;
    thread_local bool limited = (set_stack_limit(), true);
    (void)limited;
}

void report_fault(const char* what, const char* file, int line) {
    if (file) log_printf(LOG_ERROR, "Runtime exception caught while executing '%s' at %s(%d)", what, file, line);
    else log_printf(LOG_ERROR, "Runtime exception caught while executing '%s'", what);
}

}  // namespace

namespace {

// Runs body(context) under a new innermost guard. False when a fault was caught; *file and *line
// then hold the script position noted inside the guard (file null when none was).
bool run_in_frame(void (*body)(void*), void* context, const char** file, int* line) {
    assert(body);
    prepare_thread();
    GuardFrame frame;
    frame.outer = t_innermost;
    frame.position_file = t_position_file;
    frame.position_line = t_position_line;
    t_position_file = nullptr;
    // Locals changed between sigsetjmp and a fault would be undefined after it: frame is only
    // written before the jump point. The signal mask is not saved (saving it costs a system call on
    // every guarded call, and script code runs many): the handler runs with SA_NODEFER and an empty
    // sa_mask, so the mask it leaves behind on the jump back is the one the body faulted with.
    if (sigsetjmp(frame.resume, 0) == 0) {
        t_innermost = &frame;
        body(context);
        t_innermost = frame.outer;
        t_position_file = frame.position_file;
        t_position_line = frame.position_line;
        return true;
    }
    t_innermost = frame.outer;
    g_caught.fetch_add(1);
    *file = t_position_file;
    *line = t_position_line;
    fault_position(file, line);
    t_position_file = frame.position_file;
    t_position_line = frame.position_line;
    return false;
}

}  // namespace

bool run_guarded(const char* what, void (*body)(void*), void* context) {
    const char* file = nullptr;
    int line = 0;
    if (run_in_frame(body, context, &file, &line)) return true;
    report_fault(what ? what : "(unknown)", file, line);
    return false;
}

bool run_guarded_described(std::string (*describe)(const void*), const void* description, void (*body)(void*),
                           void* context) {
    assert(describe);
    const char* file = nullptr;
    int line = 0;
    if (run_in_frame(body, context, &file, &line)) return true;
    report_fault(describe(description).c_str(), file, line);
    return false;
}

bool run_guarded(const char* what, const std::function<void()>& body) {
    return run_guarded(what, [](void* f) { (*static_cast<const std::function<void()>*>(f))(); },
                       const_cast<std::function<void()>*>(&body));
}

void fail_guarded_call() {
    GuardFrame* frame = t_innermost;
    if (!frame) return;
    capture_trace(0);
    siglongjmp(frame->resume, SIGABRT);
}

void stack_exhausted__v__v() { fail_guarded_call(); }

FaultGuardPause::FaultGuardPause() : paused_(t_innermost) { t_innermost = nullptr; }

FaultGuardPause::~FaultGuardPause() { t_innermost = static_cast<GuardFrame*>(paused_); }

void note_script_position(const char* file, int line) {
    t_position_file = file;
    t_position_line = line;
}

int caught_fault_count() { return g_caught.load(); }
