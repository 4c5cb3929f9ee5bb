// RecursiveMutex and MutexGuard: the runtime's plain mutual exclusion for data shared between threads.
//
// The mutex is recursive: the thread that holds it may take it again and holds it until every
// guard it made has gone. It is taken only through a MutexGuard, so every lock is given back at
// the end of a scope, also on an early return or an exception.
//
// Making the mutex cannot fail and taking it waits without limit, so there is no "not made" or
// "not had" state for a caller to check: a section guarded by it always runs under the lock.
#pragma once

#include <mutex>

class RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

private:
    friend class MutexGuard;  // the only way in
    std::recursive_mutex mutex_;
};

// Holds a RecursiveMutex from construction to the end of its scope.
class MutexGuard {
public:
    // Waits for the mutex (returns at once when the calling thread already holds it) and takes it.
    explicit MutexGuard(RecursiveMutex& mutex) : mutex_(mutex.mutex_) { mutex_.lock(); }
    // Gives back this guard's hold; other threads get the mutex once the owner's last guard is gone.
    ~MutexGuard() { mutex_.unlock(); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    std::recursive_mutex& mutex_;
};
