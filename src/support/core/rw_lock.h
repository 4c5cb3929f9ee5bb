// ReaderWriterLock: the runtime's reader/writer lock, with a time-out on every wait.
//
// Any number of readers share the lock. Readers are preferred: a reader arriving while readers are
// inside enters at once, so a waiting writer gets in only when every reader has left. Writers exclude
// each other and readers. The writer's "mutex" is held for the whole write section and is recursive
// for its owning thread, but the write lock itself is not re-entrant: a second write_lock on the
// thread that holds it waits for its time-out and fails.
//
// A wait that times out is never silent: it adds one to the process's count of lock time-outs, logs
// a warning at level 7 naming the lock and what was waited for, then the wait's own warning, and
// returns false. The caller then holds nothing, and the lock's state is exactly as if the failed
// call had never been made, so later callers are never shut out by a caller that gave up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class StatCounter;

class ReaderWriterLock {
public:
    // name: what the lock guards, as its time-out warnings call it (a text that outlives the lock).
    explicit ReaderWriterLock(const char* name = "reader/writer lock") : name_(name) {}
    ReaderWriterLock(const ReaderWriterLock&) = delete;
    ReaderWriterLock& operator=(const ReaderWriterLock&) = delete;

    // True when the calling thread now shares the lock; false (counted, logged) when the wait ran out.
    bool read_lock(uint32_t timeout_ms);
    // Gives back one reader's share; the last reader out lets a waiting writer in.
    void read_unlock();
    // True when the calling thread now holds the lock alone; false (counted, logged) when the wait ran out.
    bool write_lock(uint32_t timeout_ms);
    // Gives back the write lock; does nothing when no writer holds it.
    void write_unlock();
    // What the lock guards, as its warnings name it.
    const char* name() const { return name_; }

private:
    // Counts and logs a wait for `wanted` that ran out (see above); false, for the caller to return.
    bool give_up(const char* wanted, uint32_t timeout_ms, const char* message) const;

    const char* name_;
    std::mutex state_lock_;
    std::condition_variable changed_;
    int readers_inside_ = 0;       // readers holding the lock
    int readers_arriving_ = 0;     // readers waiting for a writer to leave
    bool writer_inside_ = false;   // the writer token is taken by a writer
    std::thread::id writer_owner_; // owner of the writer mutex
    int writer_depth_ = 0;         // recursion count of the writer mutex
};

// Scope guards: unlock at scope end only what was actually locked.
class ReadLockGuard {
public:
    ReadLockGuard(ReaderWriterLock& lock, uint32_t timeout_ms) : lock_(lock), held_(lock.read_lock(timeout_ms)) {}
    ~ReadLockGuard() { if (held_) lock_.read_unlock(); }
    bool held() const { return held_; }

private:
    ReaderWriterLock& lock_;
    bool held_;
};

class WriteLockGuard {
public:
    WriteLockGuard(ReaderWriterLock& lock, uint32_t timeout_ms) : lock_(lock), held_(lock.write_lock(timeout_ms)) {}
    ~WriteLockGuard() { if (held_) lock_.write_unlock(); }
    bool held() const { return held_; }

private:
    ReaderWriterLock& lock_;
    bool held_;
};

// The wait every user of the lock in the runtime passes.
constexpr uint32_t kLockTimeoutMs = 10000;

// The statistics counter of lock waits that timed out, made on first use: the report printed at
// unload lists it only in a process where a wait ran out (or that asked for it), so the report of
// a process without time-outs keeps the counters built at load and no more.
StatCounter* lock_timeout_counter();
