// Skinning: bone matrices from two motions and weighted vertices moved by them.
//
// Matrices are row-major with points as row vectors (translation in m[12..14]); a product "A then B"
// transforms a point by A first.
#include <cstring>

#include "support/geometry/matrix.h"
#include "support/models/model.h"
#include "support/models/pose_motion.h"
#include "support/values/string_utils.h"

namespace {

mat4 identity() {
    mat4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.identity = 1;
    return m;
}

// The inverse of a rigid transform: the transposed rotation, and the negated translation moved by it.
mat4 rigid_inverse(const mat4& a) {
    mat4 out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[4 * i + j] = a.m[4 * j + i];
    for (int j = 0; j < 3; ++j) {
        float sum = 0;
        for (int k = 0; k < 3; ++k) sum += a.m[12 + k] * out.m[4 * k + j];
        out.m[12 + j] = -sum;
    }
    out.m[15] = 1.0f;
    return out;
}

// first, then second.
mat4 then(const mat4& first, const mat4& second) {
    mat4 a = second, b = first, out{};
    mat4_product(&a, &out, &b);
    return out;
}

vec3 transform_point(const vec3& p, const mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

vec3 transform_direction(const vec3& d, const mat4& m) {
    return {d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8], d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9],
            d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]};
}

vec3 add_scaled(const vec3& sum, const vec3& v, float w) { return {sum.x + v.x * w, sum.y + v.y * w, sum.z + v.z * w}; }

// The current motion's bone for a bind bone: the bone of the same name, else the first ancestor whose
// parent name the current motion knows.
const bone* current_bone_for(const PoseMotion& current, const std::u16string& name, const bone* bind_bone) {
    if (const bone* found = current.find_bone(name)) return found;
    for (const bone* ancestor = bind_bone->parent; ancestor; ancestor = ancestor->parent) {
        if (!ancestor->parent_name) continue;
        if (const bone* found = current.find_bone(string_to_wstring(ancestor->parent_name))) return found;
    }
    return nullptr;
}

// Moves one vertex of source by its weight list into target (uv and colour copied).
void skin_vertex(const vertex& v, const bone_weight* weights, const std::vector<mat4>& matrices, bool tangents,
                 bool binormals, vertex& out) {
    int usable = 0;
    for (const bone_weight* w = weights; w; w = w->next) usable += w->index < matrices.size() ? 1 : 0;
    if (usable == 0) {
        out = v;
        return;
    }
    out.uv = v.uv;
    out.color = v.color;
    if (usable == 1 && !weights->next) {
        const mat4& m = matrices[weights->index];
        out.position = transform_point(v.position, m);
        out.normal = transform_direction(v.normal, m);
        if (tangents) out.tangent = transform_direction(v.tangent, m);
        if (binormals) out.binormal = transform_direction(v.binormal, m);
        return;
    }
    vec3 position{0, 0, 0}, normal{0, 0, 0}, tangent{0, 0, 0}, binormal{0, 0, 0};
    float total = 0;
    for (const bone_weight* w = weights; w; w = w->next) {
        if (w->index >= matrices.size()) continue;
        const mat4& m = matrices[w->index];
        position = add_scaled(position, transform_point(v.position, m), w->weight);
        normal = add_scaled(normal, transform_direction(v.normal, m), w->weight);
        tangent = add_scaled(tangent, transform_direction(v.tangent, m), w->weight);
        binormal = add_scaled(binormal, transform_direction(v.binormal, m), w->weight);
        total += w->weight;
    }
    // Weights that cancel out leave no average position: the vertex keeps its rest position.
    out.position = total != 0.0f ? vec3{position.x / total, position.y / total, position.z / total} : v.position;
    out.normal = normal;
    if (tangents) out.tangent = tangent;
    if (binormals) out.binormal = binormal;
}

}  // namespace

int32_t Model::apply_pose(const Model& source, const PoseMotion* bind, const PoseMotion* current, const mat4& base,
                          bool need_tangents, bool need_binormals) {
    if (mesh_components.size() != source.mesh_components.size()) return -1;
    bone_matrices.clear();
    if (bind && current) {
        for (const std::u16string& name : source.bone_names) {
            const bone* b = bind->find_bone(name);
            const bone* c = b ? current_bone_for(*current, name, b) : nullptr;
            if (!c) {
                bone_matrices.push_back(identity());
                continue;
            }
            bone_matrices.push_back(then(then(rigid_inverse(b->base_matrix), base), c->matrix));
        }
    }
    const bool skinning = current && current->has_root() && current->kind() != 0 && current->kind() != 1;
    for (size_t k = 0; k < mesh_components.size(); ++k) {
        mesh_component& target = *mesh_components[k];
        const mesh_component& from = *source.mesh_components[k];
        if (target.vertex_count != from.vertex_count) return -1;
        if (!target.vertices || !from.vertices || &target == &from) continue;
        for (int32_t v = 0; v < from.vertex_count; ++v) {
            const bone_weight* weights = from.bone_weights ? from.bone_weights[v] : nullptr;
            if (skinning && weights)
                skin_vertex(from.vertices[v], weights, bone_matrices, need_tangents, need_binormals, target.vertices[v]);
            else
                target.vertices[v] = from.vertices[v];
        }
    }
    return 0;
}
