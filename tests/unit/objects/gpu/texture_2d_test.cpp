// texture_2d over a renderer without a device: loading a picture into a page of its own, the pages
// render_from makes (rounded up to powers of two only without NPOT support) and when it keeps them,
// the state it puts back, and reading back (get_color, save_as) the picture's own rows, whatever the
// page's size.
#include "objects/gpu/texture_render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/recording_renderer.h"
#include "helpers/temp_folder.h"
#include "helpers/texture_2d_helpers.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"

namespace {

// Seen upright, its top row is red, green, blue and its bottom row white, half-transparent red,
// black. All six texels differ, so a flipped or shifted read is noticed.
const std::string kPicture = std::string(QUOREL_TEST_DATA_DIR) + "/data/images/rgba_3x2.png";

// Render targets read back with each texel telling where it is stored: (row low byte, column low
// byte, row high byte, 255), row 0 first; other textures read back as their last whole upload.
class TextureRenderer : public RecordingRenderer {
public:
    // Lets a test choose whether pages keep the picture's size or are rounded up to powers of two.
    bool supports_npot_textures() override { return npot; }
    // Records each target in order; a null entry stands for the return to the window.
    int32_t set_render_target(Texture* texture) override {
        targets.push_back(texture);
        return 0;
    }
    int32_t begin_frame() override;
    // The requested rectangle is ignored and the whole texture is written. In a render target the
    // texel at row 199, column 5 reads as (199, 5, 0, 255), so a test can tell from a colour which
    // stored texel it came from. Columns from 256 on repeat, as only their low byte is kept.
    int32_t read_texture(Texture* texture, int32_t, int32_t, int32_t, int32_t, void* destination) override {
        auto* out = static_cast<uint8_t*>(destination);
        if (texture->flags & kTextureRenderTarget) {
            for (int32_t row = 0; row < texture->height; ++row)
                for (int32_t x = 0; x < texture->width; ++x, out += 4) {
                    out[0] = static_cast<uint8_t>(row);
                    out[1] = static_cast<uint8_t>(x);
                    out[2] = static_cast<uint8_t>(row >> 8);
                    out[3] = 255;
                }
            return 0;
        }
        // The search runs from the newest upload back, so a later fill wins over the first load.
        // Partial uploads are skipped, and a texture that never had a whole upload makes the read
        // fail with -1.
        for (auto u = uploads.rbegin(); u != uploads.rend(); ++u)
            if (u->texture == texture && u->width == texture->width && u->height == texture->height) {
                std::copy(u->bytes.begin(), u->bytes.end(), out);
                return 0;
            }
        return -1;
    }

    bool npot = false;
    std::vector<Texture*> targets;
    // What viewport and display scale were when the frame began. They have to be caught there,
    // because render_from puts both back before it returns.
    ViewportRect frame_viewport{};
    vec2 frame_scale{};
};

// The display scale is reached through plain function pointers, which cannot carry a fixture, so
// the value is a global. Its two parts differ from each other and from 1, so a scale that is
// swapped or not put back is noticed.
vec2 g_scale{2.0f, 3.0f};
vec2 test_scale() { return g_scale; }
void set_test_scale(float sx, float sy) { g_scale = {sx, sy}; }

// Defined after the class because it reads g_scale, which is declared only just above.
int32_t TextureRenderer::begin_frame() {
    frame_viewport = viewport;
    frame_scale = g_scale;
    return NullRenderer::begin_frame();
}

class Texture2d : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        previous_manager = process_texture_manager();
        set_process_texture_manager(&manager);
        set_active_renderer(&renderer);
        // The scale outlives a test because it is global, so it is set again for each one.
        g_scale = {2.0f, 3.0f};
        set_texture_render_display_scale({test_scale, set_test_scale});
    }
    void TearDown() override {
        // The textures are destroyed while the manager and the renderer are still installed,
        // because giving up a page goes through both. The layer goes last.
        for (texture_2d* t : made) D1__v__PZ10texture_2d(t);
        set_texture_render_display_scale({nullptr, nullptr});
        set_active_renderer(nullptr);
        set_process_texture_manager(previous_manager);
        LayerFixture::TearDown();
    }

    texture_2d* make_texture(float width, float height) {
        made.push_back(construct_texture_2d(make_object(TYPE_TEXTURE_2D, nullptr, sizeof(texture_2d)), width, height));
        return made.back();
    }
    // Storing the name alone loads nothing; the hook after it does the work. The size starts at 0
    // by 0 and is taken from the picture. Nothing is checked here, so callers look at
    // TEXTURE_CACHE_ENTRY themselves.
    texture_2d* load(const std::string& file) {
        texture_2d* t = make_texture(0, 0);
        t->filename = string_from_utf8(file.c_str());
        on_set_filename__v__PZ10texture_2d(t);
        return t;
    }
    // Decodes a saved file independently of the texture under test. The pointer is null when the
    // file cannot be decoded, and otherwise frees the image with image_data_destroy.
    static std::unique_ptr<ImageData, void (*)(ImageData*)> read_image(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return {load_image_from_memory(utf8_string_to_wide(file), bytes.data(), bytes.size(), 0, 0),
                image_data_destroy};
    }

    TextureRenderer renderer;
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    std::vector<texture_2d*> made;
};

