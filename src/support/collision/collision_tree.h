// The collision kit: a bounding-box tree over a triangle mesh for ray queries.
//
// The mesh is described, not copied: packed triples of 16-bit vertex indices and vertex records at
// a stride, each record starting with its position (three float32). The tree has one triangle per
// leaf; refit() recomputes every box from the positions the vertex records hold now, so a mesh whose
// vertices move (a posed model) is queried where it is, as long as its triangles stay the same.
//
// Invariants: nodes are stored parents before children (a child's index is above its parent's), so
// a reverse sweep visits children first; every leaf names one triangle whose three indices are below
// the vertex count; every box contains the boxes or the triangle below it (after build or refit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/geometry/vector_types.h"

// Where a mesh's triangles and vertices are. The arrays stay their owner's.
struct CollisionMesh {
    const uint16_t* indices = nullptr;  // 3 × triangle_count entries
    int32_t triangle_count = 0;
    const void* vertices = nullptr;     // vertex_count records of `stride` bytes, position first
    int32_t vertex_count = 0;
    size_t stride = 0;
};

class CollisionTree {
public:
    // Builds the tree over the mesh's triangles (a triangle naming a vertex outside the mesh is left
    // out). False, with an empty tree, when the mesh has no usable triangle.
    bool build(const CollisionMesh& mesh);
    // Recomputes every box from the current vertex positions of the mesh given to build.
    void refit();
    // The nearest distance t >= 0 along the ray origin + t × direction at which it meets a triangle
    // (either face), if below *distance on entry (pass infinity for any); false when none is nearer.
    bool ray_nearest(const vec3& origin, const vec3& direction, float* distance) const;

    // The mesh the tree was built over.
    const CollisionMesh& mesh() const { return mesh_; }
    // Number of leaves (triangles in the tree).
    size_t leaf_count() const { return leaves_; }

private:
    struct Node {
        vec3 low, high;
        int32_t left = -1;      // child indices; -1 for a leaf
        int32_t right = -1;
        int32_t triangle = -1;  // the leaf's triangle, -1 for an inner node
    };

    vec3 position(int32_t vertex_index) const;
    void triangle_box(int32_t triangle, vec3* low, vec3* high) const;
    int32_t build_range(std::vector<int32_t>& triangles, std::vector<vec3>& centres, size_t first, size_t last);

    CollisionMesh mesh_;
    std::vector<Node> nodes_;
    size_t leaves_ = 0;
};

// Ray against one triangle, both faces (Möller-Trumbore); the distance along the ray when the ray
// meets it at t >= 0.
bool collision_ray_triangle(const vec3& origin, const vec3& direction, const vec3& a, const vec3& b, const vec3& c,
                            float* t);
