// Flat and smooth normals with a tangent frame per vertex.
//
// The tangent points along increasing u and the binormal along increasing v; after orthogonalising,
// tangent, normal and binormal are unit length and pairwise perpendicular unless the input was zero.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/models/model.h"
#include "support/models/vec3_math.h"

namespace {

struct TangentFrame {
    vec3 tangent;
    vec3 binormal;
};

// The unnormalised tangent and binormal of one triangle from its positions and texture coordinates.
TangentFrame triangle_tangents(const vertex& a, const vertex& b, const vertex& c) {
    vec3 e1 = v3_sub(b.position, a.position);
    vec3 e2 = v3_sub(c.position, a.position);
    float du1 = b.uv.x - a.uv.x, du2 = c.uv.x - a.uv.x;
    float dv1 = b.uv.y - a.uv.y, dv2 = c.uv.y - a.uv.y;
    float det = dv2 * du1 - du2 * dv1;
    float r = std::fabs(det) <= 0.0001f ? 1.0f : 1.0f / det;
    return {v3_scale(v3_sub(v3_scale(e1, dv2), v3_scale(e2, dv1)), r),
            v3_scale(v3_sub(v3_scale(e2, du1), v3_scale(e1, du2)), r)};
}

// The face normal of a triangle, unit length unless the triangle has no area.
vec3 triangle_normal(const vertex& a, const vertex& b, const vertex& c) {
    return v3_normalized(v3_cross(v3_sub(a.position, b.position), v3_sub(b.position, c.position)));
}

// Makes tangent and binormal perpendicular to the normal (which stays) and to each other, choosing a
// frame around the normal when they collapse.
void orthogonalise(vec3& t, const vec3& n, vec3& b) {
    vec3 t1 = v3_sub(t, v3_scale(n, v3_dot(n, t)));
    vec3 b1 = v3_sub(v3_sub(b, v3_scale(n, v3_dot(n, b))), v3_scale(t1, v3_dot(b, t1)));
    t = v3_normalized(t1);
    b = v3_normalized(b1);
    float tl = v3_length(t), bl = v3_length(b);
    if (tl <= 0.001f || bl <= 0.001f) {
        if (tl > 0.5f) {
            b = v3_cross(n, t);
        } else if (bl > 0.5f) {
            t = v3_cross(b, n);
        } else {
            vec3 axis = n.y > n.x ? vec3{1.0f, 0.0f, 0.0f} : vec3{0.0f, 1.0f, 0.0f};
            t = v3_cross(n, axis);
            b = v3_cross(n, t);
        }
    } else if (v3_dot(t, b) > 0.999f) {
        b = v3_cross(n, t);
    }
}

// The three vertex numbers of triangle t, from the index array or consecutive without one; false when
// one is not below the vertex count.
bool triangle_corners(const mesh_component& c, int32_t t, uint32_t corner[3]) {
    for (int k = 0; k < 3; ++k) {
        corner[k] = c.indices ? c.indices[3 * t + k] : static_cast<uint32_t>(3 * t + k);
        if (corner[k] >= static_cast<uint32_t>(c.vertex_count)) return false;
    }
    return true;
}

// A real32 order that puts NaN after every number, so sorting stays well defined.
bool coordinate_less(float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

bool position_less(const vec3& a, const vec3& b) {
    if (a.x != b.x) return coordinate_less(a.x, b.x);
    if (a.y != b.y) return coordinate_less(a.y, b.y);
    return coordinate_less(a.z, b.z);
}

bool same_position(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Group number per vertex: vertices with exactly equal positions share a group.
std::vector<uint32_t> position_groups(const mesh_component& c, uint32_t* group_count) {
    std::vector<uint32_t> order(c.vertex_count);
    for (int32_t i = 0; i < c.vertex_count; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&c](uint32_t a, uint32_t b) {
        return position_less(c.vertices[a].position, c.vertices[b].position);
    });
    std::vector<uint32_t> group(c.vertex_count, 0);
    uint32_t current = 0;
    uint32_t first = order.empty() ? 0 : order[0];
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && !same_position(c.vertices[order[k]].position, c.vertices[first].position)) {
            ++current;
            first = order[k];
        }
        group[order[k]] = current;
    }
    *group_count = order.empty() ? 0 : current + 1;
    return group;
}

}  // namespace

void Model::calc_face_normals() {
    for (auto& component : mesh_components) {
        mesh_component& c = *component;
        if (!c.vertices) continue;
        int32_t triangles = c.index_count / 3;
        for (int32_t t = 0; t < triangles; ++t) {
            uint32_t i[3];
            if (!triangle_corners(c, t, i)) continue;
            vertex& a = c.vertices[i[0]];
            vertex& b = c.vertices[i[1]];
            vertex& d = c.vertices[i[2]];
            vec3 n = triangle_normal(a, b, d);
            TangentFrame frame = triangle_tangents(a, b, d);
            vec3 tangent = v3_normalized(frame.tangent);
            vec3 binormal = v3_normalized(frame.binormal);
            orthogonalise(tangent, n, binormal);
            for (vertex* v : {&a, &b, &d}) {
                v->normal = n;
                v->tangent = tangent;
                v->binormal = binormal;
            }
        }
    }
}

void Model::calc_smooth_normals() {
    for (auto& component : mesh_components) {
        mesh_component& c = *component;
        if (!c.vertices || c.vertex_count <= 0) continue;
        uint32_t group_count = 0;
        std::vector<uint32_t> group = position_groups(c, &group_count);
        std::vector<vec3> normals(group_count, vec3{0, 0, 0});
        std::vector<vec3> tangents(group_count, vec3{0, 0, 0});
        std::vector<vec3> binormals(group_count, vec3{0, 0, 0});
        int32_t triangles = c.indices ? c.index_count / 3 : 0;
        for (int32_t t = 0; t < triangles; ++t) {
            uint32_t i[3];
            if (!triangle_corners(c, t, i)) continue;
            const vertex& a = c.vertices[i[0]];
            const vertex& b = c.vertices[i[1]];
            const vertex& d = c.vertices[i[2]];
            vec3 n = triangle_normal(a, b, d);
            TangentFrame frame = triangle_tangents(a, b, d);
            for (uint32_t corner : i) {
                uint32_t g = group[corner];
                normals[g] = v3_add(normals[g], n);
                tangents[g] = v3_add(tangents[g], frame.tangent);
                binormals[g] = v3_add(binormals[g], frame.binormal);
            }
        }
        for (uint32_t g = 0; g < group_count; ++g) {
            normals[g] = v3_normalized(normals[g]);
            tangents[g] = v3_normalized(tangents[g]);
            binormals[g] = v3_normalized(binormals[g]);
            orthogonalise(tangents[g], normals[g], binormals[g]);
        }
        for (int32_t v = 0; v < c.vertex_count; ++v) {
            c.vertices[v].normal = normals[group[v]];
            c.vertices[v].tangent = tangents[group[v]];
            c.vertices[v].binormal = binormals[group[v]];
        }
    }
}
