// The records of the visual object classes: visobj, visobj_2d, visobj_3d, VISOBJ_CAMERA and
// VISOBJ_CAMERA_AND_3D.
//
// Each is a plain standard-layout struct laid out as compiled code lays out the script class: the
// base record as first member, then the class's own members in declaration order with natural
// x86-64 alignment (no reuse of a base's tail padding). Aliases (width, x, scale_x, ...) share the
// storage of the member they name and add nothing here. Upper-case members are the runtime's own:
// the draw passes write the CALCULATED_ ones every frame, concrete classes set the call-backs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "renderers/mesh_records.h"
#include "support/core/object.h"
#include "support/geometry/vector_types.h"

struct MAP;
struct effect;

// hit_detection_mode values.
enum HitDetectionMode : int32_t { HIT_NONE = 0, HIT_BOUNDS = 1, HIT_RECTANGLE = 2, HIT_CALLBACK_MODE = 3 };

// Draw step of a concrete class: brings its drawing up to date and answers 0 when its mesh
// components are to be drawn now, anything else to draw nothing this frame.
using VisobjRenderCallback = int32_t (*)(object* self);
// Precise hit test of a concrete class: whether the point (system coordinates) hits the object.
using VisobjHitCallback = bool (*)(object* self, float x, float y);
// Reaction of a concrete class to a change of `visible`.
using VisobjSetVisibleCallback = void (*)(object* self);

struct visobj {
    object base;
    bool visible;
    bool culled;
    uint32_t tint;
    int32_t blendmode;
    mat4 projection_matrix;
    mat4 view_matrix;
    mat4 world_matrix;
    int32_t mesh_component_count;
    mesh_component** mesh_components;
    bool i_own_mesh_components;
    VisobjRenderCallback RENDER_CALLBACK;
    VisobjHitCallback HIT_CALLBACK;
    VisobjSetVisibleCallback SET_VISIBLE_CALLBACK;
    struct material* material;
    struct effect* effect;
    bool CALCULATED_VISIBILITY;
    uint32_t CALCULATED_TINT;
    struct effect* CALCULATED_EFFECT;
    bool dirty;
    int32_t hit_detection_mode;
    MAP* materials;  // array of material pointers, one per component; null when absent
};

struct visobj_2d {
    visobj base;
    vec2 size;      // width, height
    vec2 native;    // native_width, native_height
    vec2 position;  // x, y
    vec2 scale;     // scale_width, scale_height
    vec2 origin;    // origin_x, origin_y
    vec2 skew;      // skew_x, skew_y
    float angle;    // degrees about z
    float margin;
    int32_t flags;
    float min_x, max_x, min_y, max_y;  // bounds in system coordinates, written by the 2D pass
    uint8_t color_mask;
    bool query_inert;
    object* clip_object;
};

struct visobj_3d {
    visobj base;
    vec3 size;
    vec3 native;
    vec3 position;
    vec3 scale;
    vec3 origin;
    vec3 rotation;  // degrees about x, y and z
    quat orientation;
    vec3 velocity;  // units per second
    int32_t flags;
    float min_x, max_x, min_y, max_y, min_z, max_z;
};

struct VISOBJ_CAMERA {
    visobj_2d base;
    vec3 eye;
    vec3 up;
    vec3 look_at;
    quat orientation;  // (0, 0, 0, 0) until eye, up or look_at is assigned
    float frustum_near;
    float frustum_far;
    float fov;  // vertical field of view in degrees
    object* world;
    int32_t color_mask;  // bit 0 red, 1 green, 2 blue, 3 alpha
    bool is_isometric;
};

struct VISOBJ_CAMERA_AND_3D {
    VISOBJ_CAMERA base;
    vec3 native;
    vec3 rotate;  // degrees about x, y and z
    vec3 SCALE;
    quat orientation;
};

static_assert(std::is_standard_layout_v<visobj> && std::is_standard_layout_v<visobj_2d> &&
              std::is_standard_layout_v<visobj_3d> && std::is_standard_layout_v<VISOBJ_CAMERA> &&
              std::is_standard_layout_v<VISOBJ_CAMERA_AND_3D>);
// The header is a whole first member and the three matrices follow the 4-byte fields unpadded.
static_assert(offsetof(visobj, visible) == sizeof(object) && offsetof(visobj, projection_matrix) == 36 &&
              offsetof(visobj, mesh_component_count) == 240 && offsetof(visobj, mesh_components) == 248 &&
              offsetof(visobj, materials) == 328 && sizeof(visobj) == 336);
static_assert(offsetof(visobj_2d, size) == sizeof(visobj) && offsetof(visobj_2d, clip_object) == 416 &&
              sizeof(visobj_2d) == 424);
static_assert(offsetof(VISOBJ_CAMERA, eye) == sizeof(visobj_2d) && offsetof(visobj_3d, size) == sizeof(visobj));
