// Model: the runtime's in-memory 3D model, shared read-only between the visual objects that show it.
//
// A model is an ordered list of mesh components (each a vertex array, a 16-bit index array and its
// own material), the model's material table, the names of the bones its vertices are weighted to, the
// bone matrices of the current pose and the textures its loader made. Models come from files (BZ3 or
// anything Assimp imports), from the immediate-mode builder and from the primitive generators.
//
// Invariants:
// - Every component is owned by exactly one model and holds vertex_count vertices and index_count
//   indices, each index below vertex_count (indices are uint16, so at most 65,535 addressable
//   vertices); its bone_weights, when not null, has one list head per vertex.
// - Material records, textures and bone-weight tables are held by shared references: a clone shares
//   them with its source, so destroying either leaves the other valid.
// - Vertex colours are 0xFFFFFFFF unless a loader or the builder sets them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "renderers/mesh_records.h"
#include "support/geometry/vector_types.h"
#include "support/models/model_textures.h"
#include "support/models/tracked_array.h"

class PoseMotion;

// The weight lists of one component: one list head per vertex (null: the vertex follows no bone).
// The records the heads point into live in a pool that an unwelded copy of the table shares.
struct BoneWeightTable {
    std::vector<bone_weight*> heads;
    std::shared_ptr<std::vector<std::unique_ptr<bone_weight>>> records =
        std::make_shared<std::vector<std::unique_ptr<bone_weight>>>();

    // Pushes a weight at the front of vertex v's list.
    void push_front(size_t v, uint16_t index, float weight);
};

// A mesh component as a model owns it: the renderer's record, followed by the model's hold on the
// component's weight table (the record's bone_weights points into it). Destroying it destroys the
// record's arrays and device buffers.
struct ModelComponent : mesh_component {
    ModelComponent();
    ~ModelComponent();
    ModelComponent(const ModelComponent&) = delete;
    ModelComponent& operator=(const ModelComponent&) = delete;

    // Replaces the weight table (null: not skinned) and points bone_weights at its heads.
    void set_weights(std::shared_ptr<BoneWeightTable> table);
    const std::shared_ptr<BoneWeightTable>& weights() const { return weights_; }

private:
    std::shared_ptr<BoneWeightTable> weights_;
};

class Model {
public:
    // All lists empty, extent 0.
    Model();
    // clear(), then the lists go.
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Destroys every component, drops the model's hold on its materials and textures, empties the
    // bone names and matrices. The extent is left as it is.
    void clear();
    // extent := the size of the box around every vertex of every component; (0, 0, 0) without
    // vertices. Readers and generators call it once the components stand.
    void update_extent();
    // A new component of the primitive type holding the given vertices and indices (material
    // defaults), appended to the model; both lists are emptied. Null, with nothing appended and the
    // lists kept, when the arrays cannot be allocated or an index is not below the vertex count.
    mesh_component* add_mesh_component(std::vector<vertex>& vertices, std::vector<uint16_t>& indices,
                                       int32_t primitive_type);
    // The same, the component taking the arrays over instead of copying them (both left empty); on
    // failure the arrays are kept.
    mesh_component* adopt_mesh_component(TrackedArray<vertex>& vertices, TrackedArray<uint16_t>& indices,
                                         int32_t primitive_type);
    // A new model with copies of the components (own vertex and index arrays, the same weight
    // tables), the same extent, bone names and matrices, and the same material and texture records.
    std::unique_ptr<Model> clone() const;
    // Gives every index its own vertex: vertex j becomes a copy of the vertex index j named (with its
    // weight list head) and index j becomes j.
    void unweld_vertices();
    // Flat shading: every triangle's three vertices get the triangle's normal and tangent frame.
    void calc_face_normals();
    // Smooth shading: vertices at the same position share the sum of their triangles' normals and
    // tangent frames, normalised and orthogonalised.
    void calc_smooth_normals();

    // Skinning, called on a clone of source: rebuilds the bone matrices from the bind and current
    // motions (one per source bone name: the inverse of the bind bone's base matrix, then base, then
    // the current bone's matrix, falling back to ancestors and then the identity), and when current
    // has a pose (a root bone, kind 2 or above) moves every weighted vertex of source by its bones into
    // this model; without a pose the vertices are copies of source's. Tangents and binormals are moved
    // only when asked. 0, or -1 when component or vertex counts differ (components handled before the
    // mismatch stay handled). Weights naming a bone that has no matrix are ignored.
    int32_t apply_pose(const Model& source, const PoseMotion* bind, const PoseMotion* current, const mat4& base,
                       bool need_tangents, bool need_binormals);

    // Primitive generators: each clears the model, then (when the parameters are valid) adds its
    // triangle-list components; invalid parameters leave the model empty. Angles are radians.
    void build_box(float width, float height, float depth, int32_t nx, int32_t ny, int32_t nz);
    void build_frustum(float height, float top_radius, float bottom_radius, int32_t segments, bool side, bool top_cap,
                       bool bottom_cap);
    void build_cone(float height, float radius, int32_t segments, bool side, bool bottom_cap);
    void build_cylinder(float height, float radius, int32_t segments, bool side, bool top_cap, bool bottom_cap);
    void build_sphere(float rx, float ry, float rz, int32_t nx, int32_t ny);
    void build_torus(float tube_radius, float ring_radius, int32_t tube_segments, int32_t ring_segments);
    void build_gear(float inner_radius, float outer_radius, float width, float tooth_depth, int32_t teeth);

    // Number of components and the component at i (i below the count).
    size_t component_count() const { return mesh_components.size(); }
    mesh_component* component(size_t i) const { return mesh_components[i].get(); }

    vec3 extent{0.0f, 0.0f, 0.0f};  // size of the box of all vertices; set by the BZ3 reader
    std::vector<std::unique_ptr<ModelComponent>> mesh_components;
    std::vector<std::shared_ptr<material>> materials;
    std::vector<std::u16string> bone_names;
    std::vector<mat4> bone_matrices;
    std::vector<std::shared_ptr<ModelTexture>> textures;
};

// A new material record with the material defaults and an unnamed header of the current layer.
std::shared_ptr<material> model_new_material();
