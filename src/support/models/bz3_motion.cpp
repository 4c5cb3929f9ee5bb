// The BZ3 skeleton turned into a motion's bones.
#include "support/models/bz3_motion.h"

#include <memory>

#include "support/models/model_bz3.h"

// Parses the skeleton in full, then copies it bone by bone into a new motion. The unique_ptr owns
// that motion until the end, so a return halfway releases whatever was built.
MotionReadResult bz3_load_motion(const uint8_t* bytes, size_t length) {
    Bz3Skeleton skeleton;
    if (!bz3_load_skeleton(bytes, length, &skeleton)) return {};
    auto motion = std::make_unique<Motion>();
    motion->kind = skeleton.motion_kind;
    for (const Bz3Bone& source : skeleton.bones) {
        bone* b = motion->add_bone(source.name, source.parent_name);
        if (!b) return {nullptr, "Out of memory reading the skeleton"};
        // The bone has been added by this point, so bones that name it as their parent can still
        // find it.
        if (!source.animated) continue;
        b->position = source.position;
        b->rotation = source.rotation;
        b->base_matrix = source.base_matrix;
        // The null pointer tells set_tracks that there is no scale track.
        const std::vector<vec3_track>* scales = skeleton.layout == 1 ? &source.scale_keys : nullptr;
        if (!motion->set_tracks(b, source.position_keys, source.rotation_keys, scales))
            return {nullptr, "Out of memory reading the skeleton"};
    }
    motion->length = static_cast<float>(skeleton.frame_count);
    return {std::move(motion), nullptr};
}
