// Entry tables of the 3D roots and the cameras.
#include "builtins/scene3d_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/scene3d/camera_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/scene_containers.h"
#include "objects/visual/visual_objects.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& visobj_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("size", "vec3"),
        entry_alias("width", "real32", "0 0"),
        entry_alias("height", "real32", "0 1"),
        entry_alias("depth", "real32", "0 2"),
        entry_property("native", "vec3"),
        entry_alias("native_width", "real32", "1 0"),
        entry_alias("native_height", "real32", "1 1"),
        entry_alias("native_depth", "real32", "1 2"),
        entry_property("position", "vec3"),
        entry_alias("x", "real32", "2 0"),
        entry_alias("y", "real32", "2 1"),
        entry_alias("z", "real32", "2 2"),
        entry_property("scale", "vec3"),
        entry_alias("scale_x", "real32", "3 0"),
        entry_alias("scale_y", "real32", "3 1"),
        entry_alias("scale_z", "real32", "3 2"),
        entry_property("origin", "vec3"),
        entry_alias("origin_x", "real32", "4 0"),
        entry_alias("origin_y", "real32", "4 1"),
        entry_alias("origin_z", "real32", "4 2"),
        entry_property("rotation", "vec3"),
        entry_alias("rotate_x", "real32", "5 0"),
        entry_alias("rotate_y", "real32", "5 1"),
        entry_alias("rotate_z", "real32", "5 2"),
        entry_property("orientation", "quat"),
        entry_alias("orientation_x", "real32", "6 0"),
        entry_alias("orientation_y", "real32", "6 1"),
        entry_alias("orientation_z", "real32", "6 2"),
        entry_alias("orientation_w", "real32", "6 3"),
        entry_property("velocity", "vec3"),
        entry_alias("velocity_x", "real32", "7 0"),
        entry_alias("velocity_y", "real32", "7 1"),
        entry_alias("velocity_z", "real32", "7 2"),
        entry_property("flags", "int32"),
        entry_property("min_x", "real32"),
        entry_property("max_x", "real32"),
        entry_property("min_y", "real32"),
        entry_property("max_y", "real32"),
        entry_property("min_z", "real32"),
        entry_property("max_z", "real32"),
        entry_method("system_to_local", "bool", "&vec3", N(system_to_local__b__PZ9visobj_3dPZ4vec3)),
        entry_method("local_to_system", "bool", "&vec3", N(local_to_system__b__PZ9visobj_3dPZ4vec3)),
        entry_constructor(N(C1__v__PZ9visobj_3d)),
        entry_destructor(N(D1__v__PZ9visobj_3d)),
    };
    return entries;
}

// eye, up and look_at share one setter body, bound under three names; color_mask repeats the
// visobj_2d member with another type and takes storage of its own.
const std::vector<BuiltinEntry>& visobj_camera_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("eye", "vec3", N(on_set_eye__v__PZ13VISOBJ_CAMERA)),
        entry_alias("eye_x", "real32", "0 0"),
        entry_alias("eye_y", "real32", "0 1"),
        entry_alias("eye_z", "real32", "0 2"),
        entry_property("up", "vec3", N(on_set_up__v__PZ13VISOBJ_CAMERA)),
        entry_alias("up_x", "real32", "1 0"),
        entry_alias("up_y", "real32", "1 1"),
        entry_alias("up_z", "real32", "1 2"),
        entry_property("look_at", "vec3", N(on_set_look_at__v__PZ13VISOBJ_CAMERA)),
        entry_alias("look_at_x", "real32", "2 0"),
        entry_alias("look_at_y", "real32", "2 1"),
        entry_alias("look_at_z", "real32", "2 2"),
        entry_property("orientation", "quat"),
        entry_alias("orientation_x", "real32", "3 0"),
        entry_alias("orientation_y", "real32", "3 1"),
        entry_alias("orientation_z", "real32", "3 2"),
        entry_alias("orientation_w", "real32", "3 3"),
        entry_property("frustum_near", "real32"),
        entry_alias("frustrum_near", "real32", "4"),
        entry_property("frustum_far", "real32"),
        entry_alias("frustrum_far", "real32", "5"),
        entry_property("fov", "real32"),
        entry_alias("field_of_view", "real32", "6"),
        entry_property("world", "&object"),
        entry_property("color_mask", "int32"),
        entry_property("is_isometric", "bool"),
        entry_constructor(N(C1__v__PZ13VISOBJ_CAMERA)),
        entry_destructor(N(D1__v__PZ13VISOBJ_CAMERA)),
    };
    return entries;
}

