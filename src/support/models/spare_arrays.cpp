/*
 * Recycles large vertex and index arrays between models through two process-wide pools, one per
 * value type. take_from detaches the big arrays from a model's components and gives them to the
 * pools; vertices and indices later hand one out as an empty TrackedArray that owns it. Ownership
 * moves at each step, and an array a pool turns down is freed at once. Each pool guards its list
 * and byte total with its own mutex.
 */
#include "support/models/spare_arrays.h"

#include <mutex>
#include <vector>

#include "support/models/model.h"

namespace {

// The kept arrays of one value type.
template <typename T>
class Spares {
public:
    // Keeps the array of `capacity` values, or frees it.
    void give(T* data, size_t capacity) {
        const size_t bytes = capacity * sizeof(T);
        {
            std::lock_guard<std::mutex> hold(lock_);
            // With 10 MB already kept, a 6 MB array just reaches the limit and stays, while a 7 MB
            // one is freed.
            if (bytes >= spare_arrays::kLeastBytes && bytes_ + bytes <= spare_arrays::kMostBytes) {
                kept_.push_back({data, capacity});
                bytes_ += bytes;
                return;
            }
        }
        // Reached after the lock's scope has ended, so other threads need not wait for the free.
        tracked_free(data, __FILE__);
    }

    TrackedArray<T> take(size_t room) {
        if (room * sizeof(T) < spare_arrays::kLeastBytes) return {};
        std::lock_guard<std::mutex> hold(lock_);
        if (kept_.empty()) return {};
        // The smallest with the room, else the largest.
        size_t chosen = 0;
        for (size_t i = 1; i < kept_.size(); ++i) {
            const bool fits = kept_[i].capacity >= room, chosen_fits = kept_[chosen].capacity >= room;
            // For room 100000 and capacities 80000, 180000, 120000: 180000 replaces 80000 because
            // it fits, then 120000 replaces 180000 as the closer fit.
            if (fits ? !chosen_fits || kept_[i].capacity < kept_[chosen].capacity
                     : !chosen_fits && kept_[i].capacity > kept_[chosen].capacity)
                chosen = i;
        }
        const Kept taken = kept_[chosen];
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(chosen));
        bytes_ -= taken.capacity * sizeof(T);
        return TrackedArray<T>::adopting(taken.data, taken.capacity);
    }

    void clear() {
        std::lock_guard<std::mutex> hold(lock_);
        for (const Kept& k : kept_) tracked_free(k.data, __FILE__);
        kept_.clear();
        bytes_ = 0;
    }

private:
    struct Kept {
        T* data;
        size_t capacity;
    };
    std::mutex lock_;
    std::vector<Kept> kept_;
    size_t bytes_ = 0;
};

Spares<vertex>& vertex_spares() {
    // Never deleted, so the pool stays usable while other static objects are destroyed at exit.
    static auto* made = new Spares<vertex>();
    return *made;
}

Spares<uint16_t>& index_spares() {
    static auto* made = new Spares<uint16_t>();
    return *made;
}

}  // namespace

namespace spare_arrays {

void take_from(Model& model) {
    for (size_t i = 0; i < model.component_count(); ++i) {
        mesh_component* c = model.component(i);
        if (c->vertices && c->vertex_count > 0 && c->vertex_count * sizeof(vertex) >= kLeastBytes) {
            vertex_spares().give(c->vertices, static_cast<size_t>(c->vertex_count));
            // The pool owns the block now; a pointer left here would let the component's
            // destruction free it a second time.
            c->vertices = nullptr;
            c->vertex_count = 0;
        }
        if (c->indices && c->index_count > 0 && c->index_count * sizeof(uint16_t) >= kLeastBytes) {
            index_spares().give(c->indices, static_cast<size_t>(c->index_count));
            c->indices = nullptr;
            c->index_count = 0;
        }
    }
}

TrackedArray<vertex> vertices(size_t room) { return vertex_spares().take(room); }
TrackedArray<uint16_t> indices(size_t room) { return index_spares().take(room); }

void clear() {
    vertex_spares().clear();
    index_spares().clear();
}

}  // namespace spare_arrays
