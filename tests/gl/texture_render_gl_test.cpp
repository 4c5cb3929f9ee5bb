// texture_2d on a real GL context: a scene drawn with render_from into a texture page (of the
// texture's size, or rounded up to powers of two), then sampled with get_color and saved with
// save_as; both must show the scene upright: the frame buffer's rows, bottom row first like the
// image record, taken from the page's first rows whatever its size.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gl_quads.h"
#include "gl_test_context.h"
#include "helpers/layer_fixture.h"
#include "helpers/temp_folder.h"
#include "helpers/texture_2d_helpers.h"
#include "objects/gpu/texture_render.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/opengl_renderer.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"

namespace {

constexpr int kWindow = 64;

// The OpenGL renderer answering NPOT support as the test chooses (the driver here has it; the
// renderer itself never claims it).
class ChoosingRenderer : public OpenGLRenderer {
public:
    using OpenGLRenderer::OpenGLRenderer;
    bool supports_npot_textures() override { return npot; }
    bool npot = true;
};

class GlTextureRender : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        std::string reason;
        context = TestGlContext::create(kWindow, kWindow, &reason);
        if (!context) GTEST_SKIP() << reason;
        renderer = std::make_unique<ChoosingRenderer>(nullptr, context.get());
        ASSERT_TRUE(renderer->is_ready());
        set_active_renderer(renderer.get());
        install_visual_object_hooks();
        set_display_scale(1, 1);
        set_texture_render_display_scale({display_scale, set_display_scale});
        manager = std::make_unique<TextureManager>(renderer.get());
        previous_manager = process_texture_manager();
        set_process_texture_manager(manager.get());
        renderer->set_clear_color(0x0000FFFF);
    }
    void TearDown() override {
        if (context) {
            for (texture_2d* t : made) D1__v__PZ10texture_2d(t);
            set_process_texture_manager(previous_manager);
            manager.reset();
            set_texture_render_display_scale({nullptr, nullptr});
            set_active_renderer(nullptr);
            renderer.reset();
            context.reset();
        }
        LayerFixture::TearDown();
    }

    visobj_2d* make_visual(float x, float y, float w, float h, uint32_t tint) {
        auto* v = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = TYPE_VISOBJ_2D;
        v->position = {x, y};
        v->size = {w, h};
        v->base.tint = tint;
        v->base.RENDER_CALLBACK = quad_step;
        layer->tree_add(nullptr, &v->base.base);
        return v;
    }
    texture_2d* make_texture(float width, float height) {
        made.push_back(construct_texture_2d(make_object(TYPE_TEXTURE_2D, nullptr, sizeof(texture_2d)), width, height));
        return made.back();
    }

    std::unique_ptr<TestGlContext> context;
    std::unique_ptr<ChoosingRenderer> renderer;
    std::unique_ptr<TextureManager> manager;
    TextureManager* previous_manager = nullptr;
    std::vector<texture_2d*> made;
};

TEST_F(GlTextureRender, TheSceneIsSampledAndSavedUprightWhateverThePageSize) {
    make_visual(0, 0, 48, 12, 0xFF0000FF);  // the upper half of the texture red, the clear colour below
    const struct {
        bool npot;
        int32_t page_w, page_h;
    } cases[] = {{true, 48, 24}, {false, 64, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.npot ? "NPOT page" : "power-of-two page");
        renderer->npot = c.npot;
        renderer->set_viewport(0, 0, kWindow, kWindow);
        texture_2d* t = make_texture(48, 24);
        ASSERT_TRUE(render_from__b__PZ10texture_2diiii(t, 0, 0, 48, 24));
        Texture* page = t->TEXTURE_CACHE_ENTRY->page->texture;
        ASSERT_EQ(page->width, c.page_w);
        ASSERT_EQ(page->height, c.page_h);
        EXPECT_EQ(renderer->viewport.right, kWindow) << "the window's viewport is back";

        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 10, 4), 0xFF0000FFu);
        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 47, 11), 0xFF0000FFu);
        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 47, 12), 0x0000FFFFu);
        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 0, 23), 0x0000FFFFu);

        // The raw level holds the scene bottom row first, as the image record stores its rows: the
        // saved picture is the level's first 24 rows, 48 texels each, not the page's upper rows.
        std::vector<uint8_t> raw(static_cast<size_t>(page->width) * page->height * 4);
        ASSERT_EQ(renderer->read_texture(page, 0, 0, page->width, page->height, raw.data()), 0);
        ScratchFolder folder;
        const std::string file = folder.file("scene.png");
        ASSERT_TRUE(save_as__b__PZ10texture_2dPZ6stringf(t, string_from_utf8(file.c_str()), 1.0f));
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<ImageData, void (*)(ImageData*)> saved(
                load_image_from_memory(utf8_string_to_wide(file), bytes.data(), bytes.size(), 0, 0), image_data_destroy);
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->width, 48);
        ASSERT_EQ(saved->height, 24);
        ASSERT_EQ(saved->kind, static_cast<uint32_t>(TEXTURE_RGBA));
        int mismatches = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                for (int b = 0; b < 3; ++b)
                    mismatches += saved->pixels[(y * 48 + x) * 4 + b] != raw[(y * page->width + x) * 4 + b];
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(saved->pixels[(23 * 48) * 4], 255) << "the top row is the red one";
        EXPECT_EQ(saved->pixels[2], 255) << "the bottom row is the clear colour";
    }
}

TEST_F(GlTextureRender, OneObjectIsDrawnAsTheRootOfTheTexture) {
    make_visual(0, 0, 64, 64, 0x00FF00FF);  // not drawn: only the subtree of the next one is
    visobj_2d* red = make_visual(30, 30, 8, 8, 0xFF0000FF);
    texture_2d* t = make_texture(16, 16);
    ASSERT_TRUE(render_from__b__PZ10texture_2dPZ6objectiiii(t, &red->base.base, 0, 0, 16, 16));
    EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 2, 2), 0xFF0000FFu) << "the root stands at the texture's corner";
    EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 12, 12), 0x0000FFFFu);
}

}  // namespace
