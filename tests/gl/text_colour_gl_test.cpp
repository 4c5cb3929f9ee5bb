// Text drawn by the OpenGL renderer: the pixels a glyph covers wholly show its style's colour, the
// vertex colour of the glyph quads taken once through the page's alpha, whatever units follow.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gl_quads.h"
#include "gl_renderer_fixture.h"
#include "helpers/script_strings.h"
#include "host/assets/asset_caches.h"
#include "objects/text/style_object.h"
#include "objects/text/text_static_2d_object.h"
#include "renderers/texture_manager.h"
#include "support/core/builtin_class_ids.h"

namespace {

class GlText : public GlRendererFixture {
protected:
    void SetUp() override {
        GlRendererFixture::SetUp();
        if (!ready()) return;
        ASSERT_TRUE(process_asset_caches());
        manager = std::make_unique<TextureManager>(renderer.get());
        previous_manager = process_texture_manager();
        set_process_texture_manager(manager.get());
        renderer->set_clear_color(0xFFFFFFFF);
    }
    void TearDown() override {
        for (text_static_2d* t : texts) D1__v__PZ14text_static_2d(t);
        if (manager) {
            set_process_texture_manager(previous_manager);
            manager.reset();
        }
        GlRendererFixture::TearDown();
    }

    // A text at (x, y) of one character of the committed monospaced font in colour (0xRRGGBBAA).
    text_static_2d* make_text(float x, float y, const char* utf8, uint32_t colour) {
        auto* s = reinterpret_cast<style*>(make_object(TYPE_STYLE, nullptr, sizeof(style)));
        C1__v__PZ5style(s);
        s->font_filename = strings(QUOREL_TEST_DATA_DIR "/fonts/DejaVuSansMono.ttf");
        s->font_size = 28;
        s->font_color = colour;
        s->CHANGED |= STYLE_FONT_FILENAME | STYLE_FONT_SIZE | STYLE_FONT_COLOR;
        layer->tree_add(nullptr, &s->base);
        auto* t = reinterpret_cast<text_static_2d*>(make_object(TYPE_TEXT_STATIC_2D, nullptr, sizeof(text_static_2d)));
        C1__v__PZ14text_static_2d(t);
        t->base.base.base.type = TYPE_TEXT_STATIC_2D;
        t->base.position = {x, y};
        t->base.size = {30, 60};
        t->style = s;
        layer->tree_add(nullptr, &t->base.base.base);
        texts.push_back(t);
        t->text = strings(utf8);
        on_set_text__v__PZ14text_static_2d(t);
        return t;
    }

    std::unique_ptr<TextureManager> manager;
    TextureManager* previous_manager = nullptr;
    std::vector<text_static_2d*> texts;
    ScriptStrings strings;
};

// A block glyph in each colour on white, side by side: inside the block the pixels are the colour
// (blending with white only lightens a channel, so none may come out darker).
TEST_F(GlText, WhollyCoveredPixelsShowTheStylesColour) {
    if (!ready()) return;
    struct Case {
        float x;
        uint32_t colour;  // 0xRRGGBB
    } cases[] = {{2, 0xC01010}, {34, 0x108030}};
    for (const Case& c : cases) make_text(c.x, 2, "\u2588", c.colour << 8 | 0xFF);
    renderer->begin_frame();
    layer->draw_frame(nullptr, true, true);
    glFinish();
    for (const Case& c : cases) {
        const int expected[3] = {int(c.colour >> 16), int(c.colour >> 8 & 0xFF), int(c.colour & 0xFF)};
        int darkest[3] = {255, 255, 255};
        int at_colour = 0;
        for (int y = 0; y < kFrameSize; ++y) {
            for (int x = int(c.x); x < int(c.x) + 30; ++x) {
                const uint32_t p = frame_rgb_at(x, y, kFrameSize);
                const int got[3] = {int(p >> 16), int(p >> 8 & 0xFF), int(p & 0xFF)};
                bool near = true;
                for (int i = 0; i < 3; ++i) {
                    darkest[i] = std::min(darkest[i], got[i]);
                    near = near && std::abs(got[i] - expected[i]) <= 3;
                }
                at_colour += near;
            }
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(darkest[i], expected[i], 3) << std::hex << "colour " << c.colour << ", channel " << i;
        EXPECT_GE(at_colour, 100) << std::hex << "pixels in colour " << c.colour;
    }
    renderer->end_frame();
}

}  // namespace
