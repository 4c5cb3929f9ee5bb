// Entry tables of style, text_static_2d and text_editable_2d.
#include "builtins/text_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/text/style_object.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_static_2d_object.h"

#define N(function) native_address(function)

namespace {

// Every property has a setter that only records the assignment; CHANGED is the record of them.
const std::vector<BuiltinEntry>& style_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("align_left", ALIGN_LEFT),
        entry_int_constant("align_centre", ALIGN_CENTRE),
        entry_int_constant("align_center", ALIGN_CENTRE),
        entry_int_constant("align_right", ALIGN_RIGHT),
        entry_int_constant("align_full", ALIGN_FULL),
        entry_int_constant("align_loose", ALIGN_LOOSE),
        entry_property("font_color", "color", N(on_set_font_color__v__PZ5style)),
        entry_alias("fontcolor", "color", "0"),
        entry_property("font_filename", "string", N(on_set_font_filename__v__PZ5style)),
        entry_alias("fontname", "string", "1"),
        entry_alias("filename", "string", "1"),
        entry_property("font_index", "int32", N(on_set_font_index__v__PZ5style)),
        entry_alias("fontindex", "int32", "2"),
        entry_property("family", "string", N(on_set_family__v__PZ5style)),
        entry_property("font_size", "real32", N(on_set_font_size__v__PZ5style)),
        entry_alias("fontsize", "real32", "4"),
        entry_property("tracking", "real32", N(on_set_tracking__v__PZ5style)),
        entry_property("kerning", "real32", N(on_set_kerning__v__PZ5style)),
        entry_property("italic", "bool", N(on_set_italic__v__PZ5style)),
        entry_property("hinted", "bool", N(on_set_hinted__v__PZ5style)),
        entry_property("bold", "int32", N(on_set_bold__v__PZ5style)),
        entry_property("underline", "int32", N(on_set_underline__v__PZ5style)),
        entry_property("valign", "int32", N(on_set_valign__v__PZ5style)),
        entry_property("voffset", "real32", N(on_set_voffset__v__PZ5style)),
        entry_property("aspect_ratio", "real32", N(on_set_aspect_ratio__v__PZ5style)),
        entry_property("line_spacing", "real32", N(on_set_line_spacing__v__PZ5style)),
        entry_property("align", "int32", N(on_set_align__v__PZ5style)),
        entry_property("bullet_style", "int32", N(on_set_bullet_style__v__PZ5style)),
        entry_property("bullet", "string", N(on_set_bullet__v__PZ5style)),
        entry_property("orphan_count", "int32", N(on_set_orphan_count__v__PZ5style)),
        entry_property("indent_first", "real32", N(on_set_indent_first__v__PZ5style)),
        entry_property("margin_left", "real32", N(on_set_margin_left__v__PZ5style)),
        entry_property("margin_right", "real32", N(on_set_margin_right__v__PZ5style)),
        entry_property("margin_top", "real32", N(on_set_margin_top__v__PZ5style)),
        entry_property("margin_bottom", "real32", N(on_set_margin_bottom__v__PZ5style)),
        entry_property("CHANGED", "int32"),
        entry_constructor(N(C1__v__PZ5style)),
        entry_destructor(N(D1__v__PZ5style)),
    };
    return entries;
}

// text_static_2d: one setter body re-lays the text for every property a script may assign; the
// results and the upper-case layout state have none.
const std::vector<BuiltinEntry>& text_static_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("text", "string", N(on_set_text__v__PZ14text_static_2d)),
        entry_property("empty_text", "string", N(on_set_empty_text__v__PZ14text_static_2d)),
        entry_property("style", "&style", N(on_set_style__v__PZ14text_static_2d)),
        entry_property("empty_style", "&style", N(on_set_empty_style__v__PZ14text_static_2d)),
        entry_property("flow_target", "&text_static_2d", N(on_set_flow_target__v__PZ14text_static_2d)),
        entry_property("first_visible_line", "int32", N(on_set_first_visible_line__v__PZ14text_static_2d)),
        entry_property("last_visible_line", "int32"),
        entry_property("line_count", "int32"),
        entry_property("first_visible_character", "int32", N(on_set_first_visible_character__v__PZ14text_static_2d)),
        entry_property("last_visible_character", "int32"),
        entry_property("multiline", "bool", N(on_set_multiline__v__PZ14text_static_2d)),
        entry_property("word_wrap", "bool", N(on_set_word_wrap__v__PZ14text_static_2d)),
        entry_property("formatting_marks", "bool", N(on_set_formatting_marks__v__PZ14text_static_2d)),
        entry_property("hide_password", "bool", N(on_set_hide_password__v__PZ14text_static_2d)),
        entry_property("ellipsis", "bool", N(on_set_ellipsis__v__PZ14text_static_2d)),
        entry_property("LINES", "void*"),
        entry_property("SPANS", "void*"),
        entry_property("MODEL", "void*"),
        entry_property("LAID_OUT", "void*"),
        entry_constructor(N(C1__v__PZ14text_static_2d)),
        entry_destructor(N(D1__v__PZ14text_static_2d)),
    };
    return entries;
}

