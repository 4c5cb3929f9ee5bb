// Singleton<T>: a lazily created process-wide instance of T.
//
// The instance is made on the first call of instance() and lives until the process ends; the
// destructor of T (when something does destroy it) clears the instance pointer so that a later
// call makes a fresh one. Creation is thread-safe (a function-local static guards the first call).
#pragma once

template <class T>
class Singleton {
public:
    static T* instance() {
        static T* made = (instance_ = new T());
        (void)made;
        return instance_;
    }

protected:
    Singleton() = default;
    ~Singleton() { instance_ = nullptr; }

private:
    static inline T* instance_ = nullptr;
};
