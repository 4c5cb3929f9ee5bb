// Where a gathered mesh goes among the open batches.
#include "renderers/mesh_batch_queue.h"

bool MeshBatchQueue::add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                         uint32_t tint, int32_t blend_mode, const mesh_component& component) {
    const bool flat = flat_space(projection, view);
    const FlatBox box = MeshBatch::box_of(world, component);
    // From the latest batch back: a batch it matches takes it; one it does not match lets it pass
    // only when none of its meshes meets the new one, which is then drawn before them unseen.
    for (int i = open_ - 1; i >= 0; --i) {
        MeshBatch& b = batches_[static_cast<size_t>(i)];
        if (b.matches(projection, view, tint, blend_mode, component)) {
            b.add(projection, view, world, tint, blend_mode, component, box);
            return true;
        }
        if (!flat || !b.same_space(projection, view) || b.meets(box)) break;
    }
    if (open_ == kMaxOpen) return false;
    batches_[static_cast<size_t>(open_++)].add(projection, view, world, tint, blend_mode, component, box);
    return true;
}