// fog_color is real32 to scripts although it holds a colour's bits.
const std::vector<BuiltinEntry>& camera_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("lod", "real32"),
        entry_property("pov_offset", "vec3"),
        entry_alias("pov_offset_x", "real32", "1 0"),
        entry_alias("pov_offset_y", "real32", "1 1"),
        entry_alias("pov_offset_z", "real32", "1 2"),
        entry_property("fog_color", "real32"),
        entry_property("fog_start", "real32"),
        entry_property("fog_end", "real32"),
        entry_property("fog_density", "real32"),
        entry_property("fog_enabled", "bool"),
        entry_property("linear_fog", "bool"),
        entry_property("pixel_fog", "bool"),
        entry_property("range_fog", "bool"),
        entry_method("forward", "void", "real32", N(forward__v__PZ6cameraf)),
        entry_method("horizontal_forward", "void", "real32", N(horizontal_forward__v__PZ6cameraf)),
        entry_method("back", "void", "real32", N(back__v__PZ6cameraf)),
        entry_method("horizontal_back", "void", "real32", N(horizontal_back__v__PZ6cameraf)),
        entry_method("strafe_left", "void", "real32", N(strafe_left__v__PZ6cameraf)),
        entry_method("horizontal_strafe_left", "void", "real32", N(horizontal_strafe_left__v__PZ6cameraf)),
        entry_method("strafe_right", "void", "real32", N(strafe_right__v__PZ6cameraf)),
        entry_method("horizontal_strafe_right", "void", "real32", N(horizontal_strafe_right__v__PZ6cameraf)),
        entry_method("strafe_up", "void", "real32", N(strafe_up__v__PZ6cameraf)),
        entry_method("strafe_down", "void", "real32", N(strafe_down__v__PZ6cameraf)),
        entry_method("yaw", "void", "real32", N(yaw__v__PZ6cameraf)),
        entry_method("pitch", "void", "real32", N(pitch__v__PZ6cameraf)),
        entry_method("roll", "void", "real32", N(roll__v__PZ6cameraf)),
        entry_constructor(N(C1__v__PZ6camera)),
        entry_destructor(N(D1__v__PZ6camera)),
    };
    return entries;
}

// The scale lives in the hidden SCALE, named through scale_x to scale_z; visobj_2d's vec2 scale
// stays separate, as do the repeated native and orientation.
const std::vector<BuiltinEntry>& visobj_camera_and_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("native", "vec3"),
        entry_alias("native_x", "real32", "0 0"),
        entry_alias("native_y", "real32", "0 1"),
        entry_alias("native_z", "real32", "0 2"),
        entry_property("rotate", "vec3"),
        entry_alias("rotate_x", "real32", "1 0"),
        entry_alias("rotate_y", "real32", "1 1"),
        entry_alias("rotate_z", "real32", "1 2"),
        entry_property("SCALE", "vec3"),
        entry_alias("scale_x", "real32", "2 0"),
        entry_alias("scale_y", "real32", "2 1"),
        entry_alias("scale_z", "real32", "2 2"),
        entry_property("orientation", "quat"),
        entry_alias("orientation_x", "real32", "3 0"),
        entry_alias("orientation_y", "real32", "3 1"),
        entry_alias("orientation_z", "real32", "3 2"),
        entry_alias("orientation_w", "real32", "3 3"),
        entry_constructor(N(C1__v__PZ20VISOBJ_CAMERA_AND_3D)),
        entry_destructor(N(D1__v__PZ20VISOBJ_CAMERA_AND_3D)),
    };
    return entries;
}

// The members keep their historical spelling "attentuation"; LIGHT_TYPE is the runtime's own.
const std::vector<BuiltinEntry>& light_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("LIGHT_TYPE", "int32"),
        entry_property("ambient", "color"),
        entry_property("diffuse", "color"),
        entry_property("specular", "color"),
        entry_property("constant_attentuation", "real32"),
        entry_property("linear_attentuation", "real32"),
        entry_property("quadratic_attentuation", "real32"),
        entry_property("falloff_angle", "real32"),
        entry_property("falloff_exponent", "real32"),
        entry_property("cast_shadows", "bool"),
        entry_constructor(N(C1__v__PZ5LIGHT)),
        entry_destructor(N(D1__v__PZ5LIGHT)),
    };
    return entries;
}

// The four kinds add no members: only their constructors differ.
const std::vector<BuiltinEntry>& light_ambient_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ13light_ambient)),
        entry_destructor(N(D1__v__PZ13light_ambient)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& light_directional_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ17light_directional)),
        entry_destructor(N(D1__v__PZ17light_directional)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& light_point_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ11light_point)),
        entry_destructor(N(D1__v__PZ11light_point)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& light_spot_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ10light_spot)),
        entry_destructor(N(D1__v__PZ10light_spot)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& world_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("gravity", "vec3"),
        entry_alias("gravity_x", "real32", "0 0"),
        entry_alias("gravity_y", "real32", "0 1"),
        entry_alias("gravity_z", "real32", "0 2"),
        entry_constructor(N(C1__v__PZ5world)),
        entry_destructor(N(D1__v__PZ5world)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> scene3d_class_declarations() {
    return {
        {"visobj_camera", TYPE_VISOBJ_CAMERA, visobj_camera_entries},
        {"camera", TYPE_CAMERA, camera_entries},
        {"visobj_camera_and_3d", TYPE_VISOBJ_CAMERA_AND_3D, visobj_camera_and_3d_entries},
        {"visobj_3d", TYPE_VISOBJ_3D, visobj_3d_entries},
        {"light", TYPE_LIGHT, light_entries},
        {"light_ambient", TYPE_LIGHT_AMBIENT, light_ambient_entries},
        {"light_directional", TYPE_LIGHT_DIRECTIONAL, light_directional_entries},
        {"light_point", TYPE_LIGHT_POINT, light_point_entries},
        {"light_spot", TYPE_LIGHT_SPOT, light_spot_entries},
        {"world", TYPE_WORLD, world_entries},
    };
}
