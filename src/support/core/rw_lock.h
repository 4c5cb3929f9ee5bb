// ReaderWriterLock: the runtime's reader/writer lock, with a time-out on every wait.
//
// Any number of readers share the lock. Readers are preferred: a reader arriving while readers are
// inside enters at once, so a waiting writer gets in only when every reader has left. Writers exclude
// each other and readers. The writer's "mutex" is held for the whole write section and is recursive
// for its owning thread, but the write lock itself is not re-entrant: a second write_lock on the
// thread that holds it waits for its time-out and fails.
//
// A wait that times out logs a warning at level 7 and returns false; the caller then holds nothing,
// and the lock's state is exactly as if the failed call had never been made, so later callers are
// never shut out by a caller that gave up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ReaderWriterLock {
public:
    ReaderWriterLock() = default;
    ReaderWriterLock(const ReaderWriterLock&) = delete;
    ReaderWriterLock& operator=(const ReaderWriterLock&) = delete;

    bool read_lock(uint32_t timeout_ms);
    void read_unlock();
    bool write_lock(uint32_t timeout_ms);
    void write_unlock();

private:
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
