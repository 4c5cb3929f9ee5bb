// The gathering of small meshes into one.
#include "renderers/mesh_batch.h"

#include "renderers/null_renderer.h"
#include "support/geometry/matrix.h"
#include "support/geometry/visual_matrix.h"

namespace {

constexpr size_t kMaxVertices = 65536;

bool plain_layer(const texture& layer) { return layer.TEXTURE_TYPE == 0; }

}  // namespace

MeshBatch::MeshBatch() {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

bool MeshBatch::accepts(const mesh_component& c) {
    const material& m = c.material;
    return c.primitive_type == kPrimitiveTriangleList && c.vertices && c.indices && c.vertex_count > 0 &&
           c.vertex_count <= kMaxMeshVertices && c.index_count > 0 && c.index_count % 3 == 0 && !c.VBO &&
           !c.bone_weights && !m.effect && !m.lighting && plain_layer(m.texture0) && !m.texture1.TEXTURE &&
           !m.texture2.TEXTURE && !m.texture3.TEXTURE;
}

bool MeshBatch::matches(const RenderMatrix& projection, const RenderMatrix& view, uint32_t tint, int32_t blend_mode,
                        const mesh_component& c) const {
    if (meshes_ == 0) return true;
    if (vertices_.size() + static_cast<size_t>(c.vertex_count) > kMaxVertices) return false;
    return tint == tint_ && blend_mode == blend_mode_ && mat4_equals(&projection, &projection_) &&
           mat4_equals(&view, &view_) && same_material_state(combined_.material, c.material);
}

void MeshBatch::add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world, uint32_t tint,
                    int32_t blend_mode, const mesh_component& c) {
    if (meshes_ == 0) {
        combined_ = c;
        projection_ = projection;
        view_ = view;
        tint_ = tint;
        blend_mode_ = blend_mode;
    }
    const auto first = static_cast<uint16_t>(vertices_.size());
    for (int32_t i = 0; i < c.vertex_count; ++i) {
        vertex v = c.vertices[i];
        mat4_transform_point(&world, &v.position);
        vertices_.push_back(v);
    }
    for (int32_t i = 0; i < c.index_count; ++i) indices_.push_back(static_cast<uint16_t>(first + c.indices[i]));
    ++meshes_;
}

mesh_component& MeshBatch::combined() {
    combined_.vertices = vertices_.data();
    combined_.indices = indices_.data();
    combined_.vertex_count = static_cast<int32_t>(vertices_.size());
    combined_.index_count = static_cast<int32_t>(indices_.size());
    combined_.VBO = combined_.owner = combined_.vertex_buffer = combined_.index_buffer = nullptr;
    combined_.bone_weights = nullptr;
    return combined_;
}

void MeshBatch::clear() {
    meshes_ = 0;
    vertices_.clear();
    indices_.clear();
}
