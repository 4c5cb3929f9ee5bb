// Large vertex and index arrays of models about to be destroyed, kept for the next builder to write
// into: a model rebuilt every frame (a long text, tens of megabytes of vertices a second) then fills
// memory the process already has instead of fresh pages the system must find and clear.
//
// Invariants: only arrays of at least kLeastBytes are kept (smaller ones malloc serves from memory it
// holds anyway), at most kMostBytes of each kind in all; an array is held by the spares or by one
// owner, never both. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/geometry/vector_types.h"
#include "support/models/tracked_array.h"

class Model;

namespace spare_arrays {

constexpr size_t kLeastBytes = 128 * 1024;  // where malloc starts asking the system for fresh pages
constexpr size_t kMostBytes = 16 * 1024 * 1024;

// Moves the kept arrays of the model's components into the spares, leaving those components
// without them (counts 0); the rest stay with their components. For a model about to be destroyed
// whose components nothing draws any more.
void take_from(Model& model);

// A spare array with room for at least this many values (else the largest kept), empty; an array
// without room when none is kept or the room asked for is under kLeastBytes.
TrackedArray<vertex> vertices(size_t room);
TrackedArray<uint16_t> indices(size_t room);

// Frees every kept array.
void clear();

}  // namespace spare_arrays
