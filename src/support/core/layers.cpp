#include "support/core/layers.h"

#include <cassert>

#include "support/core/library_globals.h"

namespace {

using Lock = Layers::PrivateImpl;

// Holds the registry's lock, taken by `take` (one of the lock's timed waits), from construction to
// the end of the scope, giving it back through `give` only when the wait succeeded.
class RegistryHold {
public:
    RegistryHold(Lock& lock, bool (Lock::*take)(), void (Lock::*give)())
        : lock_(lock), give_(give), held_((lock.*take)()) {}
    ~RegistryHold() {
        if (held_) (lock_.*give_)();
    }
    RegistryHold(const RegistryHold&) = delete;
    RegistryHold& operator=(const RegistryHold&) = delete;
    bool held() const { return held_; }

private:
    Lock& lock_;
    void (Lock::*give_)();
    bool held_;
};

}  // namespace

Layers::Layers() : Layers(std::make_unique<Layers_PrivateImpl_Posix>()) {}

Layers::Layers(std::unique_ptr<PrivateImpl> lock) : lock_(std::move(lock)) { assert(lock_); }

Layers::~Layers() = default;

GcVector<Layer*> Layers::snapshot() {
    RegistryHold hold(*lock_, &Lock::read_lock, &Lock::read_unlock);
    if (!hold.held()) return {};
    return active_;
}

void Layers::add(Layer* layer) {
    {
        RegistryHold hold(*lock_, &Lock::try_write_lock, &Lock::write_unlock);
        if (!hold.held()) {
            pending_.push_back(layer);
            return;
        }
        active_.push_back(layer);
    }
    merge_pending();
}

// Called without the lock; takes it (with the long wait) only for the move.
void Layers::merge_pending() {
    RegistryHold hold(*lock_, &Lock::write_lock, &Lock::write_unlock);
    if (!hold.held()) return;  // pending layers wait for the next add or remove_all
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void Layers::remove_all() {
    {
        RegistryHold hold(*lock_, &Lock::write_lock, &Lock::write_unlock);
        if (!hold.held()) return;
        active_.clear();
    }
    merge_pending();
}

bool Layers::take_all(GcVector<Layer*>* taken) {
    assert(taken);
    RegistryHold hold(*lock_, &Lock::write_lock, &Lock::write_unlock);
    if (!hold.held()) return false;
    taken->insert(taken->end(), active_.begin(), active_.end());
    taken->insert(taken->end(), pending_.begin(), pending_.end());
    active_.clear();
    pending_.clear();
    return true;
}

Layers* layers() { return library_globals().layers; }