TEST_F(Texture2d, ConstructionLeavesAnEmptyKindTwoTexture) {
    texture_2d* t = make_texture(0, 0);
    // The type number equals the number of dimensions: 1, 2 and 3 for the three classes.
    EXPECT_EQ(t->base.TEXTURE_TYPE, 2);
    EXPECT_EQ(t->base.TEXTURE, nullptr);
    EXPECT_EQ(t->TEXTURE_CACHE_ENTRY, nullptr);
    EXPECT_EQ(t->filename, nullptr);
    EXPECT_EQ(t->base.scale.x, 1.0f);
    EXPECT_EQ(t->base.base.LAYER, layer);
    texture_1d t1;
    texture_3d t3;
    C1__v__PZ10texture_1d(&t1);
    C1__v__PZ10texture_3d(&t3);
    EXPECT_EQ(t1.base.TEXTURE_TYPE, 1);
    EXPECT_EQ(t3.base.TEXTURE_TYPE, 3);
    EXPECT_EQ(t3.size.z, 0.0f);
}

TEST_F(Texture2d, APictureLoadsIntoAPageOfItsOwnAndAMissingFileEmptiesTheTexture) {
    texture_2d* t = load(kPicture);
    ASSERT_NE(t->TEXTURE_CACHE_ENTRY, nullptr);
    TexturePage* page = t->TEXTURE_CACHE_ENTRY->page;
    EXPECT_EQ(page->width, 3);
    EXPECT_EQ(page->height, 2);
    EXPECT_EQ(manager.regions().size(), 1u) << "the page holds this texture only";
    EXPECT_EQ(t->size.x, 3.0f);
    EXPECT_EQ(t->size.y, 2.0f);
    EXPECT_EQ(t->base.TEXTURE, page->texture);
    EXPECT_EQ(page->texture->name, utf8_string_to_wide(kPicture));
    EXPECT_EQ(t->base.has_mipmaps, page->texture->mipmaps);
    ASSERT_EQ(renderer.uploads.size(), 1u);
    // Three texels of four bytes: white, red with alpha 128, black. It is the picture's lower row,
    // although it comes first in the upload.
    const std::vector<uint8_t> bottom_row = {255, 255, 255, 255, 255, 0, 0, 128, 0, 0, 0, 255};
    EXPECT_EQ(std::vector<uint8_t>(renderer.uploads[0].bytes.begin(), renderer.uploads[0].bytes.begin() + 12),
              bottom_row)
            << "the picture's rows as the image record stores them, bottom row first";

    // The same texture is given a name that does not exist. The old picture must go as well,
    // rather than stay on show under the new name.
    t->filename = string_from_utf8((kPicture + ".missing.png").c_str());
    on_set_filename__v__PZ10texture_2d(t);
    EXPECT_EQ(t->TEXTURE_CACHE_ENTRY, nullptr);
    EXPECT_EQ(t->base.TEXTURE, nullptr);
    EXPECT_TRUE(manager.pages().empty()) << "the old page went with its region";
    EXPECT_EQ(renderer.released, 1);
}

