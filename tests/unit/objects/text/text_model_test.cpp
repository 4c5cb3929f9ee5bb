// The model and the object: glyph quads from the texture regions, the debug rectangles, the draw
// step's rebuild of a dirty text only, the setters, destruction, and the macron vowels a font lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "objects/system/system_object.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "support/models/model_builder.h"
#include "objects/text/text_layout_parts.h"
#include "unit/objects/text/text_test_layer.h"

namespace {

class TextModel : public TextLayer {};

struct PageRenderer : NullRenderer {
    PageRenderer() : NullRenderer(nullptr, 64, 64) {}
};

// The component of the builder whose primitives are of the class asked for; null when none.
mesh_component* component_of_class(ModelBuilder* model, int32_t primitive_type) {
    for (size_t i = 0; i < model->component_count(); ++i)
        if (model->component(i)->primitive_type == primitive_type) return model->component(i);
    return nullptr;
}

TEST_F(TextModel, OneQuadPerGlyphFromItsRegion) {
    PageRenderer renderer;
    TextureManager manager(&renderer);
    TextureManager* before = process_texture_manager();
    set_process_texture_manager(&manager);
    base->font_size = 100;  // bucket 128, which no other test renders
    text_static_2d* t = make_text(500, 500);
    t->base.base.dirty = true;
    set_text(t, "W");
    ASSERT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
    set_process_texture_manager(before);

    const TextLine& line = t->LINES->front();
    const PlacedGlyph& g = line.spans[0].glyphs[0];
    ASSERT_TRUE(g.glyph && g.glyph->region && g.glyph->region->page);
    ASSERT_TRUE(t->MODEL);
    EXPECT_FALSE(t->base.base.dirty);
    EXPECT_EQ(t->base.base.mesh_component_count, static_cast<int32_t>(t->MODEL->component_count()));
    EXPECT_FALSE(t->base.base.i_own_mesh_components);
    mesh_component* quads = component_of_class(t->MODEL, ModelBuilder::kClassTriangles);
    ASSERT_TRUE(quads);
    ASSERT_EQ(quads->vertex_count, 4) << "the newline draws nothing";
    EXPECT_EQ(quads->index_count, 6);

    const Glyph& glyph = *g.glyph;
    const TextureRegion& r = *glyph.region;
    const float s = 100.0f / 128.0f;
    EXPECT_FLOAT_EQ(g.scale_x, s);
    const float baseline = line.height;  // line y 0
    const float left = (glyph.left_bearing - 1) * s, right = (glyph.left_bearing + glyph.width + 1) * s;
    const float lower = baseline + (glyph.height - glyph.top_offset + 1) * s;
    const float upper = baseline - (glyph.top_offset + 1) * s;
    const float pw = r.page->width, ph = r.page->height;
    const float s0 = (r.x + 7) / pw, s1 = (r.x + r.width - 7) / pw;
    const float t0 = (r.y + 7) / ph, t1 = (r.y + r.height - 7) / ph;
    const float expected[4][4] = {{left, lower, s0, t1}, {right, lower, s1, t1}, {right, upper, s1, t0}, {left, upper, s0, t0}};
    for (int i = 0; i < 4; ++i) {
        const vertex& v = quads->vertices[i];
        EXPECT_FLOAT_EQ(v.position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v.position.y, expected[i][1]) << i;
        EXPECT_EQ(v.position.z, 0) << i;
        EXPECT_FLOAT_EQ(v.uv.x, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v.uv.y, expected[i][3]) << i;
        EXPECT_EQ(v.color, 0x000000FFu) << i;
    }
    EXPECT_TRUE(quads->material.transparent_alpha_channel);
    EXPECT_FALSE(quads->material.zbuffer);
    text_free_layout(t);
    visobj_destroy(&t->base.base);
    manager.drop_page_textures();
}

SYSTEM* g_test_system = nullptr;
SYSTEM* test_system() { return g_test_system; }

TEST_F(TextModel, BoundingRectanglesOnRequest) {
    std::vector<unsigned char> storage(sizeof(SYSTEM));
    g_test_system = reinterpret_cast<SYSTEM*>(storage.data());
    g_test_system->show_bounding_rectangle = true;
    g_test_system->debug_color = 0x00FF00FF;
    set_text_system_source(test_system);
    text_static_2d* t = make_text(500, 500);
    tag_style(t, "b", 0xFF0000FF);
    set_text(t, "a<b>b</b>\nc");
    ModelBuilder* model = text_build_model(t);
    model->apply_group_materials();
    set_text_system_source(nullptr);
    mesh_component* outlines = component_of_class(model, ModelBuilder::kClassLines);
    ASSERT_TRUE(outlines);
    EXPECT_EQ(outlines->vertex_count, 4 * 4) << "one loop per span: a, b, the newline, c";
    EXPECT_EQ(outlines->material.diffuse, 0x00FF00FFu);
    // The second span's outline starts at its left edge on the line's top (snapped to pixel centres).
    EXPECT_NEAR(outlines->vertices[4].position.x, A, 1.0);
    EXPECT_NEAR(outlines->vertices[5].position.y, 14, 1.0);
    delete model;

    // Without multiline only the first line is drawn.
    t->multiline = false;
    set_text_system_source(test_system);
    model = text_build_model(t);
    model->apply_group_materials();
    set_text_system_source(nullptr);
    outlines = component_of_class(model, ModelBuilder::kClassLines);
    ASSERT_TRUE(outlines);
    EXPECT_EQ(outlines->vertex_count, 3 * 4);
    delete model;
}

TEST_F(TextModel, SettersLayOutAtOnceAndTheDrawStepOnlyWhenDirty) {
    text_static_2d* t = make_text(10.5f * A, 1000);
    set_text(t, "aaaaaa bbbbbb");
    EXPECT_EQ(t->line_count, 2) << "counted when the assignment returns";
    EXPECT_TRUE(t->base.base.dirty);
    t->word_wrap = false;
    on_set_word_wrap__v__PZ14text_static_2d(t);
    EXPECT_EQ(line_codes(t), (std::vector<std::string>{"aaaaaa bbb", "bbb\n"}));

    EXPECT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
    EXPECT_FALSE(t->base.base.dirty);
    ModelBuilder* model = t->MODEL;
    ASSERT_TRUE(model);
    // Not dirty: a changed text without its setter is not laid out, the model stays.
    t->text = strings("x");
    EXPECT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
    EXPECT_EQ(t->MODEL, model);
    EXPECT_EQ(t->line_count, 2);
    t->base.base.dirty = true;
    EXPECT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
    EXPECT_EQ(t->line_count, 1);

    D1__v__PZ14text_static_2d(t);
    EXPECT_EQ(t->LINES, nullptr);
    EXPECT_EQ(t->SPANS, nullptr);
    EXPECT_EQ(t->MODEL, nullptr);
    EXPECT_EQ(t->base.base.mesh_components, nullptr);
    EXPECT_EQ(t->base.base.mesh_component_count, 0);
    texts.clear();
}

// The draw step after a setter draws the setter's layout, and lays the text out again only when
// what that layout came from changed since: the size, a flag, the object's style or a style its tags
// name, or which style object a tag finds.
TEST_F(TextModel, TheDrawStepLaysOutAgainOnlyWhatChangedSinceTheSetter) {
    struct Case {
        const char* name;
        std::function<void(text_static_2d*, style*)> change;  // the text and its tag's style
        std::vector<std::string> lines;  // after the draw step; empty: as the setter left them
    };
    const std::vector<std::string> as_set = {"aaaaaa bbbbbb\n"};
    const std::vector<std::string> wrapped = {"aaaaaa ", "bbbbbb\n"};
    const auto big = [this](const char* name, object* parent) {
        style* s = make_style(name, parent);
        s->font_filename = base->font_filename;
        s->font_size = 28;
        s->CHANGED |= STYLE_FONT_FILENAME | STYLE_FONT_SIZE;
        return s;
    };
    const std::vector<Case> cases = {
        {"nothing", [](text_static_2d*, style*) {}, {}},
        {"narrower", [this](text_static_2d* t, style*) { t->base.size.x = 8.5f * A; }, wrapped},
        {"without word wrap",
         [this](text_static_2d* t, style*) {
             t->base.size.x = 8.5f * A;
             on_set_word_wrap__v__PZ14text_static_2d(t);  // laid out again here, narrow
             t->word_wrap = false;                         // then changed without the setter
         },
         {"aaaaaa b", "bbbbb\n"}},
        {"the tag's style",
         [](text_static_2d*, style* b) {
             b->font_size = 28;
             b->CHANGED |= STYLE_FONT_SIZE;
         },
         wrapped},
        {"another style object", [&big](text_static_2d* t, style*) { t->style = big("big", nullptr); }, wrapped},
        {"the tag's style object replaced",
         [this, &big](text_static_2d* t, style* b) {
             layer->tree_remove(&b->base);
             big("b", &t->base.base.base);
         },
         wrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text_static_2d* t = make_text(15 * A, 1000);
        style* b = make_style("b", &t->base.base.base);
        set_text(t, "aaaaaa <b>bbbbbb</b>");
        ASSERT_EQ(line_codes(t), as_set);
        c.change(t, b);
        const TextGlyphStats before = text_glyph_stats();
        ASSERT_EQ(text_static_2d_draw_step(&t->base.base.base), 0);
        const TextGlyphStats after = text_glyph_stats();
        const uint64_t lookups = (after.remembered - before.remembered) + (after.asked - before.asked);
        if (c.lines.empty()) {
            EXPECT_EQ(lookups, 0u) << "laid out again";
            EXPECT_EQ(line_codes(t), as_set);
        } else {
            EXPECT_GT(lookups, 0u) << "not laid out again";
            EXPECT_EQ(line_codes(t), c.lines);
        }
        EXPECT_FALSE(t->base.base.dirty);
    }
}

TEST_F(TextModel, ConstructorDefaults) {
    text_static_2d* t = make_text(1, 1);
    EXPECT_TRUE(t->multiline && t->word_wrap);
    EXPECT_FALSE(t->formatting_marks || t->hide_password || t->ellipsis);
    EXPECT_EQ(t->base.base.RENDER_CALLBACK, &text_static_2d_draw_step);
    EXPECT_EQ(t->LINES, nullptr);
    EXPECT_EQ(t->last_visible_character, 0);
}

// The committed fonts carry all ten vowels with macron, so a layout draws them with their own glyphs;
// the synthesis a font without them gets is checked on its parts: base letter (the dotless i for
// U+012B), the macron glyph U+00AF, and its place above the base letter.
TEST_F(TextModel, MacronVowelsTheFontLacks) {
    text_static_2d* t = make_text(500, 100);
    set_text(t, "\xC4\x81");  // U+0101
    ASSERT_EQ(t->LINES->front().spans[0].glyphs.size(), 2u);
    EXPECT_EQ(t->LINES->front().spans[0].glyphs[0].code, 0x0101);
    EXPECT_EQ(t->LINES->front().spans[0].glyphs[0].y, 0);

    style_stack_reset();
    style_stack_push(base);
    EXPECT_EQ(text_macron_parts('a').base, nullptr);
    const std::pair<int32_t, int32_t> bases[] = {{0x0100, 'A'}, {0x0113, 'e'}, {0x012B, 0x0131}, {0x016A, 'U'}};
    for (auto [vowel, letter] : bases) {
        MacronParts parts = text_macron_parts(vowel);
        ASSERT_TRUE(parts.base && parts.macron) << vowel;
        EXPECT_EQ(parts.base_code, letter);
        float scale = 0;
        EXPECT_EQ(parts.macron, text_glyph(0x00AF, &scale));
        EXPECT_EQ(parts.base, text_glyph(letter, &scale));

        for (bool italic : {false, true}) {
            float x = 0, y = 0;
            text_macron_offset(parts, italic, &x, &y);
            const Glyph& m = *parts.macron;
            const Glyph& b = *parts.base;
            const float h = 1.2f * m.height + b.top_offset;
            const float slant = italic ? std::sin(15.0f * 3.14159265f / 180.0f) : 0.0f;
            EXPECT_NEAR(x, parts.macron_scale * ((b.advance - m.width) * 0.5f + slant * h - m.left_bearing), 1e-4);
            EXPECT_NEAR(y, -parts.macron_scale * (h - m.top_offset), 1e-4);
            EXPECT_GT(parts.macron_scale * m.top_offset - y, parts.base_scale * b.top_offset)
                    << "the macron's top lies above the base letter's";
        }
    }
}

}  // namespace
