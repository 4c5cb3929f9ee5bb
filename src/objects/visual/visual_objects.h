// The visual objects: construction, the mesh-component list every visual object draws, the
// material transfer to its components, coordinate conversions, the mouse trap and the hooks through
// which the layer's hit test and the pointer events reach the visual rules.
//
// Invariants: mesh_component_count is the number of entries of mesh_components (0 with a null
// list); i_own_mesh_components is true only while the list's components were made by the object,
// which then frees them. The calculated fields, matrices and bounds describe the last frame drawn.
// Every export accepts a null object and then does nothing (or answers false). Main thread only.
#pragma once

#include <cstdint>

#include "host/layer/quorel_layer.h"
#include "objects/visual/visual_records.h"

class Types;

// Whether the object's class derives from visobj_2d / visobj_3d / visobj_camera, by its layer's
// registry; false for null or an object without a layer.
bool object_is_visobj_2d(const object* obj);
bool object_is_visobj_3d(const object* obj);
bool object_is_visobj_camera(const object* obj);

// Frees every component when the object owns them, then the list; count 0, list null, ownership
// false. Returns the old count.
int32_t visobj_destroy(visobj* self);
// Makes the list a copy of the given component pointers (reallocating only when the count
// differs); the components stay their owner's.
void visobj_use_model_components(visobj* self, int32_t count, mesh_component* const* components);
// Keeps the single component when it has this primitive type and these counts; otherwise releases
// the list and makes (and owns) one new component of that shape. False when it could not be made.
bool visobj_set_single_mesh_component(visobj* self, int32_t primitive_type, int32_t vertex_count,
                                      int32_t index_count);
// The counts of one component the object makes.
struct MeshComponentShape {
    int32_t vertex_count;
    int32_t index_count;
};
// The same for count components of the given shapes (for meshes beyond what 16-bit indices address):
// the list is kept when it is the object's own and every component has this primitive type and its
// shape's counts. False (and no components) when one could not be made or count is below 1.
bool visobj_set_mesh_components(visobj* self, int32_t primitive_type, int32_t count, const MeshComponentShape* shapes);
// size := native when every component of size is 0.
void visobj_2d_size_default_to_native(visobj_2d* self);
void visobj_3d_size_default_to_native(visobj_3d* self);
// Copies the drawing part of the object's material (element i of `materials` when that array
// exists, else `material`) into component i's material; the component's effect becomes the
// object's CALCULATED_EFFECT in every case. Nothing for an index outside the list.
void visobj_apply_material_to_component(visobj* self, int32_t index);
// position += velocity × seconds.
void visobj_3d_integrate_velocity(visobj_3d* self, double seconds);

// The 2D hit rule for one object at (x, y) in system coordinates, from the values of the last pass.
HitAnswer visobj_2d_hit_test(object* obj, float x, float y);

// The component's collision model: none for a component that is not a triangle list; built over
// the component's arrays when it has none (or when its arrays were replaced); refitted to the
// current vertex positions when it has one and refit is set.
void mesh_component_build_collision_model(mesh_component* component, bool refit);
// Prepares every component for ray queries (mesh_component_build_collision_model): -1 when the
// object has no components, else 0.
int32_t visobj_3d_update_collision_models(visobj* self, bool refit);
// Whether the ray through the window point (x, y) (top-left origin, the renderer's viewport size)
// hits one of the object's components, unprojected with the given projection and view-world
// matrices; *distance is the hit's distance along the ray from the near plane, in local units.
// The nearest face of all components answers. False when the matrices cannot be inverted.
bool visobj_3d_ray_hit(visobj* self, float x, float y, const mat4& projection, const mat4& view_world,
                       float* distance);
// Appends the objects of the camera's 3D scene under the point, farthest first (several at the
// same distance: the first found only).
void visobj_camera_hits(Layer* layer, object* camera, float x, float y, GcVector<object*>* out);

// The display scale (window pixels per system unit) of the main window; (1, 1) until the window
// layer sets it. The draw pass and the 3D conversions use it.
void set_display_scale(float sx, float sy);
vec2 display_scale();

// The main window's mouse capture, installed by the window layer; without it the mouse functions
// only change the layer's mouse trap.
struct MouseCaptureHooks {
    void (*capture)();
    void (*release)();
};
void set_mouse_capture_hooks(const MouseCaptureHooks& hooks);

// Installs the visual rules into the layer's hit test, the pointer-event mapping and the 3D update.
// Done once when the library loads; tests that replaced a hook call it again.
void install_visual_object_hooks();


extern "C" {
// Constructors: the object header, then each class's defaults after its base's.
void C1__v__PZ6visobj(visobj* self);
void C1__v__PZ9visobj_2d(visobj_2d* self);
void C1__v__PZ9visobj_3d(visobj_3d* self);
void C1__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self);
void C1__v__PZ20VISOBJ_CAMERA_AND_3D(VISOBJ_CAMERA_AND_3D* self);
// Destructors: visobj_destroy.
void D1__v__PZ6visobj(visobj* self);
void D1__v__PZ9visobj_2d(visobj_2d* self);
void D1__v__PZ9visobj_3d(visobj_3d* self);
void D1__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self);
void D1__v__PZ20VISOBJ_CAMERA_AND_3D(VISOBJ_CAMERA_AND_3D* self);
// Runs SET_VISIBLE_CALLBACK when the class set one.
void on_set_visible__v__PZ6visobj(visobj* self);
// orientation := the rotation of the viewing matrix built from eye, look_at and up.
void on_set_eye__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self);
void on_set_up__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self);
void on_set_look_at__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self);
// 2D: the point through view × world (local to system) or its affine inverse; true (false for null).
bool system_to_local__b__PZ9visobj_2dPZ4vec3(visobj_2d* self, vec3* point);
bool local_to_system__b__PZ9visobj_2dPZ4vec3(visobj_2d* self, vec3* point);
// 3D: local space to window coordinates through projection × view × world, the viewport and the
// display scale, and back. False, the point unchanged, when the point lies on the camera plane
// (w = 0) or the matrices cannot be inverted.
bool system_to_local__b__PZ9visobj_3dPZ4vec3(visobj_3d* self, vec3* point);
bool local_to_system__b__PZ9visobj_3dPZ4vec3(visobj_3d* self, vec3* point);
// Capture the mouse to the main window; the object forms also make the object its layer's trap.
void mouse_trap__v__PZ9visobj_2d(visobj_2d* self);
void mouse_capture__v__PZ9visobj_2d(visobj_2d* self);
void mouse_trap__v__v();
void mouse_capture__v__v();
// Releases the capture and clears the current layer's mouse trap.
void mouse_release__v__v();
}
