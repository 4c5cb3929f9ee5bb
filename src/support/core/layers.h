// Layers: the registry of the process's layers, in order of arrival.
//
// Every broadcast to all layers works on a snapshot taken under the registry's read lock, so
// posting to layers never happens with the registry locked. A layer added while the registry is busy
// (its write lock not had within 1 ms) waits in the pending list and moves to the active list, in
// arrival order, at the next add or remove_all. Only the main thread adds layers.
//
// The registry does not own its layers: whoever destroys one takes it out first (take_all at
// shutdown), so a snapshot never hands out a destroyed layer.
#pragma once

#include <memory>

#include "support/core/gc_containers.h"
#include "support/core/rw_lock.h"

class Layer;

class Layers {
public:
    // The registry's lock, behind a small interface.
    class PrivateImpl {
    public:
        virtual ~PrivateImpl() = default;
        virtual bool try_read_lock() = 0;   // 1 ms
        virtual bool read_lock() = 0;       // 10,000 ms
        virtual bool try_write_lock() = 0;  // 1 ms
        virtual bool write_lock() = 0;      // 10,000 ms
        virtual void read_unlock() = 0;
        virtual void write_unlock() = 0;
    };

    // A registry on the runtime's reader-writer lock.
    Layers();
    // A registry on the given lock (tests give one that can refuse).
    explicit Layers(std::unique_ptr<PrivateImpl> lock);
    ~Layers();

    // A copy of the active list, in arrival order; empty when the read lock could not be had.
    GcVector<Layer*> snapshot();
    // Appends the layer to the active list when the write lock is had within 1 ms (then moves the
    // pending layers behind it); otherwise parks it in the pending list.
    void add(Layer* layer);
    // Empties the active list, then moves the pending layers into it.
    void remove_all();
    // Takes every layer out, active ones first, then the pending ones, each in arrival order, and
    // appends them to *taken; the caller may then destroy them. False, with the registry unchanged
    // and nothing appended, when the write lock could not be had: the layers are still registered
    // and must not be destroyed.
    bool take_all(GcVector<Layer*>* taken);

    // The registry's lock, for tests that hold it from another thread.
    PrivateImpl& lock() { return *lock_; }

private:
    // Moves the pending layers to the end of the active list, under the write lock (long wait);
    // called without the lock. Without the lock they stay pending.
    void merge_pending();

    GcVector<Layer*> active_;
    GcVector<Layer*> pending_;
    std::unique_ptr<PrivateImpl> lock_;
};

// The lock of the registry, on the runtime's ReaderWriterLock.
class Layers_PrivateImpl_Posix : public Layers::PrivateImpl {
public:
    bool try_read_lock() override { return lock_.read_lock(1); }
    bool read_lock() override { return lock_.read_lock(kLockTimeoutMs); }
    bool try_write_lock() override { return lock_.write_lock(1); }
    bool write_lock() override { return lock_.write_lock(kLockTimeoutMs); }
    void read_unlock() override { lock_.read_unlock(); }
    void write_unlock() override { lock_.write_unlock(); }

private:
    ReaderWriterLock lock_{"registry of layers"};
};

// The process's registry, built at library load.
Layers* layers();
