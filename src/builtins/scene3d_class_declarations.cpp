// Entry tables of the 3D roots and the cameras.
#include "builtins/scene3d_class_declarations.h"

#include "builtins/entry_builders.h"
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

}  // namespace

std::vector<ClassDeclaration> scene3d_class_declarations() {
    return {
        {"visobj_camera", TYPE_VISOBJ_CAMERA, visobj_camera_entries},
        {"visobj_camera_and_3d", TYPE_VISOBJ_CAMERA_AND_3D, visobj_camera_and_3d_entries},
        {"visobj_3d", TYPE_VISOBJ_3D, visobj_3d_entries},
    };
}
