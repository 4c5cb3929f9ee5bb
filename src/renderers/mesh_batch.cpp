// The gathering of small meshes into one.
#include "renderers/mesh_batch.h"

#include <algorithm>

#include "renderers/null_renderer.h"
#include "support/geometry/matrix.h"
#include "support/geometry/visual_matrix.h"

namespace {

// Merges small meshes by copying their vertices and indices into shared lists, with positions
// already carried into world space. A mesh passes accepts, box_of and matches before add, which
// checks nothing itself. The first mesh fixes the state that later ones are compared with, and
// combined presents the lists as one component until clear starts a new run.
constexpr size_t kMaxVertices = 65536;
// primitive_type of a list of separate lines (two indices a line).
constexpr int32_t kPrimitiveLineList = 1;
// How far a smoothed line of the device's width reaches past its ends and sides, in world units
// (at least a pixel each at any display scale the runtime uses).
constexpr float kLineReach = 4;

bool plain_layer(const texture& layer) { return layer.TEXTURE_TYPE == 0; }

}  // namespace

bool flat_space(const RenderMatrix& projection, const RenderMatrix& view) {
    const mat4 c = mat4_then(view, projection);
    const float* e = c.m;
    // Row vectors: x' and y' read depth through e[8] and e[9], the divisor w' is e[3], e[7], e[11], e[15].
    if (e[8] != 0 || e[9] != 0 || e[3] != 0 || e[7] != 0 || e[11] != 0 || e[15] == 0) return false;
    // The determinant of the x and y part: zero would flatten the plane to a line or a point,
    // where meshes with separate boxes could still share pixels.
    return e[0] * e[5] - e[4] * e[1] != 0;
}

bool MeshBatch::accepts(const mesh_component& c) {
    const material& m = c.material;
    const int32_t per_primitive =
        c.primitive_type == kPrimitiveTriangleList ? 3 : c.primitive_type == kPrimitiveLineList ? 2 : 0;
    // Whole primitives are required because the lists are joined end to end: after a triangle list
    // of 7 indices, the next mesh's first two would complete the stray triangle and shift all that
    // follow.
    return per_primitive > 0 && c.vertices && c.indices && c.vertex_count > 0 && c.vertex_count <= kMaxMeshVertices &&
           c.index_count > 0 && c.index_count % per_primitive == 0 && !c.VBO &&
           !c.bone_weights && !m.effect && !m.lighting && m.render_mode == RENDER_MODE_NORMAL &&
           plain_layer(m.texture0) && !m.texture1.TEXTURE && !m.texture2.TEXTURE && !m.texture3.TEXTURE;
}

FlatBox MeshBatch::box_of(const RenderMatrix& world, const mesh_component& c) {
    vec3 low = c.vertices[0].position, high = low;
    for (int32_t i = 1; i < c.vertex_count; ++i) {
        const vec3& p = c.vertices[i].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    FlatBox box;
    // The bits of corner pick low or high per axis: 5 (binary 101) gives high x, low y, high z.
    // All eight are carried because a rotating world can make any of them the outermost, and can
    // turn depth into x or y.
    for (int corner = 0; corner < 8; ++corner) {
        vec3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        mat4_transform_point(&world, &p);
        if (corner == 0) {
            box = {p.x, p.y, p.x, p.y};
            continue;
        }
        box.min_x = std::min(box.min_x, p.x);
        box.min_y = std::min(box.min_y, p.y);
        box.max_x = std::max(box.max_x, p.x);
        box.max_y = std::max(box.max_y, p.y);
    }
    if (c.primitive_type == kPrimitiveLineList) {
        box.min_x -= kLineReach;
        box.min_y -= kLineReach;
        box.max_x += kLineReach;
        box.max_y += kLineReach;
    }
    return box;
}

bool MeshBatch::matches(const RenderMatrix& projection, const RenderMatrix& view, uint32_t tint, int32_t blend_mode,
                        const mesh_component& c) const {
    if (meshes_ == 0) return true;
    // Exactly 65536 vertices still fit, as the last index is then 65535; with 65300 gathered, a
    // mesh of 236 joins and one of 237 does not.
    if (vertices_.size() + static_cast<size_t>(c.vertex_count) > kMaxVertices) return false;
    return c.primitive_type == combined_.primitive_type && tint == tint_ && blend_mode == blend_mode_ &&
           same_space(projection, view) &&
           same_material_state(combined_.material, c.material);
}

bool MeshBatch::same_space(const RenderMatrix& projection, const RenderMatrix& view) const {
    return mat4_equals(&projection, &projection_) && mat4_equals(&view, &view_);
}

void MeshBatch::add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world, uint32_t tint,
                    int32_t blend_mode, const mesh_component& c, const FlatBox& box) {
    if (meshes_ == 0) {
        // This also copies the first mesh's pointers, which combined replaces before the component
        // is handed out.
        combined_ = c;
        projection_ = projection;
        view_ = view;
        tint_ = tint;
        blend_mode_ = blend_mode;
    }
    const size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), c.vertices, c.vertices + c.vertex_count);
    for (size_t i = first; i < vertices_.size(); ++i) mat4_transform_point(&world, &vertices_[i].position);
    const size_t first_index = indices_.size();
    indices_.resize(first_index + static_cast<size_t>(c.index_count));
    // Indices are rebased to where this mesh's vertices begin: with 4 vertices already gathered,
    // its index 2 becomes 6.
    for (int32_t i = 0; i < c.index_count; ++i)
        indices_[first_index + static_cast<size_t>(i)] = static_cast<uint16_t>(first + c.indices[i]);
    boxes_.push_back(box);
    ++meshes_;
}

bool MeshBatch::meets(const FlatBox& box) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const FlatBox& b) { return b.meets(box); });
}

mesh_component& MeshBatch::combined() {
    // The list pointers are set on every call because add may have reallocated the vectors; the
    // result therefore holds only until the next add or clear.
    combined_.vertices = vertices_.data();
    combined_.indices = indices_.data();
    combined_.vertex_count = static_cast<int32_t>(vertices_.size());
    combined_.index_count = static_cast<int32_t>(indices_.size());
    combined_.VBO = combined_.owner = combined_.vertex_buffer = combined_.index_buffer = nullptr;
    combined_.bone_weights = nullptr;
    return combined_;
}

void MeshBatch::clear() {
    // A zero count is enough to retire the old state, since matches then takes any mesh and add
    // records its state afresh.
    meshes_ = 0;
    vertices_.clear();
    indices_.clear();
    boxes_.clear();
}
