// Worker threads of the runtime.
//
// Every thread the runtime starts is created through the collector's thread wrapper (so the collector
// scans its stack) and attaches its per-thread slot table before running runtime code. An AThread runs
// at most one thread at a time; it is idle after construction, running after start() and idle again
// when its body returns or stop() has joined it. The stop event is auto-reset: a stop request stays
// pending until one should_stop() call consumes it.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <string>

class AThread {
public:
    // Names the thread (shown to debuggers and in /proc); creates the stop event, not the thread.
    explicit AThread(const char* name);
    // Stops and joins the thread. A subclass whose run() reads its own fields must call stop() in its
    // own destructor, before those fields are gone.
    virtual ~AThread();
    AThread(const AThread&) = delete;
    AThread& operator=(const AThread&) = delete;

    // Starts the thread; true when it runs afterwards (also when it was already running, in which
    // case nothing new is started). False when the stop event or the thread cannot be made.
    bool start();
    // Asks the thread to stop and waits without limit for its body to return. True at once when no
    // thread runs; false only when the stop event cannot be set.
    bool stop();
    // Waits up to ms for the stop event; true when it was set (the wait consumes the request).
    // Bodies call it with 0 to poll or with a small time-out to pace their loop.
    bool should_stop(uint32_t ms);

    // True between a successful start() and the end of the body.
    bool running() const;
    // The kernel thread id once the body has begun, 0xFFFFFFFF while no thread runs.
    uint32_t thread_id() const { return thread_id_.load(); }
    const std::string& name() const { return name_; }

protected:
    // The thread's body; the base returns 0 at once.
    virtual int run();
    // The stop event as a descriptor that polls readable while a stop request is pending. A body
    // that blocks in poll() adds it to its set so that stop() wakes it; should_stop() consumes it.
    int stop_event_fd() const { return stop_event_; }

private:
    static void* athread_entry(void* self);
    // Joins a thread whose body has returned; true when no thread is left.
    bool reap_finished();

    std::atomic<uint32_t> thread_id_{0xFFFFFFFFu};
    std::string name_;
    pthread_t handle_{};
    bool has_handle_ = false;
    std::atomic<bool> finished_{true};
    int stop_event_ = -1;
};

// Starts entry(argument) on a new detached, collector-registered thread with its slot table
// attached, at the priority of the code: 1 above normal, 2 highest, 3 time critical, -1 below
// normal, -2 lowest, any other code normal. Priorities above normal need the right to raise the
// scheduling priority; without it the thread runs at normal priority. False when no thread was made.
bool start_thread(void (*entry)(void* argument), void* argument, int priority);

// Names the calling thread (the kernel keeps the first 15 bytes).
void set_thread_name(const char* name);
