// Text in every script, laid out and drawn with the installed faces: each character of a line in
// Latin with accents, Japanese, Korean, Hebrew, Arabic, emoji or mixed direction gets a drawn glyph
// (from a stand-in face when the style's lacks it), right-to-left text is drawn in visual order with
// its first character at the right end, emoji in colour; and the caret of a right-to-left line
// stands where its characters are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "objects/text/text_queries.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "support/models/model_builder.h"
#include "unit/objects/text/text_test_layer.h"

namespace {

struct PageRenderer : NullRenderer {
    PageRenderer() : NullRenderer(nullptr, 1024, 1024) {}
};

// The code points of UTF-8 text.
std::vector<int32_t> code_points(const std::string& utf8) {
    const std::u16string wide = utf8_string_to_wide(utf8);
    std::vector<int32_t> out;
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool is_emoji(int32_t code) { return code >= 0x1F300 && code < 0x1FB00; }

// The records of a line, in the order they are drawn (left to right).
std::vector<const PlacedGlyph*> drawn_order(const TextLine& line) {
    std::vector<const PlacedGlyph*> out;
    for (const TextSpan& span : line.spans)
        for (const PlacedGlyph& g : span.glyphs) out.push_back(&g);
    return out;
}

const PlacedGlyph* record_at(const TextLine& line, int32_t offset) {
    for (const PlacedGlyph* g : drawn_order(line))
        if (g->source_offset == offset) return g;
    return nullptr;
}

class TextScripts : public TextLayer {
protected:
    void SetUp() override {
        TextLayer::SetUp();
        before_ = process_texture_manager();
        set_process_texture_manager(pages());
        // The player's styles name an installed family; the runtime's default one here.
        base->font_filename = nullptr;
        base->family = strings("DejaVu Sans");
        base->font_size = 24;
        base->CHANGED |= STYLE_FAMILY;
    }
    void TearDown() override {
        set_process_texture_manager(before_);
        TextLayer::TearDown();
    }

    // The text laid out on one wide line and drawn (its model built).
    text_static_2d* drawn(const std::string& utf8) {
        text_static_2d* t = make_text(2000, 100);
        t->base.base.dirty = true;
        set_text(t, utf8);
        EXPECT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
        return t;
    }

    // The glyph cache is the process's and keeps its glyphs' regions: the pages they lie in live as
    // long as it does.
    static TextureManager* pages() {
        static auto* manager = new TextureManager(new PageRenderer());
        return manager;
    }
    TextureManager* before_ = nullptr;
};

struct ScriptLine {
    const char* name;
    const char* text;
    bool right_to_left;  // the line's first character is drawn at its right end
};

const ScriptLine kLines[] = {
    {"latin with accents", "Crème brûlée à Zürich, Ærøskøbing", false},
    {"japanese", "東京の夜とカタカナ", false},
    {"korean", "서울의 밤", false},
    {"hebrew", "שלום עולם", true},
    {"arabic", "مرحبا بالعالم", true},
    {"emoji", "🎵🎶🔥 Fire 🚀", false},
    {"hebrew, digits and latin", "שיר 123 Song", true},
};

TEST_F(TextScripts, EveryCharacterIsDrawnInItsOrder) {
    for (const ScriptLine& row : kLines) {
        SCOPED_TRACE(row.name);
        text_static_2d* t = drawn(row.text);
        ASSERT_EQ(t->LINES->size(), 1u);
        const TextLine& line = t->LINES->front();
        const std::vector<int32_t> codes = code_points(row.text);
        const std::vector<const PlacedGlyph*> records = drawn_order(line);
        ASSERT_EQ(records.size(), codes.size() + 1) << "one record a character, and the newline";
        EXPECT_GT(t->base.native.x, 0);

        // Every visible character has a glyph of its own, with a bitmap in the texture pages.
        for (const PlacedGlyph* g : records) {
            if (g->code == u' ' || g->code == u'\n') continue;
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << g->code);
            ASSERT_TRUE(g->glyph) << "no face drew the character";
            EXPECT_GT(g->advance, 0);
            EXPECT_GT(g->glyph->width, 0);
            ASSERT_TRUE(g->glyph->region && g->glyph->region->page);
            EXPECT_EQ(g->glyph->color, is_emoji(code_points(row.text)[0]) && is_emoji(g->code));
            EXPECT_EQ(static_cast<uint32_t>(g->glyph->region->kind), g->glyph->color ? TEXTURE_RGBA : TEXTURE_ALPHA);
        }

        // Records are drawn left to right; the first character stands at the right end of a
        // right-to-left line, at the left end of any other.
        for (size_t i = 1; i < records.size(); ++i) EXPECT_GE(records[i]->x, records[i - 1]->x);
        const PlacedGlyph* first = record_at(line, 0);
        ASSERT_TRUE(first);
        float rightmost = 0;
        for (const PlacedGlyph* g : records)
            if (g->code != u'\n') rightmost = std::max(rightmost, g->x);
        if (row.right_to_left)
            EXPECT_EQ(first->x, rightmost);
        else
            EXPECT_EQ(first->x, 0);
    }
}

TEST_F(TextScripts, MixedLineKeepsNumbersAndLatinReadingLeftToRight) {
    // A Hebrew word, a number and a Latin word: the paragraph reads right to left, so the
    // Latin word stands left of the number, both left of the Hebrew word.
    text_static_2d* t = drawn("שיר 123 Song");
    const TextLine& line = t->LINES->front();
    auto x_of = [&](int32_t offset) { return record_at(line, offset)->x; };
    EXPECT_LT(x_of(4), x_of(5));   // 1 2
    EXPECT_LT(x_of(5), x_of(6));   // 2 3
    EXPECT_LT(x_of(8), x_of(9));   // S o
    EXPECT_LT(x_of(11), x_of(4));  // g before 1
    EXPECT_LT(x_of(6), x_of(2));   // 3 before the Hebrew word's last letter
    EXPECT_LT(x_of(2), x_of(1));
    EXPECT_LT(x_of(1), x_of(0));
    EXPECT_TRUE(line.right_to_left);
}

TEST_F(TextScripts, ModelDrawsTheHebrewFirstLetterRightmostAndEmojiInTheirColours) {
    text_static_2d* t = drawn("שלום 🔥");
    ASSERT_TRUE(t->MODEL);
    // Vertex colour: the style's for the letters' masks, white for the emoji's picture.
    float letter_right = -1, letter_left = 1e9f, emoji_left = 1e9f;
    int white_quads = 0;
    for (size_t c = 0; c < t->MODEL->component_count(); ++c) {
        const mesh_component* m = t->MODEL->component(c);
        if (m->primitive_type != ModelBuilder::kClassTriangles) continue;
        for (int32_t v = 0; v + 3 < m->vertex_count; v += 4) {
            const float left = m->vertices[v].position.x, right = m->vertices[v + 1].position.x;
            if (m->vertices[v].color == 0xFFFFFFFFu) {
                ++white_quads;
                EXPECT_FALSE(m->material.transparent_alpha_channel) << "the picture's own colours are drawn";
                emoji_left = std::min(emoji_left, left);
            } else {
                EXPECT_EQ(m->vertices[v].color, 0x000000FFu);
                EXPECT_TRUE(m->material.transparent_alpha_channel) << "a letter is its style's colour";
                letter_right = std::max(letter_right, right);
                letter_left = std::min(letter_left, left);
            }
        }
    }
    EXPECT_EQ(white_quads, 1);
    // The emoji's pixels as the pages are filled with them: opaque somewhere, and not grey.
    const PlacedGlyph* fire = record_at(t->LINES->front(), 5);
    ASSERT_TRUE(fire && fire->glyph && fire->glyph->color);
    const auto* rgba = static_cast<const uint8_t*>(glyph_region_pixels(const_cast<GlyphKey*>(fire->glyph->key)));
    ASSERT_TRUE(rgba);
    int coloured = 0;
    for (int32_t i = 0; i < fire->glyph->width * fire->glyph->height; ++i) {
        const uint8_t* p = rgba + 4 * i;
        if (p[3] > 128 && (p[0] != p[1] || p[1] != p[2])) ++coloured;
    }
    EXPECT_GT(coloured, fire->glyph->width * fire->glyph->height / 4);
    // The paragraph reads right to left: the emoji after the word stands left of it, and the
    // word's first letter (ש) is the rightmost quad of the word.
    EXPECT_LT(emoji_left, letter_left);
    const TextLine& line = t->LINES->front();
    const PlacedGlyph* shin = record_at(line, 0);
    const float shin_right = line.x + shin->x + (shin->glyph->left_bearing + shin->glyph->width + 1) * shin->scale_x;
    EXPECT_FLOAT_EQ(letter_right, shin_right);
}

TEST_F(TextScripts, RightToLeftCaretStandsAtTheCharactersRightEdgeAndReadsBack) {
    text_static_2d* t = drawn("אבג abc");
    const TextLine& line = t->LINES->front();
    ASSERT_TRUE(line.bidirectional);
    const PlacedGlyph* alef = record_at(line, 0);
    vec2 caret{-1, -1};
    ASSERT_TRUE(text_offset_position(t, 0, &caret));
    EXPECT_FLOAT_EQ(caret.x, line.x + alef->x + alef->advance) << "before alef: its right edge";
    // Every caret place of the line reads back the offset drawn there.
    for (int32_t offset = 0; offset <= 7; ++offset) {
        SCOPED_TRACE(offset);
        ASSERT_TRUE(text_offset_position(t, offset, &caret));
        EXPECT_EQ(text_offset_at_point(t, {caret.x, line.y}).offset, offset);
    }
    // A point over the right half of bet puts the caret before it, over its left half after it.
    const PlacedGlyph* bet = record_at(line, 1);
    EXPECT_EQ(text_offset_at_point(t, {line.x + bet->x + bet->advance * 0.8f, line.y}).offset, 1);
    EXPECT_EQ(text_offset_at_point(t, {line.x + bet->x + bet->advance * 0.2f, line.y}).offset, 2);
}

TEST_F(TextScripts, LatinLineIsLeftAsLaidOut) {
    text_static_2d* t = drawn("Zürich 12");
    const TextLine& line = t->LINES->front();
    EXPECT_FALSE(line.bidirectional);
    EXPECT_EQ(line.spans.size(), 1u);
    for (const PlacedGlyph* g : drawn_order(line)) EXPECT_EQ(g->level, 0);
}

}  // namespace
