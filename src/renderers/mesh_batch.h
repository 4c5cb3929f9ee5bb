// MeshBatch: a run of small unlit meshes that differ in nothing a renderer sets but their world
// matrix (the covers of a grid, the tiles of a list), gathered into one list of vertices and indices
// with each mesh's world already applied to its positions, so that a device renderer draws the run
// as one mesh under an identity world.
//
// Invariants:
// - Every gathered mesh was accepted and matched the first one's projection, view, tint, blend mode
//   and material state (same_material_state); the combined component carries the first's material.
// - The combined lists never pass 65,536 vertices (16-bit indices).
// - The batch copies what it gathers: the meshes may change or go once added.
#pragma once

#include <cstdint>
#include <vector>

#include "renderers/mesh_records.h"
#include "renderers/renderer.h"

class MeshBatch {
public:
    // Larger meshes are worth their own draw call.
    static constexpr int32_t kMaxMeshVertices = 64;

    MeshBatch();

    // Whether the component can be gathered at all: an indexed triangle list of at most
    // kMaxMeshVertices vertices in client memory, unskinned, unlit, without effect and with at most
    // a plain texture on layer 0 (normals, texture generation and shaders would see the changed
    // world).
    static bool accepts(const mesh_component& component);
    // Whether the accepted component can join the meshes gathered so far (always, when empty).
    bool matches(const RenderMatrix& projection, const RenderMatrix& view, uint32_t tint, int32_t blend_mode,
                 const mesh_component& component) const;
    // Gathers the accepted, matching component with its world applied.
    void add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world, uint32_t tint,
             int32_t blend_mode, const mesh_component& component);

    bool empty() const { return meshes_ == 0; }
    int32_t mesh_count() const { return meshes_; }
    // The gathered meshes as one component borrowing the batch's lists, with the first's material.
    mesh_component& combined();
    const RenderMatrix& projection() const { return projection_; }
    const RenderMatrix& view() const { return view_; }
    uint32_t tint() const { return tint_; }
    int32_t blend_mode() const { return blend_mode_; }
    // Empty again (the lists keep their capacity).
    void clear();

private:
    int32_t meshes_ = 0;
    RenderMatrix projection_{}, view_{};
    uint32_t tint_ = 0;
    int32_t blend_mode_ = 0;
    mesh_component combined_{};
    std::vector<vertex> vertices_;
    std::vector<uint16_t> indices_;
};
