// GlobalSlot: static storage for one process-wide object that holds collected pointers.
//
// The slot's bytes sit in the library's data, which the collector scans as a root, so collected blocks
// referenced from the object stay reachable. The object is built and destroyed explicitly (by the
// library's globals, in their fixed order), never by static initialisation or at static destruction.
// Invariant: get() is the built object between build() and destroy(), null otherwise.
#pragma once

#include <new>
#include <utility>

template <class T>
class GlobalSlot {
public:
    // Constructs the object in the slot and returns it; the slot must be empty.
    template <class... Args>
    T* build(Args&&... args) { return ptr_ = new (bytes_) T(std::forward<Args>(args)...); }

    // Destroys the object if one is built; the slot is empty afterwards.
    void destroy() {
        if (ptr_) ptr_->~T();
        ptr_ = nullptr;
    }

    // The built object, or null.
    T* get() const { return ptr_; }

private:
    alignas(T) unsigned char bytes_[sizeof(T)] = {};  // zeroed, so the slot needs no run-time initialiser
    T* ptr_ = nullptr;
};
