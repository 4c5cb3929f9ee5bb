// The layer's render pass: the 2D walk of the object tree and the 3D view of each camera.
//
// The pass writes, for every visual object it reaches, the projection, view and world matrices, the
// calculated visibility, tint and effect, and (2D objects) the bounds in system coordinates and the
// culled flag; the hit tests and conversions read them until the next pass. Matrices act on row
// vectors; "a then b" is the product in which a applies first. Everything drawn goes through the
// active renderer; with no renderer the pass only computes. Main thread only.
#include <algorithm>
#include <cmath>

#include "host/layer/layer_projection.h"
#include "host/layer/quorel_layer.h"
#include "support/geometry/visual_matrix.h"
#include "objects/effects/effect_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/visual_objects.h"
#include "renderers/renderer.h"
#include "support/geometry/quat.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

NativeWindowHooks g_native_window_hooks{};
// The native windows not yet met in the whole-tree pass now running (null outside one). Nested
// calls (clipping) record into the same pass; a pass over one object's subtree (render to
// texture) places no windows, so it cannot hide the windows of the rest of the tree.
thread_local GcVector<object*>* g_undrawn_windows = nullptr;

visobj& vis(object* obj) { return *reinterpret_cast<visobj*>(obj); }
visobj_2d& vis2d(object* obj) { return *reinterpret_cast<visobj_2d*>(obj); }
visobj_3d& vis3d(object* obj) { return *reinterpret_cast<visobj_3d*>(obj); }
VISOBJ_CAMERA& camera_of(object* obj) { return *reinterpret_cast<VISOBJ_CAMERA*>(obj); }

// Per channel trunc(parent / 255 × own / 255 × 255), computed exactly in integers.
uint32_t tint_product(uint32_t parent, uint32_t own) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t p = (parent >> shift) & 0xFF, o = (own >> shift) & 0xFF;
        out |= (p * o / 255) << shift;
    }
    return out;
}

// Calculated visibility, tint and effect from the visual parent (none: the object's own values).
void inherit_state(visobj& v, const visobj* parent) {
    if (parent) {
        v.CALCULATED_TINT = tint_product(parent->CALCULATED_TINT, v.tint);
        v.CALCULATED_VISIBILITY = parent->CALCULATED_VISIBILITY && v.visible;
        v.CALCULATED_EFFECT = v.effect ? v.effect : parent->CALCULATED_EFFECT;
    } else {
        v.CALCULATED_TINT = v.tint;
        v.CALCULATED_VISIBILITY = v.visible;
        v.CALCULATED_EFFECT = v.effect;
    }
}

// The object's draw step and its mesh components with the given matrices.
void draw_components(Renderer* renderer, object* obj, const mat4& projection, const mat4& view, const mat4& world) {
    visobj& v = vis(obj);
    // The effect's shader takes its programs and parameters before the object builds its geometry;
    // meshes the renderer gathered before are drawn first, without them.
    if (v.CALCULATED_EFFECT) {
        renderer->flush();
        effect_collect_parameters(v.CALCULATED_EFFECT, nullptr);
    }
    if (!v.RENDER_CALLBACK || v.RENDER_CALLBACK(obj) != 0) return;
    for (int32_t i = 0; i < v.mesh_component_count && v.mesh_components; ++i) {
        visobj_apply_material_to_component(&v, i);
        if (mesh_component* c = v.mesh_components[i])
            renderer->draw_mesh(projection, view, world, v.CALCULATED_TINT, v.blendmode, *c);
    }
}

bool finite_bounds(const visobj_2d& v) {
    return std::isfinite(v.min_x) && std::isfinite(v.max_x) && std::isfinite(v.min_y) && std::isfinite(v.max_y);
}

// The bounds of the margin-widened size rectangle carried by world then view.
void compute_bounds(visobj_2d& v) {
    mat4 m = mat4_then(v.base.world_matrix, v.base.view_matrix);
    float mg = v.margin;
    const vec3 corners[4] = {{-mg, -mg, 0}, {v.size.x + mg, -mg, 0}, {-mg, v.size.y + mg, 0},
                             {v.size.x + mg, v.size.y + mg, 0}};
    for (int i = 0; i < 4; ++i) {
        vec3 p = corners[i];
        mat4_transform_point(&m, &p);
        if (i == 0) {
            v.min_x = v.max_x = p.x;
            v.min_y = v.max_y = p.y;
            continue;
        }
        v.min_x = std::min(v.min_x, p.x);
        v.max_x = std::max(v.max_x, p.x);
        v.min_y = std::min(v.min_y, p.y);
        v.max_y = std::max(v.max_y, p.y);
    }
}

