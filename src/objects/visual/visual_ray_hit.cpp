// The 3D hit of a camera: rays from a window point into the scene, tested against the triangles
// of each visual object's mesh components.
//
// The ray is built in each object's local space (the inverse of its projection, view and world
// matrices), so vertex positions are tested as stored and distances are in local units.
#include <algorithm>
#include <cmath>
#include <utility>

#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "renderers/renderer.h"

namespace {

vec3 sub(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The window point (x, y, z) mapped back through the inverse clip matrix; false when w is 0.
bool unproject(const mat4& inverse, float x, float y, float z, float w_size, float h_size, vec3* out) {
    vec3 ndc{2 * x / w_size - 1, 2 * y / h_size - 1, 2 * z - 1};
    vec4 c = mat4_transform_vec4(inverse, ndc);
    if (c.w == 0) return false;
    *out = {c.x / c.w, c.y / c.w, c.z / c.w};
    return true;
}

// Möller-Trumbore, both faces; the distance along the ray when it meets the triangle ahead.
bool ray_triangle(const vec3& origin, const vec3& dir, const vec3& a, const vec3& b, const vec3& c, float* t) {
    const float eps = 1e-7f;
    vec3 e1 = sub(b, a), e2 = sub(c, a);
    vec3 p = vec3_cross(dir, e2);
    float det = vec3_dot(e1, p);
    if (std::fabs(det) < eps) return false;
    float inv = 1 / det;
    vec3 s = sub(origin, a);
    float u = vec3_dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    vec3 q = vec3_cross(s, e1);
    float v = vec3_dot(dir, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float d = vec3_dot(e2, q) * inv;
    if (d < 0) return false;
    *t = d;
    return true;
}

// The nearest face of the component the ray meets; false when it meets none.
bool ray_component(const mesh_component& c, const vec3& origin, const vec3& dir, float* nearest) {
    if (!c.vertices || c.vertex_count <= 0) return false;
    int32_t n = c.indices ? c.index_count : c.vertex_count;
    auto position = [&](int32_t i) -> const vec3* {
        int32_t v = c.indices ? c.indices[i] : i;
        return v >= 0 && v < c.vertex_count ? &c.vertices[v].position : nullptr;
    };
    bool hit = false;
    auto test = [&](int32_t i0, int32_t i1, int32_t i2) {
        const vec3 *a = position(i0), *b = position(i1), *d = position(i2);
        float t;
        if (a && b && d && ray_triangle(origin, dir, *a, *b, *d, &t) && (!hit || t < *nearest)) {
            *nearest = t;
            hit = true;
        }
    };
    switch (c.primitive_type) {
    case 3: for (int32_t i = 0; i + 2 < n; i += 3) test(i, i + 1, i + 2); break;
    case 4: for (int32_t i = 0; i + 2 < n; ++i) test(i, i + 1, i + 2); break;
    case 5: for (int32_t i = 1; i + 1 < n; ++i) test(0, i, i + 1); break;
    default: break;  // points and lines have no faces
    }
    return hit;
}

}  // namespace

int32_t visobj_3d_update_collision_models(visobj* self, bool) {
    return self->mesh_component_count > 0 && self->mesh_components ? 0 : -1;
}

bool visobj_3d_ray_hit(visobj* self, float x, float y, const mat4& projection, const mat4& view_world,
                       float* distance) {
    if (self->mesh_component_count <= 0 || !self->mesh_components) return false;
    Renderer* renderer = active_renderer();
    if (!renderer) return false;
    float w = static_cast<float>(renderer->viewport.right - renderer->viewport.left);
    float h = static_cast<float>(renderer->viewport.bottom - renderer->viewport.top);
    if (w == 0 || h == 0) return false;
    mat4 clip = mat4_then(view_world, projection), inverse;
    if (!mat4_inverse_general(&clip, &inverse)) return false;
    vec3 near_point, far_point;
    if (!unproject(inverse, x, h - y, 0, w, h, &near_point) || !unproject(inverse, x, h - y, 1, w, h, &far_point))
        return false;
    vec3 dir = sub(far_point, near_point);
    float length = std::sqrt(vec3_dot(dir, dir));
    if (length == 0) return false;
    dir = {dir.x / length, dir.y / length, dir.z / length};
    for (int32_t i = 0; i < self->mesh_component_count; ++i) {
        const mesh_component* c = self->mesh_components[i];
        if (c && ray_component(*c, near_point, dir, distance)) return true;
    }
    return false;
}

void visobj_camera_hits(Layer* layer, object* camera, float x, float y, GcVector<object*>* out) {
    if (!layer || !camera || !out) return;
    object* root = layer->is_visobj_camera_and_3d(camera->type)
                           ? camera
                           : reinterpret_cast<VISOBJ_CAMERA*>(camera)->world;
    if (!root || !layer->in_tree(root)) return;
    GcVector<object*> scene = layer->children(root);
    scene.insert(scene.begin(), root);
    std::vector<std::pair<float, object*>> hits;
    for (object* obj : scene) {
        if (!layer->is_visobj_2d(obj->type) && !layer->is_visobj_3d(obj->type)) continue;
        visobj& v = *reinterpret_cast<visobj*>(obj);
        if (v.hit_detection_mode == HIT_NONE || visobj_3d_update_collision_models(&v, true) != 0) continue;
        float distance = 0;
        if (visobj_3d_ray_hit(&v, x, y, v.projection_matrix, mat4_then(v.world_matrix, v.view_matrix), &distance))
            hits.emplace_back(distance, obj);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    hits.erase(std::unique(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               hits.end());
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) out->push_back(it->second);
}
