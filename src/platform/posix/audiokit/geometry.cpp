/*
 * Stores polygons in local coordinates and works out how much sound gets past them on a straight
 * path. add_polygon checks the input that the rest relies on: at least three vertices per polygon
 * and occlusions within 0 to 1. pass_through shifts the sound into local coordinates, tries each
 * polygon as a fan of triangles with crosses_triangle, and scales the caller's two factors for
 * each one crossed. No lock is taken here.
 */
#include "platform/posix/audiokit/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/posix/audiokit/system_core.h"
#include "platform/posix/audiokit/vector_math.h"

namespace audiokit {

Result Geometry::add_polygon(float direct_occlusion, float reverb_occlusion, bool double_sided, int vertex_count,
                             const Vector3* vertices, int* polygon_index) {
    if (!vertices || vertex_count < 3) return ERR_INVALID_PARAM;
    // Both limits are tested before anything changes, so a refused polygon leaves no trace. With
    // max_vertices_ at 10 and 8 in use, a triangle would make 11 and is refused.
    if (static_cast<int>(polygons_.size()) >= max_polygons_ || vertex_total_ + vertex_count > max_vertices_)
        return ERR_INVALID_PARAM;
    // Clamping keeps 1 - occlusion within 0 to 1, so a polygon can neither amplify sound nor flip
    // its sign. The vertices are copied, so the caller may free its array afterwards.
    polygons_.push_back(Polygon{std::clamp(direct_occlusion, 0.0f, 1.0f), std::clamp(reverb_occlusion, 0.0f, 1.0f),
                                double_sided, std::vector<Vector3>(vertices, vertices + vertex_count)});
    vertex_total_ += vertex_count;
    if (polygon_index) *polygon_index = static_cast<int>(polygons_.size()) - 1;
    return OK;
}

Result Geometry::get_num_polygons(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    *count = static_cast<int>(polygons_.size());
    return OK;
}

Result Geometry::get_polygon_num_vertices(int index, int* count) const {
    if (!count || index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    *count = static_cast<int>(polygons_[index].vertices.size());
    return OK;
}

// Gives the vertex as it was added, without position_ applied.
Result Geometry::get_polygon_vertex(int index, int vertex, Vector3* out) const {
    if (!out || index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    const std::vector<Vector3>& vertices = polygons_[index].vertices;
    if (vertex < 0 || vertex >= static_cast<int>(vertices.size())) return ERR_INVALID_PARAM;
    *out = vertices[vertex];
    return OK;
}

// Each output is optional here, unlike in the other getters, where a null output is an error.
Result Geometry::get_polygon_attributes(int index, float* direct_occlusion, float* reverb_occlusion,
                                        bool* double_sided) const {
    if (index < 0 || index >= static_cast<int>(polygons_.size())) return ERR_INVALID_PARAM;
    const Polygon& p = polygons_[index];
    if (direct_occlusion) *direct_occlusion = p.direct_occlusion;
    if (reverb_occlusion) *reverb_occlusion = p.reverb_occlusion;
    if (double_sided) *double_sided = p.double_sided;
    return OK;
}

Result Geometry::set_position(const Vector3* position) {
    if (!position) return ERR_INVALID_PARAM;
    position_ = *position;
    return OK;
}

Result Geometry::get_position(Vector3* position) const {
    if (!position) return ERR_INVALID_PARAM;
    *position = position_;
    return OK;
}

namespace {

// Whether the segment origin + t * direction, 0 < t < 1, passes through the triangle (a, b, c)
// (Moller-Trumbore). A segment that only touches the triangle's plane at an end does not cross.
bool crosses_triangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                      const Vector3& c) {
    // Example: a (0,0,0), b (1,0,0), c (0,1,0), origin (0.25,0.25,1), direction (0,0,-2) give
    // determinant 2, u and v 0.25 and t 0.5, so the segment crosses halfway along.
    constexpr float kEpsilon = 1e-7f;
    const Vector3 edge1 = minus(b, a), edge2 = minus(c, a);
    const Vector3 p = cross(direction, edge2);
    const float determinant = dot(edge1, p);
    // The absolute value lets hits from both faces count; pass_through sorts out single-sided
    // polygons beforehand.
    if (std::fabs(determinant) < kEpsilon) return false;  // parallel to the plane
    const float inverse = 1.0f / determinant;
    const Vector3 to_origin = minus(origin, a);
    const float u = dot(to_origin, p) * inverse;
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = cross(to_origin, edge1);
    const float v = dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = dot(edge2, q) * inverse;
    return t > 1e-5f && t < 1.0f - 1e-5f;
}

}  // namespace

// The factors are multiplied, not set, so the caller must give them starting values. From 1,
// crossing occlusions 0.5 and 0.2 leaves 0.5 * 0.8 = 0.4.
void Geometry::pass_through(const Vector3& sound, const Vector3& listener, float* direct_pass,
                            float* reverb_pass) const {
    // Moving the sound by -position_ replaces moving every vertex. The direction needs no such
    // shift, because the offset cancels out in a difference of two points.
    const Vector3 origin = minus(sound, position_);
    const Vector3 direction = minus(listener, sound);
    for (const Polygon& polygon : polygons_) {
        const std::vector<Vector3>& v = polygon.vertices;
        if (!polygon.double_sided && dot(direction, cross(minus(v[1], v[0]), minus(v[2], v[0]))) >= 0.0f) continue;
        // A polygon is taken as convex and planar: the fan of triangles from its first vertex covers it.
        bool crossed = false;
        // Four vertices give the triangles (0,1,2) and (0,2,3). Stopping at the first hit makes a
        // path through their shared edge count once.
        for (size_t i = 1; i + 1 < v.size() && !crossed; ++i)
            crossed = crosses_triangle(origin, direction, v[0], v[i], v[i + 1]);
        if (!crossed) continue;
        *direct_pass *= 1.0f - polygon.direct_occlusion;
        *reverb_pass *= 1.0f - polygon.reverb_occlusion;
    }
}

Result Geometry::release() {
    // When unlist fails, the object is not deleted.
    if (!core_->unlist(this)) return ERR_INVALID_HANDLE;
    delete this;
    return OK;
}

}  // namespace audiokit