TEST_F(Texture2d, RenderedPagesAreRoundedUpWithoutNpotSupportAndThenNeverKept) {
    const struct {
        // The size 300.7 by 200.2 is cut to 300 by 200. Without NPOT support the page becomes 512
        // by 256, which never equals the wanted size, so the second render makes a new page. With
        // support the page is exactly 300 by 200 and is used again.
        bool npot;
        int32_t page_w, page_h;
        int32_t pages_made_by_second_render;
    } cases[] = {{false, 512, 256, 1}, {true, 300, 200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.npot ? "NPOT" : "powers of two");
        renderer.npot = c.npot;
        // A window size unlike the picture's, so that a viewport left at 300 by 200 would be
        // noticed.
        renderer.viewport = {0, 0, 640, 480};
        texture_2d* t = make_texture(300.7f, 200.2f);
        ASSERT_TRUE(render_from__b__PZ10texture_2diiii(t, 0, 0, 0, 0));
        ASSERT_NE(t->TEXTURE_CACHE_ENTRY, nullptr);
        Texture* page = t->TEXTURE_CACHE_ENTRY->page->texture;
        EXPECT_EQ(page->width, c.page_w);
        EXPECT_EQ(page->height, c.page_h);
        EXPECT_TRUE(page->flags & kTextureRenderTarget);
        EXPECT_EQ(t->base.TEXTURE, page);
        // A render sets the target twice, to the page and back to null, so the page is the last
        // entry but one.
        ASSERT_GE(renderer.targets.size(), 2u);
        EXPECT_EQ(renderer.targets[renderer.targets.size() - 2], page);
        EXPECT_EQ(renderer.targets.back(), nullptr) << "drawing goes back to the window";
        EXPECT_EQ(renderer.frame_viewport.right, 300);
        EXPECT_EQ(renderer.frame_viewport.bottom, 200);
        // The scene is drawn into the page at scale 1, whatever the display uses.
        EXPECT_EQ(renderer.frame_scale.x, 1.0f);
        EXPECT_EQ(renderer.viewport.right, 640) << "the viewport is put back";
        EXPECT_EQ(g_scale.x, 2.0f) << "the display scale is put back";
        EXPECT_EQ(g_scale.y, 3.0f);

        // The counter runs on over both cases, so only its difference says what the second render
        // made.
        const int32_t made_before = renderer.created;
        ASSERT_TRUE(render_from__b__PZ10texture_2diiii(t, 0, 0, 0, 0));
        EXPECT_EQ(renderer.created - made_before, c.pages_made_by_second_render);
        // Also where a new page was made, just one remains: the old one is given up.
        EXPECT_EQ(manager.pages().size(), 1u);
        D1__v__PZ10texture_2d(t);
        EXPECT_TRUE(manager.pages().empty());
    }
}

TEST_F(Texture2d, RenderFromRefusesWhatItCannotDraw) {
    // One side of zero is enough to be refused, although the height is 10.
    texture_2d* empty = make_texture(0, 10);
    EXPECT_FALSE(render_from__b__PZ10texture_2diiii(empty, 0, 0, 0, 0)) << "no size";
    texture_2d* t = make_texture(8, 8);
    object orphan{-1, nullptr, TYPE_OBJECT};
    EXPECT_FALSE(render_from__b__PZ10texture_2dPZ6objectiiii(t, &orphan, 0, 0, 8, 8)) << "an object of no layer";
    EXPECT_FALSE(render_from__b__PZ10texture_2dPZ6objectiiii(t, nullptr, 0, 0, 8, 8));
    // From here on the renderer fails to create textures, so render_from has to give up before it
    // sets a target.
    renderer.can_create = false;
    EXPECT_FALSE(render_from__b__PZ10texture_2diiii(t, 0, 0, 0, 0)) << "no page texture";
    EXPECT_EQ(t->base.TEXTURE, nullptr);
    // This covers all the refusals above: none of them may have set a render target before
    // returning false.
    EXPECT_TRUE(renderer.targets.empty()) << "nothing was drawn";
}

// The colour is packed as red, green, blue, alpha from the high byte down, with alpha set to FF
// for texels inside the picture. Coordinates outside give 0, which therefore differs from black,
// 0x000000FF. Row 0 is the top one, so y = 1 reads the row that is stored first.
TEST_F(Texture2d, GetColorAnswersTexelsAndLogsCoordinatesOutsideThePicture) {
    texture_2d* t = load(kPicture);
    const struct {
        int32_t x, y;
        uint32_t colour;
        const char* log;
    } cases[] = {
        {0, 0, 0xFF0000FFu, nullptr},
        {1, 0, 0x00FF00FFu, nullptr},
        {2, 0, 0x0000FFFFu, nullptr},
        {1, 1, 0xFF0000FFu, nullptr},  // half transparent: the alpha is not answered
        {2, 1, 0x000000FFu, nullptr},
        {3, 0, 0, "Get color x value out of bounds"},
        {-1, 0, 0, "Get color x value out of bounds"},
        {0, 2, 0, "Get color y value out of bounds"},
        {0, -1, 0, "Get color y value out of bounds"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the check for an empty log sees this call's lines only.
        LogCapture log;
        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, c.x, c.y), c.colour) << c.x << ", " << c.y;
        if (c.log) EXPECT_TRUE(log.contains(c.log)) << c.x << ", " << c.y;
        else EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(get_color__j__PZ10texture_2dii(make_texture(4, 4), 0, 0), 0u) << "no page";
}

