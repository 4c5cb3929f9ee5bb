// The motion's records and arrays, bone lookup and the linking of bones by their parent names.
#include "support/motions/motion.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/values/string_utils.h"

// The view points into the bone's own string and copies nothing, so it must not outlive that
// string.
std::u16string_view bone_name_of(const bone* b) {
    if (!b || !b->name) return {};
    return std::u16string_view(b->name->data(), b->name->size());
}

std::u16string_view parent_name_of(const bone* b) {
    if (!b || !b->parent_name) return {};
    return std::u16string_view(b->parent_name->data(), b->parent_name->size());
}

Motion::Motion() = default;

Motion::~Motion() {
    // Letting go of the anchor leaves the records to the collector, which keeps any that a script
    // still refers to.
    if (anchor_) gc_release(anchor_, __FILE__, __LINE__);
}

// Makes room in the anchor before allocating the block, so that a new block can be listed at once.
// Capacity runs 16, 32, 64 and so on, and a failed growth leaves the old anchor and its entries as
// they were.
void* Motion::new_block(size_t size) {
    if (size == 0) return nullptr;
    if (anchored_ == anchor_capacity_) {
        size_t capacity = anchor_capacity_ ? 2 * anchor_capacity_ : 16;
        auto** bigger = static_cast<void**>(gc_alloc_uncollectable(capacity * sizeof(void*), __FILE__, __LINE__));
        if (!bigger) return nullptr;
        // The entries are copied before the old anchor is released, so every earlier block stays
        // reachable throughout.
        if (anchored_) std::memcpy(bigger, anchor_, anchored_ * sizeof(void*));
        if (anchor_) gc_release(anchor_, __FILE__, __LINE__);
        anchor_ = bigger;
        anchor_capacity_ = capacity;
    }
    void* block = gc_alloc(size, __FILE__, __LINE__);  // zeroed
    if (!block) return nullptr;
    anchor_[anchored_++] = block;
    assert(anchored_ <= anchor_capacity_);
    return block;
}

bone* Motion::make_bone() { return static_cast<bone*>(new_block(sizeof(bone))); }

bone* Motion::add_bone(std::u16string_view bone_name, std::u16string_view parent_name) {
    // With the room reserved first, the push_back below cannot fail for lack of memory once the
    // record exists.
    bones.reserve(bones.size() + 1);
    bone* b = make_bone();
    if (!b) return nullptr;
    b->name = string_from_wstring(std::u16string(bone_name));
    b->parent_name = string_from_wstring(std::u16string(parent_name));
    bones.push_back(b);
    return b;
}

void* Motion::copy_array(const void* bytes, size_t size) {
    void* array = new_block(size);
    if (array) std::memcpy(array, bytes, size);
    return array;
}

// Arrays the bone had before are not freed here: they stay listed in the anchor until the motion
// is destroyed.
bool Motion::set_tracks(bone* b, const std::vector<vec3_track>& positions, const std::vector<quat_track>& rotations,
                        const std::vector<vec3_track>* scales) {
    auto* position_keys = static_cast<vec3_track*>(copy_array(positions.data(), positions.size() * sizeof(vec3_track)));
    auto* rotation_keys = static_cast<quat_track*>(copy_array(rotations.data(), rotations.size() * sizeof(quat_track)));
    // An empty list also gives a null copy, so null means failure only when there were keys to
    // copy. Nothing has been written to the bone yet at this point.
    if ((!positions.empty() && !position_keys) || (!rotations.empty() && !rotation_keys)) return false;
    b->position_track_count = static_cast<int32_t>(positions.size());
    b->position_track = position_keys;
    b->rotation_track_count = static_cast<int32_t>(rotations.size());
    b->rotation_track = rotation_keys;
    if (scales) {
        auto* scale_keys = static_cast<vec3_track*>(copy_array(scales->data(), scales->size() * sizeof(vec3_track)));
        // On this failure the bone already has its new position and rotation tracks, while its
        // scale track is unchanged.
        if (!scales->empty() && !scale_keys) return false;
        b->scale_track_count = static_cast<int32_t>(scales->size());
        b->scale_track = scale_keys;
    }
    return true;
}

vec2* Motion::make_curve_points(size_t segment_count) {
    // Keeps the byte count from wrapping around, which would give a block too small for the points
    // asked for.
    if (segment_count > SIZE_MAX / (4 * sizeof(vec2))) return nullptr;
    return static_cast<vec2*>(new_block(segment_count * 4 * sizeof(vec2)));
}

bone* Motion::find_bone(std::u16string_view bone_name) const {
    // A filled map alone decides the answer: a bone added after link_bones is not found by name
    // until link_bones runs again.
    if (!bone_map.empty()) {
        auto found = bone_map.find(bone_name);
        return found == bone_map.end() ? nullptr : found->second;
    }
    for (bone* b : bones)
        if (bone_name_of(b) == bone_name) return b;
    return nullptr;
}

void Motion::link_bones() {
    bone_map.clear();
    for (bone* b : bones) bone_map.emplace(std::u16string(bone_name_of(b)), b);  // the first of a name stays

    root = nullptr;
    // A separate pass, because the next loop also writes to the links of bones before and after
    // the current one; clearing there would wipe links just made.
    for (bone* b : bones) b->sibling = b->parent = b->children = nullptr;

    for (bone* b : bones) {
        std::u16string_view parent_name = parent_name_of(b);
        if (parent_name.empty()) {
            if (!root) {
                root = b;
            } else {
                // Roots A, B, C in list order end up chained A, C, B.
                b->sibling = root->sibling;
                root->sibling = b;
            }
            continue;
        }
        auto found = bone_map.find(parent_name);
        if (found == bone_map.end()) {
            log_wprintf(LOG_WARN, u"Bone '%ls' not found in motion.", std::u16string(parent_name).c_str());
            // The bone is not made a root, so a walk from root reaches neither it nor its
            // descendants.
            continue;
        }
        bone* parent = found->second;
        b->sibling = parent->children;
        parent->children = b;
        b->parent = parent;
    }

    for (bone* b : bones) {
        bool is_root = parent_name_of(b).empty();
        // A bone with an unknown parent but children of its own is linked to them, so it gets only
        // the earlier warning.
        if (!is_root && !b->sibling && !b->parent && !b->children)
            log_wprintf(LOG_WARN, u"Bone '%ls' not included in motion.", std::u16string(bone_name_of(b)).c_str());
    }
    assert(!root || parent_name_of(root).empty());
}
