#include "support/core/layers.h"

#include <cassert>

#include "support/core/library_globals.h"

Layers::Layers() : Layers(std::make_unique<Layers_PrivateImpl_Posix>()) {}

Layers::Layers(std::unique_ptr<PrivateImpl> lock) : lock_(std::move(lock)) { assert(lock_); }

Layers::~Layers() = default;

GcVector<Layer*> Layers::snapshot() {
    if (!lock_->read_lock()) return {};
    GcVector<Layer*> copy = active_;
    lock_->read_unlock();
    return copy;
}

void Layers::add(Layer* layer) {
    if (!lock_->try_write_lock()) {
        pending_.push_back(layer);
        return;
    }
    active_.push_back(layer);
    merge_pending();
}

// Called with the write lock held; returns with it released.
void Layers::merge_pending() {
    lock_->write_unlock();
    if (!lock_->write_lock()) return;  // pending layers wait for the next add or remove_all
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    lock_->write_unlock();
}

void Layers::remove_all() {
    if (!lock_->write_lock()) return;
    active_.clear();
    merge_pending();
}

bool Layers::take_all(GcVector<Layer*>* taken) {
    assert(taken);
    if (!lock_->write_lock()) return false;
    taken->insert(taken->end(), active_.begin(), active_.end());
    taken->insert(taken->end(), pending_.begin(), pending_.end());
    active_.clear();
    pending_.clear();
    lock_->write_unlock();
    return true;
}

Layers* layers() { return library_globals().layers; }