// text_editable_2d: _hwndTip and _pTip keep their lower-case names (scripts see them, always null
// here); thirteen methods share the native that does nothing.
const std::vector<BuiltinEntry>& text_editable_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("LAST_FOCUS", "&object"),
        entry_property("cursor_offset", "int32"),
        entry_property("selection_offset", "int32"),
        entry_property("cursor_pos", "vec2", N(on_set_cursor_pos__v__PZ16text_editable_2d)),
        entry_property("selection_pos", "vec2", N(on_set_selection_pos__v__PZ16text_editable_2d)),
        entry_alias("selection_start", "vec2", "4"),
        entry_property("insert_mode", "bool", N(on_set_insert_mode__v__PZ16text_editable_2d)),
        entry_property("tip_visible", "bool", N(on_set_tip_visible__v__PZ16text_editable_2d)),
        entry_property("tip_default_mode", "int32", N(on_set_tip_default_mode__v__PZ16text_editable_2d)),
        entry_property("tip_size", "vec2"),
        entry_alias("tip_width", "real32", "8 0"),
        entry_alias("tip_height", "real32", "8 1"),
        entry_property("tip_position", "vec2", N(on_set_tip_position__v__PZ16text_editable_2d)),
        entry_alias("tip_x", "real32", "9 0"),
        entry_alias("tip_y", "real32", "9 1"),
        entry_property("_hwndTip", "void*"),
        entry_property("_pTip", "void*"),
        entry_property("SIZE_LEFT", "int32"),
        entry_property("SIZE_RIGHT", "int32"),
        entry_property("AT_END_OF_TEXT", "bool"),
        entry_method("set_insert_mode", "void", "", N(set_insert_mode__v__PZ16text_editable_2d)),
        entry_method("set_replace_mode", "void", "", N(set_replace_mode__v__PZ16text_editable_2d)),
        entry_method("delete_left", "void", "", N(delete_left__v__PZ16text_editable_2d)),
        entry_method("delete_right", "void", "", N(delete_right__v__PZ16text_editable_2d)),
        entry_method("delete_line", "void", "", N(delete_line__v__PZ16text_editable_2d)),
        entry_method("delete_to_end_of_line", "void", "", N(delete_to_end_of_line__v__PZ16text_editable_2d)),
        entry_method("delete_to_start_of_line", "void", "", N(delete_to_start_of_line__v__PZ16text_editable_2d)),
        entry_method("delete_to_end_of_text", "void", "", N(delete_to_end_of_text__v__PZ16text_editable_2d)),
        entry_method("delete_to_start_of_text", "void", "", N(delete_to_start_of_text__v__PZ16text_editable_2d)),
        entry_method("select_left", "void", "", N(select_left__v__PZ16text_editable_2d)),
        entry_method("select_right", "void", "", N(select_right__v__PZ16text_editable_2d)),
        entry_method("select_up", "void", "", N(select_up__v__PZ16text_editable_2d)),
        entry_method("select_down", "void", "", N(select_down__v__PZ16text_editable_2d)),
        entry_method("select_line", "void", "", N(select_line__v__PZ16text_editable_2d)),
        entry_method("select_to_end_of_line", "void", "", N(select_to_end_of_line__v__PZ16text_editable_2d)),
        entry_method("select_to_start_of_line", "void", "", N(select_to_start_of_line__v__PZ16text_editable_2d)),
        entry_method("select_word", "void", "", N(select_word__v__PZ16text_editable_2d)),
        entry_method("select_to_end_of_text", "void", "", N(select_to_end_of_text__v__PZ16text_editable_2d)),
        entry_method("select_to_start_of_text", "void", "", N(select_to_start_of_text__v__PZ16text_editable_2d)),
        entry_method("select_none", "void", "", N(select_none__v__PZ16text_editable_2d)),
        entry_method("cursor_left", "void", "", N(cursor_left__v__PZ16text_editable_2d)),
        entry_method("cursor_right", "void", "", N(cursor_right__v__PZ16text_editable_2d)),
        entry_method("cursor_right_extend", "void", "", N(cursor_right_extend__v__PZ16text_editable_2d)),
        entry_method("cursor_up", "void", "", N(cursor_up__v__PZ16text_editable_2d)),
        entry_method("cursor_down", "void", "", N(cursor_down__v__PZ16text_editable_2d)),
        entry_method("cursor_down_extend", "void", "", N(cursor_down_extend__v__PZ16text_editable_2d)),
        entry_method("cursor_to_end_of_line", "void", "", N(cursor_to_end_of_line__v__PZ16text_editable_2d)),
        entry_method("cursor_to_start_of_line", "void", "", N(cursor_to_start_of_line__v__PZ16text_editable_2d)),
        entry_method("cursor_to_end_of_text", "void", "", N(cursor_to_end_of_text__v__PZ16text_editable_2d)),
        entry_method("cursor_to_start_of_text", "void", "", N(cursor_to_start_of_text__v__PZ16text_editable_2d)),
        entry_method("insert_left", "void", "int32", N(insert_left__v__PZ16text_editable_2di)),
        entry_method("insert_right", "void", "int32", N(insert_right__v__PZ16text_editable_2di)),
        entry_method("insert_line", "void", "", N(insert_line__v__PZ16text_editable_2d)),
        entry_method("cut", "void", "", N(cut__v__PZ16text_editable_2d)),
        entry_method("paste", "void", "", N(paste__v__PZ16text_editable_2d)),
        entry_method("copy", "void", "", N(copy__v__PZ16text_editable_2d)),
        entry_method("goto", "void", "", N(goto__v__PZ16text_editable_2d)),
        entry_method("goto_line", "void", "", N(goto_line__v__PZ16text_editable_2d)),
        entry_constructor(N(C1__v__PZ16text_editable_2d)),
        entry_destructor(N(D1__v__PZ16text_editable_2d)),
        entry_focus_gained(N(sF__v__PZ14text_static_2d)),
        entry_focus_lost(N(cF__v__PZ14text_static_2d)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> text_class_declarations() {
    return {
        {"style", TYPE_STYLE, style_entries},
        {"text_static_2d", TYPE_TEXT_STATIC_2D, text_static_2d_entries},
        {"text_editable_2d", TYPE_TEXT_EDITABLE_2D, text_editable_2d_entries},
    };
}
