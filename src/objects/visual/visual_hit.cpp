// The 2D hit rule, the pointer mapping into a target's local space and the installation of both
// (with the 3D velocity step) into the layer and the event code.
//
// Both read the matrices and bounds of the last draw pass: an object is hittable from the first
// frame in which it was drawn.
#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "host/layer/quorel_event.h"

namespace {

bool map_pointer_into(const object* target, PointerSpace space, float* x, float* y, float* w, float* h) {
    if (!object_is_visobj_2d(target)) return false;
    const visobj& v = reinterpret_cast<const visobj_2d*>(target)->base;
    mat4 m = space == PointerSpace::VIEW_AND_WORLD ? mat4_then(v.world_matrix, v.view_matrix) : v.world_matrix;
    mat4 inverse;
    mat4_inverse_affine(&m, &inverse);
    vec3 p{*x, *y, 0};
    mat4_transform_point(&inverse, &p);
    *x = p.x;
    *y = p.y;
    if (w && h) {
        vec3 size{*w, *h, 0};
        mat4_rotate_vector(&inverse, &size);
        *w = size.x;
        *h = size.y;
    }
    return true;
}

void integrate(object* obj, double seconds) {
    if (obj) visobj_3d_integrate_velocity(reinterpret_cast<visobj_3d*>(obj), seconds);
}

}  // namespace

HitAnswer visobj_2d_hit_test(object* obj, float x, float y) {
    if (!object_is_visobj_2d(obj)) return HitAnswer::NOT_VISUAL;
    auto* self = reinterpret_cast<visobj_2d*>(obj);
    const visobj& v = self->base;
    if (!v.CALCULATED_VISIBILITY || v.culled) return HitAnswer::HIDDEN;
    if (v.hit_detection_mode == HIT_NONE) return HitAnswer::MISS;
    if (x < self->min_x || x > self->max_x || y < self->min_y || y > self->max_y) return HitAnswer::MISS;
    if (v.hit_detection_mode == HIT_BOUNDS) return HitAnswer::HIT;
    if (v.hit_detection_mode == HIT_CALLBACK_MODE && v.HIT_CALLBACK)
        return v.HIT_CALLBACK(obj, x, y) ? HitAnswer::HIT : HitAnswer::MISS;
    if (self->size.x == 0 && self->size.y == 0) return HitAnswer::HIT;
    mat4 inverse;
    mat4_inverse_affine(&v.world_matrix, &inverse);
    vec3 p{x, y, 0};
    mat4_transform_point(&inverse, &p);
    float m = self->margin;
    bool inside = p.x >= -m && p.x <= self->size.x + m && p.y >= -m && p.y <= self->size.y + m;
    return inside ? HitAnswer::HIT : HitAnswer::MISS;
}

void install_visual_object_hooks() {
    set_visual_hit_test(VisualHitTest{visobj_2d_hit_test, visobj_camera_hits});
    set_pointer_mapper(map_pointer_into);
    set_visobj_3d_integrator(integrate);
}