void grow_bounds(visobj_2d& parent, const visobj_2d& child) {
    parent.min_x = std::min(parent.min_x, child.min_x);
    parent.max_x = std::max(parent.max_x, child.max_x);
    parent.min_y = std::min(parent.min_y, child.min_y);
    parent.max_y = std::max(parent.max_y, child.max_y);
}

// Whether the bounds, in whole window pixels, miss the viewport (touching rectangles overlap).
bool outside_viewport(const visobj_2d& v, const ViewportRect& vp, vec2 scale) {
    int32_t left = static_cast<int32_t>(v.min_x * scale.x), top = static_cast<int32_t>(v.min_y * scale.y);
    int32_t right = static_cast<int32_t>(v.max_x * scale.x), bottom = static_cast<int32_t>(v.max_y * scale.y);
    return right < vp.left || left > vp.right || bottom < vp.top || top > vp.bottom;
}

float length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

void set_native_window_hooks(const NativeWindowHooks& hooks) { g_native_window_hooks = hooks; }

void Layer::draw_frame(object* start, bool render, bool start_is_root) {
    Renderer* renderer = active_renderer();
    if (!renderer) render = false;
    const bool places_windows = !start && !g_undrawn_windows;
    GcVector<object*> undrawn_windows;
    if (places_windows) {
        undrawn_windows.swap(native_windows);
        g_undrawn_windows = &undrawn_windows;
    }

    // Runs of small meshes may reach the device together while the pass runs (flushed at its end).
    const bool was_gathering = render && renderer->set_gathering(true);

    const vec2 scale = display_scale();
    const ViewportRect viewport = renderer ? renderer->viewport : ViewportRect{0, 0, 0, 0};
    mat4 projection = mat4_identity();
    if (renderer)
        projection_orthographic(&projection, viewport.left / scale.x, viewport.right / scale.x,
                                viewport.bottom / scale.y, viewport.top / scale.y, 0, 1000);
    const mat4 view = mat4_identity();

    struct Kinds {
        bool visual_2d, visual_3d, native_window, camera;
    };
    auto kinds_of = [&](int32_t type) -> Kinds {
        const uint8_t k = visual_kinds(type);
        return {(k & KIND_2D) != 0, (k & KIND_3D) != 0, (k & KIND_NATIVE_WINDOW) != 0, (k & KIND_CAMERA) != 0};
    };

    // One object of the walk (its tree node, null for an object outside the tree); answers whether
    // its children are to be visited.
    auto step = [&](object* u, Node* node) -> bool {
        const Kinds kinds = kinds_of(u->type);
        if (!kinds.visual_2d) return !kinds.visual_3d;  // cameras draw 3D objects
        visobj_2d& v = vis2d(u);
        const bool is_root = u == start && start_is_root;
        object* t = nullptr;
        if (!is_root && node)
            for (Node* a = node->parent; a && a->obj && !t; a = a->parent)
                if (kinds_of(a->obj->type).visual_2d) t = a->obj;
        if (t && (!vis(t).CALCULATED_VISIBILITY || vis(t).culled)) return false;

        object* clip = v.clip_object;
        if (render && clip && object_is_visobj_2d(clip) && renderer->has_stencil) {
            renderer->flush();
            renderer->set_stencil_mode(1);
            clip_stack.push_back(clip);
            GcVector<object*> clips = clip_stack;
            for (object* c : clips) {
                bool was_visible = vis(c).visible;
                vis(c).visible = true;
                draw_frame(c, render, false);
                vis(c).visible = was_visible;
            }
            renderer->flush();
            renderer->set_stencil_mode(2);
            v.clip_object = nullptr;
            draw_frame(u, render, is_root);
            v.clip_object = clip;
            clip_stack.pop_back();
            renderer->set_stencil_mode(0);
            return false;  // the nested call drew the subtree
        }

        mat4 local = is_root ? mat4_identity()
                             : visual_local_matrix_2d(v.origin, v.scale, v.skew, v.angle, v.position);
        v.base.projection_matrix = projection;
        v.base.view_matrix = view;
        v.base.world_matrix = t ? mat4_then(local, vis(t).world_matrix) : local;
        inherit_state(v.base, t ? &vis(t) : nullptr);
        if (!v.base.CALCULATED_VISIBILITY) return false;

        compute_bounds(v);
        const bool finite = finite_bounds(v);
        if (t && finite) grow_bounds(vis2d(t), v);
        v.base.culled = false;
        if (renderer && v.size.x > 0 && v.size.y > 0 && finite && outside_viewport(v, viewport, scale)) {
            v.base.culled = true;
            return false;
        }

        if (kinds.native_window) {
            if (GcVector<object*>* undrawn = g_undrawn_windows) {
                native_windows.push_back(u);
                undrawn->erase(std::remove(undrawn->begin(), undrawn->end(), u), undrawn->end());
            }
            return true;
        }
        if (render)
            draw_components(renderer, u, v.base.projection_matrix, v.base.view_matrix, v.base.world_matrix);
        if (kinds.camera) render_camera_view(u, render);
        return true;
    };

    auto walk = [&](auto& self, Node* node) -> void {
        if (!step(node->obj, node)) return;
        for (Node* c = node->first_child; c; c = c->next)
            if (c->obj) self(self, c);
    };
    if (!start) {
        for (Node* c = root_.first_child; c; c = c->next)
            if (c->obj) walk(walk, c);
    } else if (Node* node = node_of(start)) {
        walk(walk, node);
    } else {
        step(start, nullptr);  // an object outside the tree (a clip shape) is drawn alone
    }

    // What the renderer gathered of this pass is on the device when the pass returns (a nested
    // pass leaves it to the pass it runs in).
    if (render) renderer->set_gathering(was_gathering);
    if (!places_windows) return;
    g_undrawn_windows = nullptr;
    if (g_native_window_hooks.hide)
        for (object* w : undrawn_windows) g_native_window_hooks.hide(w);
    if (g_native_window_hooks.show_at)
        for (object* w : native_windows) {
            const visobj_2d& b = vis2d(w);
            g_native_window_hooks.show_at(w, static_cast<int32_t>(b.min_x), static_cast<int32_t>(b.min_y),
                                          static_cast<int32_t>(b.max_x - b.min_x),
                                          static_cast<int32_t>(b.max_y - b.min_y));
        }
}

