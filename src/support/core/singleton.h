// Singleton<T>: a lazily created process-wide instance of T.
//
// The instance is made on the first call of instance() (thread-safe) and lives until the process
// ends. When the instance itself is destroyed its destructor clears the instance pointer, so a later
// call makes a fresh one; other objects of T made directly (tests do) leave the pointer alone.
#pragma once

#include <atomic>
#include <mutex>

template <class T>
class Singleton {
public:
    static T* instance() {
        T* p = instance_.load(std::memory_order_acquire);
        if (p) return p;
        std::lock_guard<std::mutex> hold(make_lock_);
        p = instance_.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();
            instance_.store(p, std::memory_order_release);
        }
        return p;
    }

protected:
    Singleton() = default;
    ~Singleton() {
        T* self = static_cast<T*>(this);
        instance_.compare_exchange_strong(self, nullptr);
    }

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex make_lock_;
};
