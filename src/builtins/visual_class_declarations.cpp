// Entry tables of visobj, visobj_2d and the image family with the thumbnail.
#include "builtins/visual_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/effects/display_2d_object.h"
#include "objects/images/image_objects.h"
#include "objects/images/thumbnail_object.h"
#include "objects/visual/scene_containers.h"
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

// The buffer shown (also image), the region holding its uploaded picture and the stamp uploaded.
const std::vector<BuiltinEntry>& display_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("image_in", "&image_buffer"),
        entry_alias("image", "&image_buffer", "0"),
        entry_property("TEXTURE_CACHE_ENTRY", "void*"),
        entry_property("UPDATED", "uint32"),
        entry_constructor(N(C1__v__PZ10display_2d)),
        entry_destructor(N(D1__v__PZ10display_2d)),
    };
    return entries;
}

// No runtime pass reads the two flags.
const std::vector<BuiltinEntry>& group_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("is_private", "bool"),
        entry_property("is_flattened", "bool"),
        entry_constructor(N(C1__v__PZ5group)),
        entry_destructor(N(D1__v__PZ5group)),
    };
    return entries;
}

// filename and is_alpha_tested run their setters; LOADING_TICKS, the hit mask and its dirty flag
// are the runtime's bookkeeping.
const std::vector<BuiltinEntry>& image_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ5image)),
        entry_property("state", "int32"),
        entry_property("LOADING_TICKS", "uint32"),
        entry_property("max_width", "int32"),
        entry_property("max_height", "int32"),
        entry_property("defer_loading", "bool"),
        entry_property("async", "bool"),
        entry_alias("async_loading", "bool", "6"),
        entry_property("is_alpha_tested", "bool", N(on_set_is_alpha_tested__v__PZ5image)),
        entry_property("has_mipmaps", "bool"),
        entry_property("hit_mask_dirty", "bool"),
        entry_property("hit_mask", "void*"),
        entry_method("save_as", "bool", "string real32", N(save_as__b__PZ5imagePZ6stringf)),
        entry_method("get_tag", "string", "string", N(get_tag__PZ6string__PZ5imagePZ6string)),
        entry_constructor(N(C1__v__PZ5image)),
        entry_destructor(N(D1__v__PZ5image)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& image_reflected_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("gap", "int32"),
        entry_property("min_alpha", "int32"),
        entry_property("max_alpha", "int32"),
        entry_property("reflection_scale", "real32"),
        entry_constructor(N(C1__v__PZ15image_reflected)),
        entry_destructor(N(D1__v__PZ15image_reflected)),
    };
    return entries;
}

// The alignment constants of image_rect and image_rect_reflected: vertical ones start at 1.
#define IMAGE_ALIGN_CONSTANTS                                                                        \
    entry_int_constant("align_left", IMAGE_ALIGN_LEFT), entry_int_constant("align_centre", IMAGE_ALIGN_CENTRE), \
            entry_int_constant("align_center", IMAGE_ALIGN_CENTRE),                                  \
            entry_int_constant("align_right", IMAGE_ALIGN_RIGHT),                                    \
            entry_int_constant("valign_bottom", IMAGE_VALIGN_BOTTOM),                                \
            entry_int_constant("valign_centre", IMAGE_VALIGN_CENTRE),                                \
            entry_int_constant("valign_center", IMAGE_VALIGN_CENTRE),                                \
            entry_int_constant("valign_top", IMAGE_VALIGN_TOP)

const std::vector<BuiltinEntry>& image_rect_entries() {
    static const std::vector<BuiltinEntry> entries = {
        IMAGE_ALIGN_CONSTANTS,
        entry_property("valign", "int32"),
        entry_property("align", "int32"),
        entry_constructor(N(C1__v__PZ10image_rect)),
        entry_destructor(N(D1__v__PZ10image_rect)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& image_rect_reflected_entries() {
    static const std::vector<BuiltinEntry> entries = {
        IMAGE_ALIGN_CONSTANTS,
        entry_property("gap", "int32"),
        entry_property("min_alpha", "int32"),
        entry_property("max_alpha", "int32"),
        entry_property("reflection_scale", "real32"),
        entry_property("valign", "int32"),
        entry_property("align", "int32"),
        entry_constructor(N(C1__v__PZ20image_rect_reflected)),
        entry_destructor(N(D1__v__PZ20image_rect_reflected)),
    };
    return entries;
}

#undef IMAGE_ALIGN_CONSTANTS

// contents_position and contents_size give the centre cell after each draw.
const std::vector<BuiltinEntry>& image_slicer_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("slice_left", "int32"),
        entry_property("slice_right", "int32"),
        entry_property("slice_top", "int32"),
        entry_property("slice_bottom", "int32"),
        entry_property("contents_position", "vec2"),
        entry_alias("contents_x", "real32", "4 0"),
        entry_alias("contents_y", "real32", "4 1"),
        entry_property("contents_size", "vec2"),
        entry_alias("contents_width", "real32", "5 0"),
        entry_alias("contents_height", "real32", "5 1"),
        entry_constructor(N(C1__v__PZ12image_slicer)),
        entry_destructor(N(D1__v__PZ12image_slicer)),
    };
    return entries;
}

// An image asked for at thumbnail size; preferred is the size its container would like to give it.
const std::vector<BuiltinEntry>& thumbnail_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("preferred", "vec2"),
        entry_alias("preferred_width", "real32", "0 0"),
        entry_alias("preferred_height", "real32", "0 1"),
        entry_constructor(N(C1__v__PZ9thumbnail)),
        entry_destructor(N(D1__v__PZ9thumbnail)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> visual_class_declarations() {
    return {
        {"visobj", TYPE_VISOBJ, visobj_entries},
        {"visobj_2d", TYPE_VISOBJ_2D, visobj_2d_entries},
        {"display_2d", TYPE_DISPLAY_2D, display_2d_entries},
        {"group", TYPE_GROUP, group_entries},
        {"image", TYPE_IMAGE, image_entries},
        {"image_reflected", TYPE_IMAGE_REFLECTED, image_reflected_entries},
        {"image_rect", TYPE_IMAGE_RECT, image_rect_entries},
        {"image_rect_reflected", TYPE_IMAGE_RECT_REFLECTED, image_rect_reflected_entries},
        {"image_slicer", TYPE_IMAGE_SLICER, image_slicer_entries},
        {"thumbnail", TYPE_THUMBNAIL, thumbnail_entries},
    };
}
