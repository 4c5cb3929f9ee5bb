// The camera: a visobj_camera with fog and level-of-detail settings that moves along its own view
// axes or parallel to the ground and turns about its eye point.
//
// Invariants: orientation is the camera's turn from looking down -z with +y up; every movement
// keeps look_at - eye unchanged, every turn keeps |look_at - eye| and sets up from orientation.
// Movements write eye, up and look_at directly (the eye, up and look_at setters do not run).
// fog_color is declared real32 to scripts but holds the bits of a 0xRRGGBBAA colour; the runtime
// reads it only as a colour. Every export accepts a null camera and then does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/visual/visual_records.h"

struct camera {
    VISOBJ_CAMERA base;
    float lod;
    vec3 pov_offset;
    uint32_t fog_color;  // the colour's bits in a member scripts see as real32
    float fog_start;
    float fog_end;
    float fog_density;
    bool fog_enabled;
    bool linear_fog;
    bool pixel_fog;
    bool range_fog;
};

static_assert(offsetof(camera, lod) == sizeof(VISOBJ_CAMERA) && sizeof(camera::fog_color) == sizeof(float));

// v rotated by the quaternion q (x, y, z, w): t = q.xyz × v, v + 2 (q.xyz × t) + 2 w t.
vec3 quat_rotate_vector(const quat& q, const vec3& v);
// Moves eye and look_at by the local vector d rotated by the camera's orientation; on the
// horizontal plane only the x and z of that move are taken.
void camera_move(camera* self, const vec3& d, bool horizontal);
// Turns the camera by degrees about the axis (taken after the turns so far): orientation becomes
// the turn by -degrees about the normalised axis (none for an axis shorter than 0.00001) times
// orientation; look_at is put at its old distance straight ahead, up becomes +y turned.
void camera_turn(camera* self, const vec3& axis, float degrees);
// The camera's draw step: places the 3D sound listener at its eye (still, facing -z, +y up); 0
// when the audio system took it, -1 otherwise. The camera has no components of its own.
int32_t camera_render_step(object* self);

extern "C" {
// visobj_camera defaults, then orientation (0, 0, 0, 1), lod 40, pov_offset (0, 1, -3), fog colour
// white, fog 50 to 100, density 0.01, linear fog on, the other fog switches off; the draw step.
void C1__v__PZ6camera(camera* self);
// Releases the mesh components as every visual object does.
void D1__v__PZ6camera(camera* self);
// Along the view axes: forward/back -z/+z, strafe left/right -x/+x, strafe up/down +y/-y.
void forward__v__PZ6cameraf(camera* self, float distance);
void back__v__PZ6cameraf(camera* self, float distance);
void strafe_left__v__PZ6cameraf(camera* self, float distance);
void strafe_right__v__PZ6cameraf(camera* self, float distance);
void strafe_up__v__PZ6cameraf(camera* self, float distance);
void strafe_down__v__PZ6cameraf(camera* self, float distance);
// The same local moves kept parallel to the ground (eye and look_at keep their y).
void horizontal_forward__v__PZ6cameraf(camera* self, float distance);
void horizontal_back__v__PZ6cameraf(camera* self, float distance);
void horizontal_strafe_left__v__PZ6cameraf(camera* self, float distance);
void horizontal_strafe_right__v__PZ6cameraf(camera* self, float distance);
// Turns about y (yaw: positive turns right), x (pitch: positive looks down) and z (roll).
void yaw__v__PZ6cameraf(camera* self, float degrees);
void pitch__v__PZ6cameraf(camera* self, float degrees);
void roll__v__PZ6cameraf(camera* self, float degrees);
}
