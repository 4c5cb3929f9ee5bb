// SpinLock: the lock of a critical section a few instructions long that other threads rarely want
// at the same moment (a pool's push or pop, a counter's update).
//
// Taking and giving it back is one atomic exchange and one releasing store; an uncontended mutex
// costs about twice that, and every string and variant made or dropped takes such a lock more than
// once. A thread that finds it taken yields its time slice until it is free, so a holder that was
// preempted (or stopped by the collector) is not starved by the waiter. Not recursive. Usable with
// std::lock_guard.
#pragma once

#include <atomic>
#include <thread>

class SpinLock {
public:
    void lock() noexcept {
        while (taken_.exchange(true, std::memory_order_acquire)) {
            while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() noexcept { taken_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> taken_{false};
};
