// Entry tables of path_2d, path_3d and shape.
#include "builtins/shape_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/shapes/path_objects.h"
#include "objects/shapes/shape_object.h"
#include "objects/shapes/shape_stroke.h"

#define N(function) native_address(function)

namespace {

// stroke_color, tolerance and closed mark the path dirty; the hidden lists are the path's own.
const std::vector<BuiltinEntry>& path_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("stroke_color", "color", N(on_set_stroke_color__v__PZ7path_2d)),
        entry_alias("stroke", "color", "0"),
        entry_alias("stroke_alpha", "uint8", "0 3"),
        entry_property("COMPONENTS", "void*"),
        entry_property("offset", "vec2"),
        entry_property("length", "real32"),
        entry_property("mass", "real32"),
        entry_property("CURRENT_STROKE_WIDTH", "real32"),
        entry_property("tolerance", "real32", N(on_set_tolerance__v__PZ7path_2d)),
        entry_property("closed", "bool", N(on_set_closed__v__PZ7path_2d)),
        entry_property("POINTS", "void*"),
        entry_method("do_move", "void", "real32 real32", N(do_move__v__PZ7path_2dff)),
        entry_method("do_line", "void", "real32 real32", N(do_line__v__PZ7path_2dff)),
        entry_method("do_shift", "void", "real32 real32", N(do_shift__v__PZ7path_2dff)),
        entry_method("do_spline", "void", "real32 real32 real32 real32 real32 real32",
                     N(do_spline__v__PZ7path_2dffffff)),
        entry_method("do_lines", "void", "real32 ...", N(do_lines__v__PZ7path_2dfz)),
        entry_method("do_close", "void", "", N(do_close__v__PZ7path_2d)),
        entry_method("do_stroke_width", "void", "real32", N(do_stroke_width__v__PZ7path_2df)),
        entry_method("clear", "void", "", N(clear__v__PZ7path_2d)),
        entry_constructor(N(C1__v__PZ7path_2d)),
        entry_destructor(N(D1__v__PZ7path_2d)),
    };
    return entries;
}

// Coordinates in threes, no width factor, and only the alpha alias of the stroke colour.
const std::vector<BuiltinEntry>& path_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("stroke_color", "color", N(on_set_stroke_color__v__PZ7path_3d)),
        entry_alias("stroke_alpha", "uint8", "0 3"),
        entry_property("COMPONENTS", "void*"),
        entry_property("offset", "vec2"),
        entry_property("length", "real32"),
        entry_property("mass", "real32"),
        entry_property("tolerance", "real32", N(on_set_tolerance__v__PZ7path_3d)),
        entry_property("closed", "bool", N(on_set_closed__v__PZ7path_3d)),
        entry_property("POINTS", "void*"),
        entry_method("do_move", "void", "real32 real32 real32", N(do_move__v__PZ7path_3dfff)),
        entry_method("do_line", "void", "real32 real32 real32", N(do_line__v__PZ7path_3dfff)),
        entry_method("do_shift", "void", "real32 real32 real32", N(do_shift__v__PZ7path_3dfff)),
        entry_method("do_spline", "void", "real32 real32 real32 real32 real32 real32 real32 real32 real32",
                     N(do_spline__v__PZ7path_3dfffffffff)),
        entry_method("do_lines", "void", "real32 ...", N(do_lines__v__PZ7path_3dfz)),
        entry_method("do_close", "void", "", N(do_close__v__PZ7path_3d)),
        entry_method("clear", "void", "", N(clear__v__PZ7path_3d)),
        entry_constructor(N(C1__v__PZ7path_3d)),
        entry_destructor(N(D1__v__PZ7path_3d)),
    };
    return entries;
}

// filename loads at once and outlines (like edit_on) starts editing; every other setter only marks
// the shape dirty. The join constants run opposite to the cap constants.
const std::vector<BuiltinEntry>& shape_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("cap_butt", CAP_BUTT),
        entry_int_constant("cap_round", CAP_ROUND),
        entry_int_constant("cap_square", CAP_SQUARE),
        entry_int_constant("join_none", JOIN_NONE),
        entry_int_constant("join_miter", JOIN_MITER),
        entry_int_constant("join_mitre", JOIN_MITER),
        entry_int_constant("join_round", JOIN_ROUND),
        entry_int_constant("join_bevel", JOIN_BEVEL),
        entry_int_constant("type_stretch", STROKE_STRETCH),
        entry_int_constant("type_chase", STROKE_CHASE),
        entry_int_constant("type_lead", STROKE_LEAD),
        entry_int_constant("type_repeat", STROKE_REPEAT),
        entry_int_constant("type_repeat_whole", STROKE_REPEAT_WHOLE),
        entry_int_constant("fill_rule_nonzero", 0),
        entry_int_constant("fill_rule_odd", 1),
        entry_int_constant("fill_rule_positive", 2),
        entry_int_constant("fill_rule_negative", 3),
        entry_int_constant("fill_rule_abs_geq_two", 4),
        entry_property("filename", "string", N(on_set_filename__v__PZ5shape)),
        entry_property("MODEL", "void*"),
        entry_property("stroke_texture", "&texture", N(on_set_stroke_texture__v__PZ5shape)),
        entry_property("fill_texture", "&texture", N(on_set_fill_texture__v__PZ5shape)),
        entry_property("I_SCALE", "vec2"),
        entry_property("fill_color", "color", N(on_set_fill_color__v__PZ5shape)),
        entry_alias("fill", "color", "5"),
        entry_alias("fill_alpha", "int8", "5 3"),
        entry_property("outline_color", "color", N(on_set_outline_color__v__PZ5shape)),
        entry_property("stroke_cap", "int32", N(on_set_stroke_cap__v__PZ5shape)),
        entry_property("stroke_join", "int32", N(on_set_stroke_join__v__PZ5shape)),
        entry_property("fill_rule", "int32", N(on_set_fill_rule__v__PZ5shape)),
        entry_property("stroke_type", "int32", N(on_set_stroke_type__v__PZ5shape)),
        entry_property("stroke_width", "real32", N(on_set_stroke_width__v__PZ5shape)),
        entry_property("miter_limit", "real32", N(on_set_miter_limit__v__PZ5shape)),
        entry_property("outline_width", "real32", N(on_set_outline_width__v__PZ5shape)),
        entry_property("dash_offset", "real32", N(on_set_dash_offset__v__PZ5shape)),
        entry_property("filled", "bool", N(on_set_filled__v__PZ5shape)),
        entry_property("rescale_points", "bool", N(on_set_rescale_points__v__PZ5shape)),
        entry_property("outlines", "bool", N(on_set_outlines__v__PZ5shape)),
        entry_property("EDITING", "bool"),
        entry_property("DASHES", "void*"),
        entry_property("MODELBUILDER", "void*"),
        entry_method("edit_on", "void", "", N(on_set_outlines__v__PZ5shape)),
        entry_method("edit_off", "void", "", N(edit_off__v__PZ5shape)),
        entry_method("dashes", "void", "real32 ...", N(dashes__v__PZ5shapefz)),
        entry_constructor(N(C1__v__PZ5shape)),
        entry_destructor(N(D1__v__PZ5shape)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> shape_class_declarations() {
    return {
        {"path_2d", TYPE_PATH_2D, path_2d_entries},
        {"path_3d", TYPE_PATH_3D, path_3d_entries},
        {"shape", TYPE_SHAPE, shape_entries},
    };
}
