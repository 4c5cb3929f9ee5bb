// MeshBatch: a run of small unlit meshes that differ in nothing a renderer sets but their world
// matrix (the covers of a grid, the tiles of a list, the captions on them), gathered into one list of
// vertices and indices with each mesh's world already applied to its positions, so that a device
// renderer draws the run as one mesh under an identity world.
//
// Invariants:
// - Every gathered mesh was accepted and matched the first one's kind of primitive, projection,
//   view, tint, blend mode and material state (same_material_state); the combined component carries
//   the first's material.
// - The combined lists never pass 65,536 vertices (16-bit indices).
// - The batch copies what it gathers: the meshes may change or go once added.
// - boxes() holds, for each gathered mesh in order, the box its drawn pixels lie in (FlatBox).
#pragma once

#include <cstdint>
#include <vector>

#include "renderers/mesh_records.h"
#include "renderers/renderer.h"

// A mesh's place in the plane of its world: the x and y bounds of its vertices carried by the world.
// Under a view and projection that map that plane onto the screen one to one (flat_space), meshes
// whose boxes do not meet share no pixel, so the order they are drawn in cannot be seen.
struct FlatBox {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;

    // Boxes that only touch do not meet: a pixel centre on the line between two filled shapes falls
    // to one side only (the rasteriser's edge rule), and lines carry their smoothed edge in the box.
    bool meets(const FlatBox& other) const {
        return min_x < other.max_x && other.min_x < max_x && min_y < other.max_y && other.min_y < max_y;
    }
};

// Whether view then projection sends the world's x and y to the screen by one invertible affine map
// that depth does not change (an orthographic 2D pass), so that FlatBox tells apart what is drawn.
bool flat_space(const RenderMatrix& projection, const RenderMatrix& view);

class MeshBatch {
public:
    // Larger meshes are worth their own draw call; a caption of a hundred glyphs still joins.
    static constexpr int32_t kMaxMeshVertices = 512;

    // Whether the component can be gathered at all: an indexed list of triangles or of lines (an
    // outline) of at most kMaxMeshVertices vertices in client memory, unskinned, unlit, filled,
    // without effect and with at most a plain texture on layer 0 (normals, texture generation and
    // shaders would see the changed world).
    static bool accepts(const mesh_component& component);
    // The accepted component's box under the world; a line's box takes in its smoothed edge.
    static FlatBox box_of(const RenderMatrix& world, const mesh_component& component);
    // Whether the accepted component can join the meshes gathered so far (always, when empty).
    bool matches(const RenderMatrix& projection, const RenderMatrix& view, uint32_t tint, int32_t blend_mode,
                 const mesh_component& component) const;
    // Whether the batch's meshes were drawn through this projection and view.
    bool same_space(const RenderMatrix& projection, const RenderMatrix& view) const;
    // Gathers the accepted, matching component with its world applied; box is its box_of.
    void add(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world, uint32_t tint,
             int32_t blend_mode, const mesh_component& component, const FlatBox& box);
    // Whether a gathered mesh's box meets the box.
    bool meets(const FlatBox& box) const;

    bool empty() const { return meshes_ == 0; }
    int32_t mesh_count() const { return meshes_; }
    // The gathered meshes as one component borrowing the batch's lists, with the first's material.
    mesh_component& combined();
    const RenderMatrix& projection() const { return projection_; }
    const RenderMatrix& view() const { return view_; }
    uint32_t tint() const { return tint_; }
    int32_t blend_mode() const { return blend_mode_; }
    const std::vector<FlatBox>& boxes() const { return boxes_; }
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
    std::vector<FlatBox> boxes_;
};
