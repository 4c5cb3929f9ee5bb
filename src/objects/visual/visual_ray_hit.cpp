// The 3D hit of a camera: rays from a window point into the scene, tested against the triangles
// of each visual object's mesh components.
//
// The ray is built in each object's local space (the inverse of its projection, view and world
// matrices), so vertex positions are tested as stored and distances are in local units. Triangle
// lists are searched through their collision model (a box tree of the collision kit, owned by the
// component and freed with it through the releaser registered here); strips and fans face by face.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "renderers/renderer.h"
#include "support/collision/collision_tree.h"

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

// The nearest face of the component the ray meets, when nearer than *nearest; strips and fans, and
// triangle lists without a collision model, are tested face by face.
bool ray_component(const mesh_component& c, const vec3& origin, const vec3& dir, float* nearest) {
    if (!c.vertices || c.vertex_count <= 0) return false;
    if (c.primitive_type == kPrimitiveTriangleList && c.opc_tree)
        return static_cast<const CollisionTree*>(c.opc_tree)->ray_nearest(origin, dir, nearest);
    int32_t n = c.indices ? c.index_count : c.vertex_count;
    auto position = [&](int32_t i) -> const vec3* {
        int32_t v = c.indices ? c.indices[i] : i;
        return v >= 0 && v < c.vertex_count ? &c.vertices[v].position : nullptr;
    };
    bool hit = false;
    auto test = [&](int32_t i0, int32_t i1, int32_t i2) {
        const vec3 *a = position(i0), *b = position(i1), *d = position(i2);
        float t;
        if (a && b && d && collision_ray_triangle(origin, dir, *a, *b, *d, &t) && t < *nearest) {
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

// Frees a collision model made by mesh_component_build_collision_model.
void release_collision_model(void* tree, void* mesh) {
    delete static_cast<CollisionTree*>(tree);
    delete static_cast<CollisionMesh*>(mesh);
}

// The mesh description of the component's arrays as they are now.
CollisionMesh describe(const mesh_component& c) {
    CollisionMesh mesh;
    mesh.indices = c.indices;
    mesh.triangle_count = c.indices ? c.index_count / 3 : 0;
    mesh.vertices = c.vertices;
    mesh.vertex_count = c.vertex_count;
    mesh.stride = sizeof(vertex);
    return mesh;
}

bool same_mesh(const CollisionMesh& a, const CollisionMesh& b) {
    return a.indices == b.indices && a.triangle_count == b.triangle_count && a.vertices == b.vertices &&
           a.vertex_count == b.vertex_count && a.stride == b.stride;
}

}  // namespace

void mesh_component_build_collision_model(mesh_component* c, bool refit) {
    if (!c || c->primitive_type != kPrimitiveTriangleList) return;
    set_collision_model_releaser(release_collision_model);
    CollisionMesh now = describe(*c);
    auto* mesh = static_cast<CollisionMesh*>(c->opc_mesh);
    auto* tree = static_cast<CollisionTree*>(c->opc_tree);
    // A component whose arrays were replaced since the tree was built gets a new tree.
    if (mesh && tree && !same_mesh(*mesh, now)) {
        release_collision_model(tree, mesh);
        c->opc_tree = c->opc_mesh = nullptr;
        mesh = nullptr, tree = nullptr;
    }
    if (!tree) {
        if (!mesh) mesh = new CollisionMesh(now);
        tree = new CollisionTree();
        tree->build(*mesh);
        c->opc_mesh = mesh;
        c->opc_tree = tree;
        c->opc_temporal_cache = 0;
        return;
    }
    if (refit) tree->refit();
}

int32_t visobj_3d_update_collision_models(visobj* self, bool refit) {
    if (!self || self->mesh_component_count <= 0 || !self->mesh_components) return -1;
    for (int32_t i = 0; i < self->mesh_component_count; ++i)
        mesh_component_build_collision_model(self->mesh_components[i], refit);
    return 0;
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
    // Every component is asked; the nearest face of all answers.
    float nearest = std::numeric_limits<float>::infinity();
    bool hit = false;
    for (int32_t i = 0; i < self->mesh_component_count; ++i) {
        const mesh_component* c = self->mesh_components[i];
        if (c && ray_component(*c, near_point, dir, &nearest)) hit = true;
    }
    if (hit) *distance = nearest;
    return hit;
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
