// The editable text on the real layout with the committed monospaced font: typing escapes markup
// characters and the caret steps over them, replacing an entity, moving between lines and scrolling
// a text taller than the object, and the caret and selection drawn at the glyphs' positions.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_queries.h"
#include "platform/window/clipboard.h"
#include "text_test_layer.h"

namespace {

// The objects here are laid out with real glyph advances, so expected x positions are multiples of
// A while offsets count UTF-16 units of the markup. The two differ as soon as a character is
// escaped.
class EditableTextLayout : public TextLayer {
protected:
    void TearDown() override {
        // The editables are destroyed before the base fixture tears down, because they sit in its
        // layer and point to its style.
        for (text_editable_2d* t : editables) D1__v__PZ16text_editable_2d(t);
        TextLayer::TearDown();
    }

    // An editable text of the given size with the base style, laid out with the markup.
    text_editable_2d* make_editable(float width, float height, const std::string& markup) {
        auto* t = reinterpret_cast<text_editable_2d*>(
            make_object(TYPE_TEXT_EDITABLE_2D, nullptr, sizeof(text_editable_2d)));
        C1__v__PZ16text_editable_2d(t);
        // Size and style are in place before set_text at the end, since the lines are broken and
        // cut off by them.
        t->base.base.size = {width, height};
        t->base.style = base;
        layer->tree_add(nullptr, &t->base.base.base.base);
        editables.push_back(t);
        set_text(&t->base, markup);
        return t;
    }

    static std::u16string markup_of(const text_editable_2d* t) { return text_markup(t->base.text); }

    // The caret placed at the offset's drawn position, as a script assigning cursor_pos does.
    void place_caret(text_editable_2d* t, int32_t offset) {
        // The offset goes through the layout and back: it is turned into a position, and the
        // handler must find the same offset from that position. A failed assertion leaves only
        // this helper, not the calling test.
        vec2 at{};
        ASSERT_TRUE(text_offset_position(&t->base, offset, &at)) << offset;
        t->cursor_pos = at;
        on_set_cursor_pos__v__PZ16text_editable_2d(t);
        ASSERT_EQ(t->cursor_offset, offset);
        // The anchor is moved to the caret as well, so that no range is selected and the next edit
        // acts on a single character.
        t->selection_offset = offset;
    }

    // Filled by make_editable and destroyed in TearDown, so a test must not destroy its object
    // itself.
    std::vector<text_editable_2d*> editables;
};

// After typing, the markup has "a" at 0, the escape at 1 and 2, "b" at 3 and its end at 4, but
// only three glyphs. This is why the offset is 4 while the caret stands at 3 advances.
TEST_F(EditableTextLayout, TypingEscapesMarkupAndTheCaretStepsOverTheEscape) {
    text_editable_2d* t = make_editable(300, 100, "");
    for (char c : std::string("a<b")) insert_right__v__PZ16text_editable_2di(t, c);
    EXPECT_EQ(markup_of(t), u"a\\<b");
    EXPECT_EQ(t->cursor_offset, 4);
    EXPECT_FLOAT_EQ(t->cursor_pos.x, 3 * A);
    cursor_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 3);
    cursor_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 1) << "back over both units of the escape";
    EXPECT_FLOAT_EQ(t->cursor_pos.x, A);
    cursor_right__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 3);
    // The caret is at 3, between the escape and "b". Two units go in there, so the markup grows
    // from four to six units and the line's end moves to 6.
    insert_right__v__PZ16text_editable_2di(t, '>');
    EXPECT_EQ(markup_of(t), u"a\\<\\>b");
    EXPECT_EQ(TextLayer::line_codes(&t->base), std::vector<std::string>{"a<>b\n"}) << "the text's end record";
    cursor_to_end_of_line__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 6);
    cursor_right__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 6) << "not past the end of the text";
    delete_right__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup_of(t), u"a\\<\\>b");
}

// The entity takes units 1 to 5 of the seven. All five give way to the one typed unit, leaving
// three units and the caret at 1 + 1 = 2.
TEST_F(EditableTextLayout, ReplaceModeTypesOverAWholeEntity) {
    text_editable_2d* t = make_editable(300, 100, "x&amp;y");
    place_caret(t, 1);
    set_replace_mode__v__PZ16text_editable_2d(t);
    insert_right__v__PZ16text_editable_2di(t, 'z');
    EXPECT_EQ(markup_of(t), u"xzy");
    EXPECT_EQ(t->cursor_offset, 2);
}

TEST_F(EditableTextLayout, CursorDownOnTheLastVisibleLineScrollsAndEndOfTextReachesTheEnd) {
    text_editable_2d* t = make_editable(300, 30, "l0\nl1\nl2\nl3");
    place_caret(t, 4);  // "1" of "l1"
    ASSERT_EQ(t->base.LINES->size(), 3u) << "two lines fit in 30 units, the third overflows";
    ASSERT_TRUE(t->base.LINES->back().overflow);
    // Each line takes three units with its newline, so the same column one line down is 4 + 3 = 7.
    cursor_down__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->base.first_visible_line, 1) << "scrolled by one line";
    EXPECT_EQ(t->cursor_offset, 7) << "the same column of l2";
    EXPECT_EQ((*t->base.LINES)[0].first, 3) << "l1 is the first visible line";
    cursor_to_end_of_text__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 11);
    cursor_to_start_of_text__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 0);
    EXPECT_EQ(t->base.first_visible_line, 0);
}

// With the caret at 1 and the anchor at 3, "bc" is selected. The object needs the focus, or the
// caret would not be drawn.
TEST_F(EditableTextLayout, TheCaretAndSelectionAreDrawnAtTheGlyphs) {
    text_editable_2d* t = make_editable(300, 100, "abcd");
    place_caret(t, 1);
    t->selection_offset = 3;
    layer->set_focus(&t->base.base.base.base);
    EXPECT_EQ(text_editable_2d_draw_step(&t->base.base.base.base), 0);
    const visobj& v = t->base.base.base;
    const mesh_component* caret = nullptr;
    const mesh_component* selection = nullptr;
    for (int32_t i = 0; i < v.mesh_component_count; ++i) {
        // The components carry no name: the caret is recognised by its smoothing group and the
        // selection by its colour.
        if (v.mesh_components[i]->material.smoothing_group == 1) caret = v.mesh_components[i];
        if (v.mesh_components[i]->material.diffuse == 0xff820078) selection = v.mesh_components[i];
    }
    ASSERT_NE(caret, nullptr);
    ASSERT_NE(selection, nullptr);
    EXPECT_GT(v.mesh_component_count, 2) << "the glyphs are drawn too";
    // Both run the other way round from the glyph quads: with culling they would never show.
    EXPECT_FALSE(caret->material.backface_culling);
    EXPECT_FALSE(selection->material.backface_culling);
    ASSERT_EQ(caret->vertex_count, 4);
    EXPECT_FLOAT_EQ(caret->vertices[2].position.x - caret->vertices[0].position.x, 3);
    const float line_x = (*t->base.LINES)[0].x;
    EXPECT_NEAR(caret->vertices[0].position.x, std::round(line_x + A), 1);
    ASSERT_EQ(selection->vertex_count, 4);
    // The quad runs from anchor to caret, so here its first corner lies to the right of its third.
    EXPECT_NEAR(selection->vertices[0].position.x, std::round(line_x + 3 * A), 1) << "from the anchor";
    EXPECT_NEAR(selection->vertices[2].position.x, std::round(line_x + A), 1) << "to the caret";
}

}  // namespace
