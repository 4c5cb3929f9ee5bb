// Coordinate conversions of the visual objects, the display scale and the camera orientation.
//
// 2D conversions use the view and world matrices of the last pass; 3D conversions add the
// projection, the renderer's viewport (window pixels) and the display scale.
#include <atomic>
#include <cmath>

#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "renderers/renderer.h"
#include "support/geometry/quat.h"

namespace {

std::atomic<float> g_scale_x{1.0f};
std::atomic<float> g_scale_y{1.0f};

// The product "world then view then projection" of a visual object.
mat4 clip_matrix(visobj& v) {
    mat4 m = mat4_then(v.world_matrix, v.view_matrix);
    return mat4_then(m, v.projection_matrix);
}

ViewportRect current_viewport() {
    if (Renderer* r = active_renderer()) return r->viewport;
    return ViewportRect{0, 0, 0, 0};
}

void update_orientation(VISOBJ_CAMERA* self) {
    mat4 view = mat4_look_at(self->eye, self->look_at, self->up);
    self->orientation = quat_from_matrix(&view);
}

}  // namespace

void set_display_scale(float sx, float sy) {
    g_scale_x = sx;
    g_scale_y = sy;
}

vec2 display_scale() { return {g_scale_x.load(), g_scale_y.load()}; }

extern "C" {

bool local_to_system__b__PZ9visobj_2dPZ4vec3(visobj_2d* self, vec3* point) {
    if (!self || !point) return false;
    mat4 m = mat4_then(self->base.world_matrix, self->base.view_matrix);
    mat4_transform_point(&m, point);
    return true;
}

bool system_to_local__b__PZ9visobj_2dPZ4vec3(visobj_2d* self, vec3* point) {
    if (!self || !point) return false;
    mat4 m = mat4_then(self->base.world_matrix, self->base.view_matrix), inverse;
    mat4_inverse_affine(&m, &inverse);
    mat4_transform_point(&inverse, point);
    return true;
}

bool local_to_system__b__PZ9visobj_3dPZ4vec3(visobj_3d* self, vec3* point) {
    if (!self || !point) return false;
    vec4 c = mat4_transform_vec4(clip_matrix(self->base), *point);
    if (c.w == 0) return false;
    float nx = c.x / c.w, ny = c.y / c.w, nz = c.z / c.w;
    ViewportRect vp = current_viewport();
    vec2 s = display_scale();
    point->x = (vp.left + (vp.right - vp.left) * (nx / 2 + 0.5f)) / s.x;
    point->y = (vp.bottom + (vp.top - vp.bottom) * (ny / 2 + 0.5f)) / s.y;
    point->z = nz / 2 + 0.5f;
    return true;
}

// Undoes local_to_system: window point to normalised device coordinates, then through the full
// inverse of the clip matrix (a perspective projection is not affine) with the divide by w.
bool system_to_local__b__PZ9visobj_3dPZ4vec3(visobj_3d* self, vec3* point) {
    if (!self || !point) return false;
    ViewportRect vp = current_viewport();
    if (vp.right == vp.left || vp.top == vp.bottom) return false;
    vec2 s = display_scale();
    vec3 ndc{((point->x * s.x - vp.left) / (vp.right - vp.left) - 0.5f) * 2,
             ((point->y * s.y - vp.bottom) / (vp.top - vp.bottom) - 0.5f) * 2, (point->z - 0.5f) * 2};
    mat4 m = clip_matrix(self->base), inverse;
    if (!mat4_inverse_general(&m, &inverse)) return false;
    vec4 c = mat4_transform_vec4(inverse, ndc);
    if (c.w == 0) return false;
    *point = {c.x / c.w, c.y / c.w, c.z / c.w};
    return true;
}

void on_set_eye__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self) {
    if (self) update_orientation(self);
}

void on_set_up__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self) {
    if (self) update_orientation(self);
}

void on_set_look_at__v__PZ13VISOBJ_CAMERA(VISOBJ_CAMERA* self) {
    if (self) update_orientation(self);
}

}  // extern "C"