void Layer::render_camera_view(object* camera_object, bool render) {
    if (!camera_object || !is_visobj_camera(camera_object->type)) return;
    Renderer* renderer = active_renderer();
    if (!renderer) render = false;
    VISOBJ_CAMERA& cam = camera_of(camera_object);
    visobj_2d& cam2d = cam.base;
    const bool own_transform = is_visobj_camera_and_3d(camera_object->type);
    object* root = own_transform ? camera_object : cam.world;
    if (!root || !in_tree(root)) return;
    // A camera without area has no projection.
    if (!(cam2d.size.x > 0) || !(cam2d.size.y > 0)) return;

    // The camera's place on screen.
    mat4 m = mat4_then(cam2d.base.world_matrix, cam2d.base.view_matrix);
    vec3 centre{cam2d.size.x / 2, cam2d.size.y / 2, 0};
    mat4_transform_point(&m, &centre);
    vec3 up_axis{0, 1, 0};
    mat4_rotate_vector(&m, &up_axis);
    float s_up = length3(up_axis.x, up_axis.y, up_axis.z);
    float s_x = length3(m.m[0], m.m[1], m.m[2]);
    if (s_up == 0) return;

    const vec2 scale = display_scale();
    const ViewportRect vp = renderer ? renderer->viewport : ViewportRect{0, 0, 0, 0};
    float vw = (vp.right - vp.left) / scale.x, vh = (vp.bottom - vp.top) / scale.y;
    if (vw == 0 || vh == 0) return;
    float n = cam.frustum_near, f = cam.frustum_far;
    float k = 2 * n * std::tan(cam.fov * kPi / 360) / s_up;
    float aspect = (s_x * cam2d.size.x) / (cam2d.size.y * s_up);
    float tx = -(centre.x / vw) * k, ty = (centre.y / vh) * k;
    mat4 frustum;
    projection_frustum(&frustum, tx * aspect / scale.x, (tx + k) * aspect / scale.x, (ty - k) / scale.y,
                       ty / scale.y, n, f);
    const mat4 view = mat4_then(mat4_look_at(cam.eye, cam.look_at, vec3{0, 1, 0}),
                                mat4_scaling(cam2d.size.x / (vw * scale.x), cam2d.size.y / (vh * scale.y), 1));

    // The camera's own 3D transform; its 2D matrices stay those of the 2D pass (hit tests and
    // conversions read them), so the transform is kept apart as the world of its 3D children.
    mat4 root_world = mat4_identity();
    if (own_transform) {
        auto& c3 = *reinterpret_cast<VISOBJ_CAMERA_AND_3D*>(camera_object);
        mat4 q;
        quat_to_mat4(&c3.orientation, &q);
        root_world = mat4_then(q, mat4_scaling(c3.SCALE.x, c3.SCALE.y, c3.SCALE.z));
        root_world = mat4_then(root_world, mat4_rotation_z(c3.rotate.z * kPi / 180));
        root_world = mat4_then(root_world, mat4_rotation_y(c3.rotate.y * kPi / 180));
        root_world = mat4_then(root_world, mat4_rotation_x(c3.rotate.x * kPi / 180));
    }

    if (renderer) {
        renderer->set_color_mask(cam.color_mask);
        renderer->clear_lights();
    }

    // The scene below the root: the camera itself (own transform) is drawn apart and stays out.
    GcVector<object*> scene;
    if (!own_transform) scene.push_back(root);
    GcVector<object*> below = children(root);
    scene.insert(scene.end(), below.begin(), below.end());

    // First walk: matrices and calculated state. Each light goes to the renderer as the walk meets
    // it, its matrices already those of this frame.
    int32_t lights_met = 0;
    for (object* u : scene) {
        bool is_2d = is_visobj_2d(u->type), is_3d = is_visobj_3d(u->type);
        if (!is_2d && !is_3d) continue;
        const mat4* parent_world = nullptr;
        const visobj* parent_state = nullptr;
        if (u == root) {
            parent_state = &cam2d.base;  // the world inherits the camera's visibility and tint
        } else {
            for (object* a = tree_parent(u); a; a = tree_parent(a)) {
                bool a_visual = is_visobj_2d(a->type) || is_visobj_3d(a->type);
                if (!parent_state && a_visual) parent_state = &vis(a);
                if (a == camera_object && own_transform) {
                    if (!parent_world) parent_world = &root_world;
                    if (!parent_state) parent_state = &cam2d.base;
                    break;
                }
                if (!parent_world && is_visobj_3d(a->type)) parent_world = &vis(a).world_matrix;
                if (a == root) break;
            }
        }
        mat4 local;
        if (is_3d) {
            visobj_3d& d = vis3d(u);
            local = visual_local_matrix_3d(d.origin, d.orientation, d.rotation, d.scale, d.position);
        } else {
            visobj_2d& d = vis2d(u);
            local = visual_local_matrix_2d(d.origin, d.scale, d.skew, d.angle, d.position);
        }
        visobj& v = vis(u);
        v.projection_matrix = frustum;
        v.view_matrix = view;
        v.world_matrix = parent_world ? mat4_then(local, *parent_world) : local;
        inherit_state(v, parent_state);
        if (renderer && is_light(u->type)) {
            renderer->add_light(reinterpret_cast<LIGHT*>(u));
            ++lights_met;
        }
    }
    // A world without lights is still lit: one directional light shining from +z of the world.
    if (renderer && lights_met == 0) {
        LIGHT fallback;
        light_make_default(&fallback, view);
        renderer->add_light(&fallback);
    }

    if (!render) return;
    renderer->clear_depth();
    if (own_transform) draw_components(renderer, camera_object, frustum, view, root_world);
    // Second walk: every visible visual object with its own matrices.
    for (object* u : scene) {
        if (!is_visobj_2d(u->type) && !is_visobj_3d(u->type)) continue;
        visobj& v = vis(u);
        if (v.CALCULATED_VISIBILITY)
            draw_components(renderer, u, v.projection_matrix, v.view_matrix, v.world_matrix);
    }
    // The 2D drawing that follows writes every channel again.
    renderer->set_color_mask(15);
}
