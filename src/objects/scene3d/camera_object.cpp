// The camera's construction, its draw step (the 3D sound listener) and its movements.
#include "objects/scene3d/camera_object.h"

#include <cmath>

#include "objects/visual/visual_objects.h"
#include "support/audio/audio_listener.h"
#include "support/geometry/quat.h"

namespace {

// Moves and turns a camera by rewriting its eye, look_at, up and orientation in place, and reports
// its eye to the audio system when drawn. The exported movements are thin wrappers that pick a
// local direction for camera_move or an axis for camera_turn. Both rely on quat_rotate_vector to
// carry local vectors through the orientation, which therefore has to stay a unit quaternion.
constexpr double kPi = 3.14159265358979323846;

vec3 cross(const vec3& a, const vec3& b) {
    return vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

vec3 add(const vec3& a, const vec3& b) { return vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

vec3 scaled(const vec3& a, float s) { return vec3{a.x * s, a.y * s, a.z * s}; }

float length(const vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

}  // namespace

// Needs a unit q, as nothing is divided by its length. For a quarter turn about y, q = (0, 0.7071,
// 0, 0.7071) and v = (0, 0, -1): t = (-0.7071, 0, 0) and the result is (-1, 0, 0).
vec3 quat_rotate_vector(const quat& q, const vec3& v) {
    const vec3 axis{q.x, q.y, q.z};
    const vec3 t = cross(axis, v);
    return add(add(v, scaled(cross(axis, t), 2)), scaled(t, 2 * q.w));
}

void camera_move(camera* self, const vec3& d, bool horizontal) {
    if (!self) return;
    VISOBJ_CAMERA& c = self->base;
    vec3 r = quat_rotate_vector(c.orientation, d);
    // The remaining move is not stretched back to full length: a camera pitched 60 degrees down
    // that goes forward 10 advances 5.
    if (horizontal) r.y = 0;
    c.eye = add(c.eye, r);
    c.look_at = add(c.look_at, r);
}

void camera_turn(camera* self, const vec3& axis, float degrees) {
    if (!self) return;
    VISOBJ_CAMERA& c = self->base;
    // Quaternions take half the angle: a yaw of 90 gives q = (0, -0.7071, 0, 0.7071), which turns
    // -z to +x.
    const double half = -degrees * kPi / 180 / 2;
    const float axis_length = length(axis);
    quat q{0, 0, 0, 1};
    if (axis_length >= 0.00001f) {
        // Dividing the sine by the axis length normalises the axis, so callers may pass one of
        // another length.
        const float s = static_cast<float>(std::sin(half)) / axis_length;
        q = quat{axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
    }
    quat_multiply(&c.orientation, &c.orientation, &q);  // q ⊗ orientation
    const vec3 ahead = quat_rotate_vector(c.orientation, vec3{0, 0, -1});
    // Measured before look_at is overwritten, as the old distance is needed to place the new
    // target. A look_at that was off the view direction is pulled onto it.
    const vec3 to_target{c.look_at.x - c.eye.x, c.look_at.y - c.eye.y, c.look_at.z - c.eye.z};
    c.look_at = add(c.eye, scaled(ahead, length(to_target)));
    c.up = quat_rotate_vector(c.orientation, vec3{0, 1, 0});
}

int32_t camera_render_step(object* self) {
    if (!self) return -1;
    const camera& c = *reinterpret_cast<const camera*>(self);
    // Just the position follows the camera; turning it does not change what the listener is given.
    return audio_set_listener(c.base.eye, vec3{0, 0, 0}, vec3{0, 0, -1}, vec3{0, 1, 0});
}

extern "C" {

void C1__v__PZ6camera(camera* self) {
    if (!self) return;
    C1__v__PZ13VISOBJ_CAMERA(&self->base);
    self->base.orientation = quat{0, 0, 0, 1};
    self->base.base.base.RENDER_CALLBACK = camera_render_step;
    self->lod = 40;
    self->pov_offset = vec3{0, 1, -3};
    // As a float these bits are a NaN, so they must be carried as bits and not through float
    // arithmetic.
    self->fog_color = 0xFFFFFFFF;
    self->fog_start = 50;
    self->fog_end = 100;
    self->fog_density = 0.01f;
    self->fog_enabled = false;
    self->linear_fog = true;
    self->pixel_fog = false;
    self->range_fog = false;
}

void D1__v__PZ6camera(camera* self) {
    if (self) visobj_destroy(&self->base.base.base);
}

// A negative distance moves the opposite way. Up and down here follow the camera's own tilt, not
// the world's y axis.
void forward__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{0, 0, -distance}, false); }
void back__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{0, 0, distance}, false); }
void strafe_left__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{-distance, 0, 0}, false); }
void strafe_right__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{distance, 0, 0}, false); }
void strafe_up__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{0, distance, 0}, false); }
void strafe_down__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{0, -distance, 0}, false); }

void horizontal_forward__v__PZ6cameraf(camera* self, float distance) {
    camera_move(self, vec3{0, 0, -distance}, true);
}
void horizontal_back__v__PZ6cameraf(camera* self, float distance) { camera_move(self, vec3{0, 0, distance}, true); }
void horizontal_strafe_left__v__PZ6cameraf(camera* self, float distance) {
    camera_move(self, vec3{-distance, 0, 0}, true);
}
void horizontal_strafe_right__v__PZ6cameraf(camera* self, float distance) {
    camera_move(self, vec3{distance, 0, 0}, true);
}

void yaw__v__PZ6cameraf(camera* self, float degrees) { camera_turn(self, vec3{0, 1, 0}, degrees); }
void pitch__v__PZ6cameraf(camera* self, float degrees) { camera_turn(self, vec3{1, 0, 0}, degrees); }
void roll__v__PZ6cameraf(camera* self, float degrees) { camera_turn(self, vec3{0, 0, 1}, degrees); }

}  // extern "C"