// Uses the row and column colours of the test renderer to show which stored texel an answer came
// from. The page is larger than the picture, so a row counted from the page's height instead of
// the picture's gives a wrong red.
TEST_F(Texture2d, ARenderedPictureReadsBackUprightAtTheTextureSize) {
    ScratchFolder folder;
    texture_2d* t = make_texture(300, 200);
    ASSERT_TRUE(render_from__b__PZ10texture_2diiii(t, 0, 0, 0, 0));  // page 512 × 256
    // Stored row 0 is the scene's bottom row: the picture's top row is stored row 199, not a row of
    // the page's unused upper part.
    EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 5, 0), (199u << 24) | (5u << 16) | 0xFFu);
    // Picture row 199 is stored row 200 - 1 - 199 = 0, so red is 0 and green is still the column,
    // 5.
    EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 5, 199), (5u << 16) | 0xFFu);
    {
        LogCapture log;
        // Column 300 exists in the page of 512, but the limit is the picture's width.
        EXPECT_EQ(get_color__j__PZ10texture_2dii(t, 300, 0), 0u) << "beyond the picture, inside the page";
        EXPECT_TRUE(log.contains("Get color x value out of bounds"));
    }

    const std::string whole = folder.file("whole.png");
    string* whole_name = string_from_utf8(whole.c_str());
    ASSERT_TRUE(save_as__b__PZ10texture_2dPZ6stringf(t, whole_name, 1.0f));
    auto image = read_image(whole);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 200);
    // The image record stores the bottom row first too: its rows are the page's first 200.
    EXPECT_EQ(image->pixels[(199 * 300) * 4], 199) << "the top row";
    // Texel 7 of the first stored row: red is the row, 0, and green the column, 7.
    EXPECT_EQ(image->pixels[7 * 4 + 0], 0) << "the bottom row is stored row 0";
    EXPECT_EQ(image->pixels[7 * 4 + 1], 7);

    const std::string part = folder.file("part.png");
    // The rectangle is x 10, y 20, width 30, height 40, counted from the picture's top left. Its
    // top row is stored row 200 - 1 - 20 = 179, and its bottom row, y = 59, is stored row 140.
    ASSERT_TRUE(save_as__b__PZ10texture_2dPZ6stringiiii(t, string_from_utf8(part.c_str()), 10, 20, 30, 40));
    image = read_image(part);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 30);
    EXPECT_EQ(image->height, 40);
    EXPECT_EQ(image->pixels[(39 * 30) * 4], 179) << "its top row is 20 rows below the picture's top";
    // Green is the column in the page, so the left edge of the part is column 10.
    EXPECT_EQ(image->pixels[(39 * 30) * 4 + 1], 10);
    EXPECT_EQ(image->pixels[0], 140) << "its bottom row";

    // The column 400 lies beyond the picture's 300 but within the page's 512, so the check has to
    // use the picture's size.
    EXPECT_FALSE(save_as__b__PZ10texture_2dPZ6stringiiii(t, string_from_utf8(part.c_str()), 400, 0, 5, 5))
            << "a rectangle outside the picture";
    EXPECT_FALSE(save_as__b__PZ10texture_2dPZ6stringf(make_texture(4, 4), whole_name, 1.0f)) << "no page";
    EXPECT_FALSE(save_as__b__PZ10texture_2dPZ6stringf(t, nullptr, 1.0f));
}

TEST_F(Texture2d, AnImageSourceFillsOnlyATextureOfItsOwnSize) {
    const std::vector<uint8_t> pixels(3 * 2 * 4, 0x42);
    {
        LogCapture log;
        // The texture already has the matching size of 3 by 2 but no page yet, and the size alone
        // is not enough.
        EXPECT_FALSE(texture_2d_from_image_source(make_texture(3, 2), pixels.data(), 0, 0, 3, 2));
        EXPECT_TRUE(log.contains("Texture not yet created"));
    }
    texture_2d* t = load(kPicture);
    {
        LogCapture log;
        // The texture is 3 by 2, so a source of 2 by 2 is refused instead of filling a part of it.
        EXPECT_FALSE(texture_2d_from_image_source(t, pixels.data(), 0, 0, 2, 2));
        EXPECT_TRUE(log.contains("Texture does not yet support different sizes"));
    }
    ASSERT_TRUE(texture_2d_from_image_source(t, pixels.data(), 0, 0, 3, 2));
    EXPECT_EQ(renderer.uploads.back().texture, t->base.TEXTURE);
    // The source bytes reach the device unchanged, as one upload into the texture that is already
    // there.
    EXPECT_EQ(renderer.uploads.back().bytes, pixels);
}

}  // namespace
