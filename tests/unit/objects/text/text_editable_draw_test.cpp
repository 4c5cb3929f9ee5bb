// The draw step of an editable text: the selection's quads within one span and across spans and
// lines, the caret's quad in insert and replace mode drawn only while the object has the focus, and
// the caret's blink colour, recoloured every frame without rebuilding the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_editable_draw.h"
#include "helpers/text_edit_fixture.h"

namespace {

constexpr uint32_t kSelectionColor = 0xff820078;

// A quad as its left and right x and its top and bottom y.
struct Box {
    float x0, x1, y0, y1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

class TextEditableDraw : public TextEditFixture {
protected:
    // The object's components whose material has the diffuse colour, as quads in drawing order.
    std::vector<Box> quads_of(text_editable_2d* t, bool (*pick)(const mesh_component&)) {
        std::vector<Box> boxes;
        const visobj& v = t->base.base.base;
        for (int32_t i = 0; i < v.mesh_component_count; ++i) {
            const mesh_component& c = *v.mesh_components[i];
            if (!pick(c)) continue;
            for (int32_t q = 0; q + 3 < c.vertex_count; q += 4) {
                const vertex* p = c.vertices + q;
                boxes.push_back({p[0].position.x, p[2].position.x, p[0].position.y, p[1].position.y});
            }
        }
        return boxes;
    }
    std::vector<Box> selection(text_editable_2d* t) {
        return quads_of(t, [](const mesh_component& c) { return c.material.diffuse == kSelectionColor; });
    }
    std::vector<Box> caret(text_editable_2d* t) {
        return quads_of(t, [](const mesh_component& c) { return c.material.smoothing_group == 1; });
    }
    const mesh_component* caret_component(text_editable_2d* t) {
        const visobj& v = t->base.base.base;
        for (int32_t i = 0; i < v.mesh_component_count; ++i)
            if (v.mesh_components[i]->material.smoothing_group == 1) return v.mesh_components[i];
        return nullptr;
    }
    void draw(text_editable_2d* t) { EXPECT_EQ(text_editable_2d_draw_step(&t->base.base.base.base), 0); }
};

TEST_F(TextEditableDraw, SelectionQuadsCoverTheSelectedGlyphs) {
    struct Case {
        const char* what;
        std::u16string markup;
        int32_t anchor, caret;
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases = {
        {"one span", u"hello", 1, 3, {{10, 30, 0, 20}}},
        {"one span, caret first", u"hello", 3, 1, {{30, 10, 0, 20}}},
        {"nothing selected", u"hello", 2, 2, {{20, 20, 0, 20}}},
        // Spans "ab" (0..20), "cd" (20..40) and "ef" (40..60) split by tags of 3 units.
        {"across spans", u"ab<b>cd<i>ef", 1, 11, {{10, 20, 0, 20}, {20, 40, 0, 20}, {40, 50, 0, 20}}},
        {"across spans, caret first", u"ab<b>cd<i>ef", 11, 1, {{10, 20, 0, 20}, {20, 40, 0, 20}, {40, 50, 0, 20}}},
        // "ab" and its newline (0..30) above "cd".
        {"across lines", u"ab\ncd", 1, 4, {{10, 30, 0, 20}, {0, 10, 20, 40}}},
        {"beyond the text: clamped", u"ab\ncd", 0, 400, {{0, 30, 0, 20}, {0, 10, 20, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_editable_2d* t = make_text(c.markup);
        t->selection_offset = c.anchor;
        t->cursor_offset = c.caret;
        t->base.base.base.dirty = true;
        draw(t);
        EXPECT_EQ(selection(t), c.boxes);
        EXPECT_FALSE(t->base.base.base.dirty);
    }
}

TEST_F(TextEditableDraw, TheCaretIsDrawnWhileTheObjectHasTheFocus) {
    text_editable_2d* t = make_text(u"hello");
    place_caret(t, 1);
    t->base.base.base.dirty = true;
    draw(t);
    EXPECT_TRUE(caret(t).empty()) << "no focus, no caret";

    layer->set_focus(&t->base.base.base.base);
    draw(t);
    EXPECT_EQ(t->LAST_FOCUS, &t->base.base.base.base) << "a focus change rebuilds";
    EXPECT_EQ(caret(t), (std::vector<Box>{{10, 13, 0, 20}})) << "insert mode: a 3-unit bar";

    set_replace_mode__v__PZ16text_editable_2d(t);
    draw(t);
    EXPECT_EQ(caret(t), (std::vector<Box>{{10, 20, 0, 20}})) << "replace mode: the glyph's width";

    place_caret(t, 5);
    draw(t);
    EXPECT_EQ(caret(t), (std::vector<Box>{{50, 53, 0, 20}})) << "at the end: a bar at the line's end";

    layer->set_focus(nullptr);
    draw(t);
    EXPECT_TRUE(caret(t).empty());
}

TEST_F(TextEditableDraw, ACaretBeyondTheVisibleLinesStandsAtTheirEnd) {
    text_editable_2d* t = make_text(u"l0\nl1\nl2\nl3", {200, 50});
    layer->set_focus(&t->base.base.base.base);
    t->cursor_offset = 9;  // on the overflowing line
    t->cursor_pos = {0, 40};
    t->base.base.base.dirty = true;
    draw(t);
    // The end of "l1" (its two glyphs and newline: 30 units), where the caret rectangle is a bar.
    EXPECT_EQ(caret(t), (std::vector<Box>{{30, 33, 20, 40}}));
}

TEST_F(TextEditableDraw, TheCaretBlinksWithAOneSecondPeriod) {
    const std::pair<uint32_t, uint32_t> table[] = {
        {0, 0}, {250, 125}, {500, 250}, {750, 125}, {999, 1}, {1000, 0}, {1500, 250}, {4000000250u, 125},
    };
    for (auto [ms, b] : table) EXPECT_EQ(text_caret_blink_color(ms), b * 0x01010101u) << ms << " ms";

    // The step recolours the caret every frame without rebuilding the model.
    text_editable_2d* t = make_text(u"hello");
    layer->set_focus(&t->base.base.base.base);
    frame_at_ms(0);
    draw(t);
    const mesh_component* c = caret_component(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->material.diffuse, 0u) << "transparent at whole seconds";
    frame_at_ms(500);
    draw(t);
    EXPECT_EQ(caret_component(t), c) << "the same model";
    EXPECT_EQ(c->material.diffuse, 0xFAFAFAFAu) << "brightest at half seconds";
}

}  // namespace
