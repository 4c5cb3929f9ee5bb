// A growable array of plain values in the tracked allocator's memory, which a mesh component can
// take over as its own vertex or index array instead of copying it (mesh_component_destroy frees
// both with tracked_free).
//
// Invariants: size <= capacity; data is null exactly when capacity is 0; the array owns data until
// release hands it over.
#pragma once

#include <algorithm>
#include <cstddef>

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "support/core/gc.h"

template <typename T>
class TrackedArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved by their bytes");

public:
    TrackedArray() = default;
    ~TrackedArray() { tracked_free(data_, __FILE__); }
    TrackedArray(TrackedArray&& other) noexcept { swap(other); }
    TrackedArray& operator=(TrackedArray&& other) noexcept {
        TrackedArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    // An empty array owning data, room for capacity values (from the tracked allocator).
    static TrackedArray adopting(T* data, size_t capacity) {
        TrackedArray made;
        made.data_ = data;
        made.capacity_ = data ? capacity : 0;
        return made;
    }
    TrackedArray(const TrackedArray&) = delete;
    TrackedArray& operator=(const TrackedArray&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

    // Room for at least n values; throws std::bad_alloc when there is none.
    void reserve(size_t n) {
        if (n <= capacity_) return;
        void* grown = tracked_realloc(data_, n * sizeof(T), __FILE__, __LINE__);
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = n;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) reserve(capacity_ < 8 ? 8 : capacity_ * 2);
        data_[size_++] = value;
    }
    void append(const T* values, size_t n) { std::memcpy(static_cast<void*>(grow_by(n)), values, n * sizeof(T)); }
    // n values more at the end, left for the caller to write; their first.
    T* grow_by(size_t n) {
        if (size_ + n > capacity_) reserve(std::max(size_ + n, capacity_ * 2));
        T* first = data_ + size_;
        size_ += n;
        return first;
    }
    // Empty, the room kept.
    void clear() { size_ = 0; }
    // Empty, the room given back.
    void reset() {
        tracked_free(data_, __FILE__);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }
    // Hands the values over, for the caller to free with tracked_free; the array is left empty
    // without room. Null when empty. Room beyond a quarter more than the values is cut off; less is
    // left, so that the block keeps its place when it is filled again to about the same size.
    T* release() {
        if (size_ == 0) {
            reset();
            return nullptr;
        }
        T* values = data_;
        if (capacity_ - size_ > size_ / 4)
            if (void* cut = tracked_realloc(data_, size_ * sizeof(T), __FILE__, __LINE__)) values = static_cast<T*>(cut);
        data_ = nullptr;
        size_ = capacity_ = 0;
        return values;
    }

private:
    void swap(TrackedArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
