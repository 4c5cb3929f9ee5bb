// KeepAliveList: objects kept reachable for the collector while a worker thread may still post
// events for them (a running request, a connection's receive thread).
//
// Invariant: a list is made in static data (where the collector looks) and never destroyed, so
// workers that still run while the process ends find it whole; its element storage is collected
// memory the collector scans. Every operation holds the list's lock: any thread may use it.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>

#include "support/core/gc_containers.h"
#include "support/core/object.h"

class KeepAliveList {
public:
    KeepAliveList() { new (storage_) GcVector<object*>(); }
    // Leaves the elements alone: the list outlives every worker.
    ~KeepAliveList() = default;
    KeepAliveList(const KeepAliveList&) = delete;
    KeepAliveList& operator=(const KeepAliveList&) = delete;

    void add(object* obj);
    // Removes one entry of the object; nothing when it has none.
    void remove(object* obj);
    bool contains(const object* obj) const;
    size_t size() const;

private:
    GcVector<object*>& items() { return *std::launder(reinterpret_cast<GcVector<object*>*>(storage_)); }
    const GcVector<object*>& items() const {
        return *std::launder(reinterpret_cast<const GcVector<object*>*>(storage_));
    }

    mutable std::mutex lock_;
    alignas(GcVector<object*>) unsigned char storage_[sizeof(GcVector<object*>)];
};
