// Posing a motion: rest matrices, matrices at a time, and the blend of two motions' poses.
//
// Every operation walks the linked hierarchy from the roots with an explicit stack, a parent before
// its children, so a deep skeleton cannot exhaust the thread's stack; bones that link_bones left out
// (unknown parent, cycles of parent names) are never reached.
#include <cmath>
#include <vector>

#include "support/animation/animation.h"
#include "support/geometry/matrix.h"
#include "support/geometry/quat.h"
#include "support/motions/motion.h"

namespace {

// M(q, p): the rotation matrix of q with the translation p.
mat4 rotation_translation(const quat& q, const vec3& p) {
    mat4 m;
    quat_to_mat4(&q, &m);
    m.m[12] = p.x;
    m.m[13] = p.y;
    m.m[14] = p.z;
    return m;
}

// left × right for row vectors (left applied first).
mat4 product(mat4 left, mat4 right) {
    mat4 out;
    mat4_product(&right, &out, &left);
    return out;
}

// a ⊗ b, the Hamilton product with a on the left.
quat hamilton(const quat& a, const quat& b) {
    quat out;
    quat_multiply(&b, &out, &a);
    return out;
}

vec3 sum(const vec3& a, const vec3& b) { return vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

bool poses_bones(int32_t kind) {
    return kind == Motion::kKindSkeletonLayout0 || kind == Motion::kKindSkeletonLayout1 || kind == Motion::kKindOffsets;
}

// The bone's local matrix at t for the motion kind (one of those poses_bones accepts). at_rest asks for
// the rest matrix instead, sampled at 0 without looping.
mat4 local_matrix(int32_t kind, const bone* b, float t, bool loop, bool at_rest) {
    if (at_rest) {
        t = 0;
        loop = false;
    }
    vec3 p = bone_position_at(b, t, loop);
    quat r = bone_rotation_at(b, t, loop);
    switch (kind) {
    case Motion::kKindSkeletonLayout0: {
        mat4 rest = b->parent ? rotation_translation(b->rotation, b->position) : b->base_matrix;
        if (at_rest) return rotation_translation(b->rotation, b->position);
        return product(rotation_translation(r, p), rest);
    }
    case Motion::kKindSkeletonLayout1:
        return rotation_translation(r, p);
    default:
        return rotation_translation(hamilton(b->rotation, r), sum(b->position, p));
    }
}

// Calls visit (bone) for every bone reachable from the root chain, each after its parent.
template <typename Visit>
void walk_hierarchy(bone* root, Visit visit) {
    std::vector<bone*> pending;
    for (bone* b = root; b; b = b->sibling) pending.push_back(b);
    while (!pending.empty()) {
        bone* b = pending.back();
        pending.pop_back();
        visit(b);
        for (bone* child = b->children; child; child = child->sibling) pending.push_back(child);
    }
}

}  // namespace

void Motion::compute_base_matrices() {
    if (!poses_bones(kind)) return;
    walk_hierarchy(root, [this](bone* b) {
        mat4 local = local_matrix(kind, b, 0, false, true);
        b->base_matrix = b->parent ? product(local, b->parent->base_matrix) : local;
    });
}

void Motion::pose_at_time(float t, bool loop) {
    time = t;
    if (!poses_bones(kind)) return;
    walk_hierarchy(root, [this, t, loop](bone* b) {
        mat4 local = local_matrix(kind, b, t, loop, false);
        b->matrix = b->parent ? product(local, b->parent->matrix) : local;
    });
}

void Motion::blend_with(const Motion& other, float a, float b) {
    if (kind != kKindOffsets) return;
    float w = b / (a + b);
    if (!std::isfinite(w)) w = 0;
    walk_hierarchy(root, [this, &other, w](bone* bone_) {
        vec3 position = sum(bone_->position, bone_position_at(bone_, time, false));
        quat rotation = hamilton(bone_->rotation, bone_rotation_at(bone_, time, false));
        if (const ::bone* match = other.find_bone(bone_name_of(bone_))) {
            vec3 position2 = sum(match->position, bone_position_at(match, other.time, false));
            quat rotation2 = hamilton(match->rotation, bone_rotation_at(match, other.time, false));
            position = vec3{position.x + (position2.x - position.x) * w, position.y + (position2.y - position.y) * w,
                            position.z + (position2.z - position.z) * w};
            quat_slerp(&rotation, &rotation, &rotation2, w);
        }
        mat4 local = rotation_translation(rotation, position);
        bone_->matrix = bone_->parent ? product(local, bone_->parent->matrix) : local;
    });
}
