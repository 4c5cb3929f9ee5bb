// MeshBatchQueue: the batches a 2D pass keeps open at once, in the order they are to be drawn, so
// that draws of two kinds taking turns (each tile of a list, then its caption) still reach the
// device as one draw per kind. A gathered mesh joins the latest batch it matches unless it would
// then pass over a mesh of a later batch that it meets (FlatBox): the pixels come out as in the
// order of the calls.
//
// Invariants:
// - Drawing the batches in their order gives every pixel the same sequence of draws as the calls.
// - Without flat_space only the last batch is joined (a run of consecutive draws, as MeshBatch).
// - At most kMaxOpen batches are open; the unused ones keep the capacity of their lists.
#pragma once

#include <array>
#include <cstdint>

#include "renderers/mesh_batch.h"

class MeshBatchQueue {
public:
    static constexpr int kMaxOpen = 8;

    // Gathers the accepted component (MeshBatch::accepts) into an open batch or a new one; false,
    // with nothing gathered, when it needs a new batch while kMaxOpen are open: the caller draws
    // the open ones (drain) and adds it again.
    bool add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world, uint32_t tint,
             int32_t blend_mode, const mesh_component& component);

    bool empty() const { return open_ == 0; }
    int open_count() const { return open_; }
    MeshBatch& batch(int i) { return batches_[static_cast<size_t>(i)]; }

    // Hands each open batch to draw(MeshBatch&) in its order, then empties them all.
    template <typename Draw>
    void drain(Draw&& draw) {
        const int open = open_;
        open_ = 0;  // a draw that reaches back into the queue finds it empty
        for (int i = 0; i < open; ++i) {
            draw(batches_[static_cast<size_t>(i)]);
            batches_[static_cast<size_t>(i)].clear();
        }
    }

private:
    std::array<MeshBatch, kMaxOpen> batches_;
    int open_ = 0;
};
