// AThread over POSIX threads. The collector's header, with GC_THREADS defined by the build, turns
// pthread_create into the collector's wrapper, so every thread made here is registered with it.
#include <gc/gc.h>

#include "platform/system/athread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "support/core/thread_slots.h"
#include "support/core/error_log.h"

namespace {

uint32_t current_kernel_thread_id() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// The nice value a priority code asks for, relative to the process's own.
int nice_offset_of(int priority) {
    switch (priority) {
    case 1: return -5;
    case 2: return -10;
    case 3: return -20;
    case -1: return 5;
    case -2: return 10;
    default: return 0;
    }
}

// Works on the calling thread, so it has to run inside the new thread. With a process nice value
// of 5, code -2 gives 15 and code 1 gives 0. The result of setpriority is ignored: without the
// right to raise its priority, the thread runs on unchanged.
void apply_priority(int priority) {
    int offset = nice_offset_of(priority);
    if (offset == 0) return;
    // -1 is also a valid nice value, so only a cleared errno that became nonzero marks a failure.
    errno = 0;
    int base = getpriority(PRIO_PROCESS, 0);
    if (base == -1 && errno != 0) return;
    // On Linux the "process" priority of a thread id is that thread's own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(current_kernel_thread_id()), base + offset);
}

struct PlainThreadStart {
    void (*entry)(void*);
    void* argument;
    int priority;
};

// Takes ownership of the heap block and frees it before calling entry, so a long-running entry
// does not hold it.
void* plain_thread_entry(void* raw) {
    PlainThreadStart start = *static_cast<PlainThreadStart*>(raw);
    delete static_cast<PlainThreadStart*>(raw);
    thread_slots_attach();
    apply_priority(start.priority);
    start.entry(start.argument);
    thread_slots_detach();
    return nullptr;
}

}  // namespace

AThread::AThread(const char* name) : name_(name ? name : "") {
    stop_event_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_event_ < 0) log_last_error(LOG_ERROR, "eventfd");
}

AThread::~AThread() {
    stop();
    if (stop_event_ >= 0) close(stop_event_);
}

bool AThread::running() const { return has_handle_ && !finished_.load(); }

// Joins a thread that has already ended. True means no thread is left and the handle may be
// reused; false means one is still running.
bool AThread::reap_finished() {
    if (!has_handle_) return true;
    if (!finished_.load()) return false;
    pthread_join(handle_, nullptr);
    has_handle_ = false;
    thread_id_.store(0xFFFFFFFFu);
    return true;
}

bool AThread::start() {
    if (!reap_finished()) return true;  // still running: start nothing
    if (stop_event_ < 0) return false;
    // Cleared before the thread exists: cleared afterwards, it could wipe out the true that a very
    // short run had already stored.
    finished_.store(false);
    int rc = pthread_create(&handle_, nullptr, &AThread::athread_entry, this);
    // pthread_create returns its error code and leaves errno alone, so the code is copied there
    // for the log.
    if (rc != 0) {
        errno = rc;
        log_last_error(LOG_ERROR, "pthread_create");
        finished_.store(true);
        thread_id_.store(0xFFFFFFFFu);
        return false;
    }
    has_handle_ = true;
    return true;
}

// Stopping is cooperative: the event is signalled, then the join waits as long as run() takes to
// notice it through should_stop. Calling it from the thread itself would therefore not work.
bool AThread::stop() {
    if (reap_finished()) return true;
    if (stop_event_ < 0) return false;
    uint64_t one = 1;
    if (write(stop_event_, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) return false;
    sched_yield();
    pthread_join(handle_, nullptr);
    has_handle_ = false;
    thread_id_.store(0xFFFFFFFFu);
    return true;
}

// Waits up to ms milliseconds for a stop request; 0 only checks, and 0xFFFFFFFF becomes -1, which
// poll treats as no time limit. Returning true consumes the request, so run() must act on it at
// once: the next call would report false.
bool AThread::should_stop(uint32_t ms) {
    if (stop_event_ < 0) return false;
    pollfd fd{stop_event_, POLLIN, 0};
    int waited;
    do {
        waited = poll(&fd, 1, static_cast<int>(ms));
    } while (waited < 0 && errno == EINTR);
    if (waited <= 0) return false;
    uint64_t count;
    // Reading resets the event; a concurrent reader may have taken it first.
    return read(stop_event_, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

int AThread::run() { return 0; }

void* AThread::athread_entry(void* raw) {
    auto* self = static_cast<AThread*>(raw);
    self->thread_id_.store(current_kernel_thread_id());
    thread_slots_attach();
    set_thread_name(self->name_.c_str());
    self->run();
    thread_slots_detach();
    // Stored last, after the slots are detached, because reap_finished takes it as leave to join.
    self->finished_.store(true);
    return nullptr;
}

bool start_thread(void (*entry)(void*), void* argument, int priority) {
    assert(entry);
    auto* start = new PlainThreadStart{entry, argument, priority};
    pthread_t handle;
    // Ownership of start passes to the new thread only if creation succeeds; otherwise it is
    // deleted here.
    int rc = pthread_create(&handle, nullptr, &plain_thread_entry, start);
    if (rc != 0) {
        delete start;
        errno = rc;
        log_last_error(LOG_ERROR, "pthread_create");
        return false;
    }
    pthread_detach(handle);
    return true;
}

void set_thread_name(const char* name) {
    // Linux allows 15 bytes plus the terminator and refuses longer names, so the name is cut to
    // fit.
    char shortened[16];
    std::strncpy(shortened, name ? name : "", sizeof shortened - 1);
    shortened[sizeof shortened - 1] = '\0';
    pthread_setname_np(pthread_self(), shortened);
}
