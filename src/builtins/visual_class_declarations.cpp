// Entry tables of visobj and visobj_2d.
#include "builtins/visual_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/visual/visual_objects.h"

#define N(function) native_address(function)

namespace {

// The upper-case members are the runtime's: the concrete class's call-backs and what the draw
// passes calculate every frame.
const std::vector<BuiltinEntry>& visobj_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("visible", "bool", N(on_set_visible__v__PZ6visobj)),
        entry_property("culled", "bool"),
        entry_property("tint", "color"),
        entry_property("blendmode", "int32"),
        entry_property("projection_matrix", "mat4"),
        entry_property("view_matrix", "mat4"),
        entry_property("world_matrix", "mat4"),
        entry_property("mesh_component_count", "int32"),
        entry_property("mesh_components", "&mesh_component"),
        entry_property("i_own_mesh_components", "bool"),
        entry_property("RENDER_CALLBACK", "void*"),
        entry_property("HIT_CALLBACK", "void*"),
        entry_property("SET_VISIBLE_CALLBACK", "void*"),
        entry_property("material", "&material"),
        entry_property("effect", "&effect"),
        entry_property("CALCULATED_VISIBILITY", "bool"),
        entry_property("CALCULATED_TINT", "color"),
        entry_property("CALCULATED_EFFECT", "&effect"),
        entry_property("dirty", "bool"),
        entry_property("hit_detection_mode", "int32"),
        entry_property("materials", "&material[]"),
        entry_constructor(N(C1__v__PZ6visobj)),
        entry_destructor(N(D1__v__PZ6visobj)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& visobj_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("size", "vec2"),
        entry_alias("width", "real32", "0 0"),
        entry_alias("height", "real32", "0 1"),
        entry_property("native", "vec2"),
        entry_alias("native_width", "real32", "1 0"),
        entry_alias("native_height", "real32", "1 1"),
        entry_property("position", "vec2"),
        entry_alias("x", "real32", "2 0"),
        entry_alias("y", "real32", "2 1"),
        entry_property("scale", "vec2"),
        entry_alias("scale_width", "real32", "3 0"),
        entry_alias("scale_height", "real32", "3 1"),
        entry_property("origin", "vec2"),
        entry_alias("origin_x", "real32", "4 0"),
        entry_alias("origin_y", "real32", "4 1"),
        entry_property("skew", "vec2"),
        entry_alias("skew_x", "real32", "5 0"),
        entry_alias("skew_y", "real32", "5 1"),
        entry_property("angle", "real32"),
        entry_property("margin", "real32"),
        entry_property("flags", "int32"),
        entry_property("min_x", "real32"),
        entry_property("max_x", "real32"),
        entry_property("min_y", "real32"),
        entry_property("max_y", "real32"),
        entry_property("color_mask", "uint8"),
        entry_property("query_inert", "bool"),
        entry_property("clip_object", "&object"),
        entry_method("system_to_local", "bool", "&vec3", N(system_to_local__b__PZ9visobj_2dPZ4vec3)),
        entry_method("local_to_system", "bool", "&vec3", N(local_to_system__b__PZ9visobj_2dPZ4vec3)),
        entry_method("mouse_capture", "void", "", N(mouse_capture__v__PZ9visobj_2d)),
        entry_method("mouse_trap", "void", "", N(mouse_trap__v__PZ9visobj_2d)),
        entry_constructor(N(C1__v__PZ9visobj_2d)),
        entry_destructor(N(D1__v__PZ9visobj_2d)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> visual_class_declarations() {
    return {
        {"visobj", TYPE_VISOBJ, visobj_entries},
        {"visobj_2d", TYPE_VISOBJ_2D, visobj_2d_entries},
    };
}
