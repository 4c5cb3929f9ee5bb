// The declarations of the visual roots and the text classes: the records compiled code lays out match
// the host's records member by member, second names land on the right member or component, the
// constants hold their values, and every native is bound under its export name.
#include <gtest/gtest.h>

#include <llvm/IR/Constants.h>

#include <cstddef>
#include <map>

#include "compiler/registry/native_address.h"
#include "helpers/declared_types_fixture.h"
#include "objects/text/style_object.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_static_2d_object.h"
#include "objects/text/text_records.h"

namespace {

using TextDeclarations = DeclaredTypes;

// Compares the declared visual and text classes with the host structs, resolves their second
// names, looks up their exports and runs the style object's natives directly. The declaration
// tests share the registry and helpers of the DeclaredTypes fixture, while the last test needs no
// registry and works on a plain style struct. Member indexes count from 0 in declaration order,
// and the field table and the alias paths use the same numbering. This macro casts offsetof to
// int64_t, because a size_t inside a braced row would be a narrowing conversion.
#define AT(record, member) int64_t(offsetof(record, member))

// The sizes cover the whole records, while the table below samples members by index. Inserting a
// member in the middle of a declaration shifts the later indexes, so rows further down that class
// fail as well.
TEST_F(TextDeclarations, DeclaredRecordsMatchTheHostRecords) {
    EXPECT_EQ(types.size_of(TYPE_VISOBJ), int64_t(sizeof(visobj)));
    EXPECT_EQ(types.size_of(TYPE_VISOBJ_2D), int64_t(sizeof(visobj_2d)));
    EXPECT_EQ(types.size_of(TYPE_STYLE), int64_t(sizeof(style)));
    EXPECT_EQ(types.size_of(TYPE_TEXT_STATIC_2D), int64_t(sizeof(text_static_2d)));
    EXPECT_EQ(types.size_of(TYPE_TEXT_EDITABLE_2D), int64_t(sizeof(text_editable_2d)));
    expect_fields({
        {TYPE_VISOBJ, 4, "projection_matrix", AT(visobj, projection_matrix)},
        {TYPE_VISOBJ, 8, "mesh_components", AT(visobj, mesh_components)},
        {TYPE_VISOBJ, 18, "dirty", AT(visobj, dirty)},
        {TYPE_VISOBJ, 20, "materials", AT(visobj, materials)},
        {TYPE_VISOBJ_2D, 0, "size", AT(visobj_2d, size)},
        {TYPE_VISOBJ_2D, 13, "color_mask", AT(visobj_2d, color_mask)},
        {TYPE_VISOBJ_2D, 15, "clip_object", AT(visobj_2d, clip_object)},
        {TYPE_STYLE, 0, "font_color", AT(style, font_color)},
        {TYPE_STYLE, 1, "font_filename", AT(style, font_filename)},
        {TYPE_STYLE, 7, "italic", AT(style, italic)},
        {TYPE_STYLE, 8, "hinted", AT(style, hinted)},
        {TYPE_STYLE, 9, "bold", AT(style, bold)},
        {TYPE_STYLE, 17, "bullet", AT(style, bullet)},
        {TYPE_STYLE, 23, "margin_bottom", AT(style, margin_bottom)},
        {TYPE_STYLE, 24, "CHANGED", AT(style, CHANGED)},
        {TYPE_TEXT_STATIC_2D, 0, "text", AT(text_static_2d, text)},
        {TYPE_TEXT_STATIC_2D, 4, "flow_target", AT(text_static_2d, flow_target)},
        {TYPE_TEXT_STATIC_2D, 10, "multiline", AT(text_static_2d, multiline)},
        {TYPE_TEXT_STATIC_2D, 14, "ellipsis", AT(text_static_2d, ellipsis)},
        {TYPE_TEXT_STATIC_2D, 15, "LINES", AT(text_static_2d, LINES)},
        {TYPE_TEXT_STATIC_2D, 17, "MODEL", AT(text_static_2d, MODEL)},
        {TYPE_TEXT_EDITABLE_2D, 0, "LAST_FOCUS", AT(text_editable_2d, LAST_FOCUS)},
        {TYPE_TEXT_EDITABLE_2D, 3, "cursor_pos", AT(text_editable_2d, cursor_pos)},
        {TYPE_TEXT_EDITABLE_2D, 5, "insert_mode", AT(text_editable_2d, insert_mode)},
        {TYPE_TEXT_EDITABLE_2D, 7, "tip_default_mode", AT(text_editable_2d, tip_default_mode)},
        {TYPE_TEXT_EDITABLE_2D, 10, "_hwndTip", AT(text_editable_2d, _hwndTip)},
        {TYPE_TEXT_EDITABLE_2D, 14, "AT_END_OF_TEXT", AT(text_editable_2d, AT_END_OF_TEXT)},
    });
}

// A path gives the member index and, where there is a second number, the component inside that
// member. For example, height is {0, 1}, component 1 of member 0, which is size; fontname is {1},
// the whole of member 1, font_filename.
TEST_F(TextDeclarations, SecondNamesAndConstants) {
    expect_aliases({
        {TYPE_VISOBJ_2D, "width", {0, 0}},       {TYPE_VISOBJ_2D, "height", {0, 1}},
        {TYPE_VISOBJ_2D, "x", {2, 0}},           {TYPE_VISOBJ_2D, "y", {2, 1}},
        {TYPE_VISOBJ_2D, "native_height", {1, 1}}, {TYPE_VISOBJ_2D, "skew_x", {5, 0}},
        {TYPE_STYLE, "fontcolor", {0}},          {TYPE_STYLE, "fontname", {1}},
        {TYPE_STYLE, "filename", {1}},           {TYPE_STYLE, "fontindex", {2}},
        {TYPE_STYLE, "fontsize", {4}},
        {TYPE_TEXT_EDITABLE_2D, "selection_start", {4}},
        {TYPE_TEXT_EDITABLE_2D, "tip_width", {8, 0}},
        {TYPE_TEXT_EDITABLE_2D, "tip_height", {8, 1}},
        {TYPE_TEXT_EDITABLE_2D, "tip_x", {9, 0}},
        {TYPE_TEXT_EDITABLE_2D, "tip_y", {9, 1}},
    });
    // Only integer constants enter the map. The conditional covers a constant without a value
    // record, and dyn_cast_or_null covers both a null value and one that is not a ConstantInt, so
    // these are skipped and not dereferenced.
    std::map<std::string, int64_t> constants;
    for (const ConstantRecord* c : types.type_record(TYPE_STYLE)->constants)
        if (auto* value = llvm::dyn_cast_or_null<llvm::ConstantInt>(c->value ? c->value->value : nullptr))
            constants[c->name] = value->getSExtValue();
    // The maps are compared as a whole, so an extra integer constant fails the test just as a
    // missing one does. The spellings align_centre and align_center are separate keys with the
    // same value, 1.
    EXPECT_EQ(constants, (std::map<std::string, int64_t>{{"align_left", 0}, {"align_centre", 1}, {"align_center", 1},
                                                          {"align_right", 2}, {"align_full", 3}, {"align_loose", 4}}));
}

// These names are a selection from each class, checked for presence only.
TEST_F(TextDeclarations, EveryNativeIsBound) {
    const std::set<std::string> bound = bound_names();
    for (const char* name :
         {"C1__v__PZ6visobj", "D1__v__PZ6visobj", "on_set_visible__v__PZ6visobj", "C1__v__PZ9visobj_2d",
          "D1__v__PZ9visobj_2d", "system_to_local__b__PZ9visobj_2dPZ4vec3", "local_to_system__b__PZ9visobj_2dPZ4vec3",
          "mouse_capture__v__PZ9visobj_2d", "mouse_trap__v__PZ9visobj_2d", "C1__v__PZ5style", "D1__v__PZ5style",
          "on_set_font_color__v__PZ5style", "on_set_hinted__v__PZ5style", "on_set_margin_bottom__v__PZ5style",
          "C1__v__PZ14text_static_2d", "D1__v__PZ14text_static_2d", "on_set_text__v__PZ14text_static_2d",
          "on_set_ellipsis__v__PZ14text_static_2d", "on_set_first_visible_character__v__PZ14text_static_2d",
          "C1__v__PZ16text_editable_2d", "D1__v__PZ16text_editable_2d", "insert_right__v__PZ16text_editable_2di",
          "insert_left__v__PZ16text_editable_2di", "goto_line__v__PZ16text_editable_2d", "paste__v__PZ16text_editable_2d",
          "on_set_tip_position__v__PZ16text_editable_2d", "select_to_end_of_text__v__PZ16text_editable_2d"})
        EXPECT_TRUE(bound.count(name)) << name;
    // The focus handlers belong to the editable text alone, under the static text's export names.
    const TypeRecord* editable = types.type_record(TYPE_TEXT_EDITABLE_2D);
    // The records hold the natives' addresses, so the comparison is with the address of the
    // function itself and not with its name.
    EXPECT_EQ(editable->focus_gained_native, native_address(sF__v__PZ14text_static_2d));
    EXPECT_EQ(editable->focus_lost_native, native_address(cF__v__PZ14text_static_2d));
    // Static text must have no focus handler of its own, even though the exports bear its name.
    EXPECT_EQ(types.type_record(TYPE_TEXT_STATIC_2D)->focus_gained_native, nullptr);
}

// A property's setter records that it was assigned, whatever the value; the bits never clear.
TEST(StyleObject, DefaultsAndAssignedProperties) {
    // The braces zero the struct before the constructor export runs on it, so the nonzero values
    // expected below come from the constructor.
    style s{};
    C1__v__PZ5style(&s);
    EXPECT_EQ(s.font_color, 0x000000FFu);
    EXPECT_EQ(s.bold, 400);
    EXPECT_EQ(s.kerning, 1.0f);
    EXPECT_EQ(s.line_spacing, 1.0f);
    EXPECT_EQ(s.aspect_ratio, 1.0f);
    EXPECT_EQ(s.font_size, 0.0f);
    // Defaults written by the constructor do not count as assignments, so the mask starts empty.
    EXPECT_EQ(s.CHANGED, 0);
    // The setters are called directly, without storing a value first. Each one adds its own bit to
    // CHANGED and leaves the bits set earlier in place.
    on_set_bold__v__PZ5style(&s);  // assigned its default: still set
    on_set_hinted__v__PZ5style(&s);
    on_set_font_color__v__PZ5style(&s);
    EXPECT_EQ(s.CHANGED, STYLE_BOLD | STYLE_HINTED | STYLE_FONT_COLOR);
    // The line above would still pass if the flags were renumbered; this one fixes their numeric
    // values. Three setters give three bits: 0x800000 + 0x100 + 0x1 = 0x800101.
    EXPECT_EQ(s.CHANGED, 0x800101);
    // Calling a setter again must leave the mask as it is, which rules out toggling or adding the
    // bit.
    on_set_bold__v__PZ5style(&s);
    EXPECT_EQ(s.CHANGED, 0x800101);
    on_set_bold__v__PZ5style(nullptr);  // a null object is ignored
}

}  // namespace
