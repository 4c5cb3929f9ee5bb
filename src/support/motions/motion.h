// Motion: a skeletal animation, a list of named bones with rest poses and key tracks or Bezier curves,
// posed at a time into one matrix per bone, alone or blended with a second motion.
//
// Matrices use row vectors (p × M, translation in elements 12 to 14); a child's matrix is its local
// matrix times its parent's. How tracks combine with the rest pose depends on the kind:
//   kind 2: local at t = M(r(t), p(t)) × M(R, P), at rest M(R, P)
//   kind 3: local at t = M(r(t), p(t)),           at rest M(r(0), p(0))
//   kind 5: local at t = M(R ⊗ r(t), P + p(t)),   at rest M(R ⊗ r(0), P + p(0))
// with R, P the bone's rest rotation and position, r(t), p(t) its sampled rotation and position and
// M(q, p) the rotation matrix of q with translation p. Every other kind (0, 4, 6) changes no matrix.
//
// Invariants:
// - Every bone record and key or curve array the motion hands out (add_bone, make_bone, set_tracks,
//   make_curve_points) is a zeroed, scanned collector block listed in the motion's anchor, a block
//   the collector never reclaims; so they, and the name strings the records hold, live at least as
//   long as the motion. Destroying the motion releases only the anchor: the collector then reclaims
//   each record or array once nothing (a script's reference to a bone, say) points to it any more.
// - Every bone in `bones` is one the motion made. root, sibling, parent and children link bones of
//   this motion only; they are rebuilt from the names by link_bones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/geometry/vector_types.h"

class Motion {
public:
    static constexpr int32_t kKindUnknown = 0;
    static constexpr int32_t kKindSkeletonLayout0 = 2;  // tracks on top of the rest matrix
    static constexpr int32_t kKindSkeletonLayout1 = 3;  // tracks alone
    static constexpr int32_t kKindNoBones = 4;
    static constexpr int32_t kKindOffsets = 5;          // tracks as offsets of the rest pose
    static constexpr int32_t kKindMixed = 6;            // filled by the animation mixer

    // Kind 0, no bones, time and length 0.
    Motion();
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    std::u16string name;  // the path it was loaded from
    int32_t kind = kKindUnknown;
    bone* root = nullptr;  // first root; further roots follow through their sibling links
    std::vector<bone*> bones;  // every bone, in file order
    // By name, filled by link_bones; looked up without building a text (std::less<>).
    std::map<std::u16string, bone*, std::less<>> bone_map;
    float time = 0;    // of the last pose
    float length = 0;  // highest key frame or curve end of any bone

    // A new zeroed bone record of the motion with the two names (empty: none), appended to the bone
    // list. Null when memory runs out.
    bone* add_bone(std::u16string_view bone_name, std::u16string_view parent_name);
    // A new zeroed bone record of the motion, not listed. Null when memory runs out.
    bone* make_bone();
    // A zeroed array of the motion for the four points of each of count curve segments. Null when
    // count is 0 or memory runs out.
    vec2* make_curve_points(size_t segment_count);
    // Gives the bone copies of the keys, made by the motion, as its position and rotation tracks (and
    // its scale track when scales is not null) with their counts; an empty list gives no track. False
    // when memory runs out.
    bool set_tracks(bone* b, const std::vector<vec3_track>& positions, const std::vector<quat_track>& rotations,
                    const std::vector<vec3_track>* scales);
    // Number of records and arrays the motion has made (those its anchor holds).
    size_t owned_blocks() const { return anchored_; }

    // The bone of that name or null: from the bone map when it is not empty, else the first listed
    // bone whose name equals the given one exactly.
    bone* find_bone(std::u16string_view bone_name) const;

    // Rebuilds the bone map (the first of two bones sharing a name wins) and the links from the parent
    // names: roots chain after the first root (later ones right after it, so they end up in reverse
    // order), children go in front of their parent's children (reverse order too). Logs WARN
    // "Bone '%ls' not found in motion." for an unknown parent name and "Bone '%ls' not included in
    // motion." for each bone that ends up linked to nothing.
    void link_bones();
    // Each linked bone's base_matrix: its local matrix at rest, times its parent's base_matrix.
    void compute_base_matrices();
    // Stores t as the motion's time and each linked bone's matrix: its local matrix at t (sampled with
    // the loop flag) times its parent's matrix.
    void pose_at_time(float t, bool loop);
    // For a kind 5 motion only: each linked bone's matrix from its pose at this motion's time moved
    // towards the pose of the bone of the same name in other at other's time by w = b / (a + b)
    // (position linearly, rotation by quat_slerp); a bone other lacks keeps this motion's pose. A
    // weight that is not a finite number (a + b = 0) counts as 0.
    void blend_with(const Motion& other, float a, float b);

private:
    // A new zeroed collector block listed in the anchor; null for 0 bytes or when memory runs out.
    void* new_block(size_t size);
    // new_block holding a copy of the bytes.
    void* copy_array(const void* bytes, size_t size);

    void** anchor_ = nullptr;  // uncollectable: the blocks made so far
    size_t anchored_ = 0;
    size_t anchor_capacity_ = 0;
};

// The bone's name and parent name as views (empty for none).
std::u16string_view bone_name_of(const bone* b);
std::u16string_view parent_name_of(const bone* b);

// A reader's result: the motion, or none with the message that ended the read (null when it gave up
// with a log line of its own, or when the bytes were simply not of its format).
struct MotionReadResult {
    std::unique_ptr<Motion> motion;
    const char* error = nullptr;
};
