// display_2d: nothing to show without a buffer or picture, the quad and its material, uploads only
// after a newer change stamp or dirty, a new region when the picture's size changes, and flags.
#include "objects/effects/display_2d_object.h"

#include <gtest/gtest.h>

#include "helpers/recording_renderer.h"
#include "renderers/renderer.h"
#include "helpers/scanned_fixture.h"

namespace {

// A buffer whose refresh callback counts its calls and can swap in a picture of another size.
struct CountingBuffer {
    image_buffer buffer;
    int calls = 0;
    // Used once: refresh() sets both back to zero after making the picture, so later frames keep
    // it.
    int32_t next_width = 0, next_height = 0;  // non-zero: the next call makes a picture of that size
};

void make_picture(image_buffer* b, int32_t width, int32_t height) {
    auto* picture = new ImageData;
    // A failed assertion leaves only this helper, before the buffer is given the picture; the
    // calling test goes on.
    ASSERT_TRUE(picture->init(3, width, height));
    image_buffer_set_image(b, picture);
}

// The parameter is the whole CountingBuffer, as SetUp stores it in PARAM. The call is counted even
// when no picture is made, so tests can tell being asked from delivering.
void refresh(void* param) {
    auto* c = static_cast<CountingBuffer*>(param);
    ++c->calls;
    if (c->next_width) {
        make_picture(&c->buffer, c->next_width, c->next_height);
        c->next_width = c->next_height = 0;
    }
}

class Display2d : public ScannedFixture {
protected:
    void SetUp() override {
        // The process-wide manager and renderer are saved first and put back in TearDown, so tests
        // that run later find what was there before.
        previous_manager = process_texture_manager();
        previous_renderer = active_renderer();
        set_active_renderer(&renderer);
        set_process_texture_manager(&manager);
        image_buffer_construct(&source.buffer);
        source.buffer.PARAM = &source;
        source.buffer.UPDATE_CALLBACK = refresh;
        C1__v__PZ10display_2d(&display);
    }
    void TearDown() override {
        // The display goes first, while the buffer it may point to and the manager its region came
        // from are still in place.
        D1__v__PZ10display_2d(&display);
        image_buffer_destroy(&source.buffer);
        set_process_texture_manager(previous_manager);
        set_active_renderer(previous_renderer);
    }

    // Calls the render callback directly, as a frame would: 0 means that the quad was built, -1
    // that there is nothing to draw.
    int32_t draw() { return display.base.base.RENDER_CALLBACK(&display.base.base.base); }

    RecordingRenderer renderer;
    // Must stay declared after the renderer it is given: members are built in order of declaration
    // and destroyed in reverse, so the renderer outlives the manager.
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    Renderer* previous_renderer = nullptr;
    CountingBuffer source;
    display_2d display;
};

TEST_F(Display2d, WithoutABufferOrPictureNothingIsDrawnAndNativeIsZero) {
    EXPECT_EQ(display.base.base.RENDER_CALLBACK, display_2d_build_quad);
    EXPECT_EQ(draw(), -1);
    EXPECT_EQ(display.base.native.x, 0.0f);
    display.image_in = &source.buffer;
    EXPECT_EQ(draw(), -1) << "the source produced no picture";
    EXPECT_EQ(source.calls, 1) << "asked once for a first picture";
    EXPECT_EQ(display.TEXTURE_CACHE_ENTRY, nullptr);
}

TEST_F(Display2d, TheQuadCoversTheSizeWithThePictureCornersAndAnUnlitFlatMaterial) {
    make_picture(&source.buffer, 40, 20);
    display.image_in = &source.buffer;
    ASSERT_EQ(draw(), 0);
    EXPECT_EQ(display.base.native.x, 40.0f);
    EXPECT_EQ(display.base.size.y, 20.0f) << "size defaults to native";
    TextureRegion* region = display.TEXTURE_CACHE_ENTRY;
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->flags, kRegionMipmaps | kRegionBordered);
    ASSERT_EQ(display.base.base.mesh_component_count, 1);
    const mesh_component& c = *display.base.base.mesh_components[0];
    ASSERT_EQ(c.vertex_count, 4);
    ASSERT_EQ(c.index_count, 6);
    // Two triangles, 0-2-1 and 0-3-2, share the diagonal from (0, 20) to (40, 0).
    const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.indices[i], indices[i]);
    // The uv array holds one u, v pair per corner. Pairs 0 and 3 are opposite corners, so their
    // four values are enough for the whole rectangle: (0, 20) takes pair 0 and (40, 0) takes pair
    // 3.
    const struct {
        float x, y, u, v;
    } corners[4] = {{0, 20, region->uv[0], region->uv[1]}, {0, 0, region->uv[0], region->uv[7]},
                    {40, 0, region->uv[6], region->uv[7]}, {40, 20, region->uv[6], region->uv[1]}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.vertices[i].position.x, corners[i].x) << i;
        EXPECT_EQ(c.vertices[i].position.y, corners[i].y) << i;
        EXPECT_EQ(c.vertices[i].uv.x, corners[i].u) << i;
        EXPECT_EQ(c.vertices[i].uv.y, corners[i].v) << i;
    }
    EXPECT_FALSE(c.material.zwrite_enable);
    EXPECT_FALSE(c.material.zbuffer);
    EXPECT_FALSE(c.material.lighting);
    EXPECT_EQ(c.material.diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(c.material.texture0.TEXTURE, region->page->texture);
    EXPECT_TRUE(c.material.texture0.has_mipmaps);
}

TEST_F(Display2d, ThePictureIsUploadedAgainOnlyAfterANewerStampOrDirty) {
    make_picture(&source.buffer, 8, 4);
    display.image_in = &source.buffer;
    ASSERT_EQ(draw(), 0);
    // Later checks compare against this count instead of a fixed number, because one refresh of
    // the region may take more than one upload.
    const size_t first = renderer.uploads.size();
    EXPECT_GT(first, 0u) << "the first frame uploads";
    EXPECT_EQ(display.UPDATED, source.buffer.UPDATED);
    ASSERT_EQ(draw(), 0);
    ASSERT_EQ(draw(), 0);
    EXPECT_EQ(renderer.uploads.size(), first) << "unchanged picture: no upload";
    EXPECT_EQ(source.calls, 3) << "the source is asked every frame";

    // Forces an upload although the stamp is unchanged. The draw clears the flag, so the frame
    // after it uploads nothing.
    display.base.base.dirty = true;
    ASSERT_EQ(draw(), 0);
    EXPECT_GT(renderer.uploads.size(), first) << "dirty uploads once";
    EXPECT_FALSE(display.base.base.dirty);
    const size_t after_dirty = renderer.uploads.size();
    ASSERT_EQ(draw(), 0);
    EXPECT_EQ(renderer.uploads.size(), after_dirty);

    // Only the stamp moves, not the pixels: the display decides by comparing stamps and takes over
    // the new one after uploading.
    source.buffer.UPDATED += 5;  // the source changed its pixels
    ASSERT_EQ(draw(), 0);
    EXPECT_GT(renderer.uploads.size(), after_dirty);
    EXPECT_EQ(display.UPDATED, source.buffer.UPDATED);
}

TEST_F(Display2d, APictureOfAnotherSizeGetsANewRegionAndNative) {
    make_picture(&source.buffer, 32, 24);
    display.image_in = &source.buffer;
    ASSERT_EQ(draw(), 0);
    ASSERT_NE(display.TEXTURE_CACHE_ENTRY, nullptr);
    // The region is wider than the picture by one border on each side.
    EXPECT_EQ(display.TEXTURE_CACHE_ENTRY->width, 32 + 2 * kRegionBorder);
    // The source switches size inside the frame's refresh: the upload goes to a region that fits.
    source.next_width = 64;
    source.next_height = 48;
    ASSERT_EQ(draw(), 0);
    EXPECT_EQ(display.base.native.x, 64.0f);
    EXPECT_EQ(display.base.native.y, 48.0f);
    ASSERT_NE(display.TEXTURE_CACHE_ENTRY, nullptr);
    EXPECT_EQ(display.TEXTURE_CACHE_ENTRY->width, 64 + 2 * kRegionBorder);
    EXPECT_EQ(display.TEXTURE_CACHE_ENTRY->height, 48 + 2 * kRegionBorder);
    // Counted after the switch: one region in the manager means that the 32 by 24 one didn't stay
    // beside its successor.
    EXPECT_EQ(manager.regions().size(), 1u) << "the old region was given back";
    EXPECT_EQ(renderer.uploads.back().width, 64 + 2 * kRegionBorder);
}

TEST_F(Display2d, RegionFlagsFollowTheBuffersFlips) {
    image_buffer b;
    image_buffer_construct(&b);
    const struct {
        bool vertical, horizontal;
        // The flips add to a base of 5: vertical adds 8 and horizontal 16, so both together give 5
        // + 8 + 16 = 29.
        uint32_t flags;
    } cases[] = {{false, false, 5}, {true, false, 13}, {false, true, 21}, {true, true, 29}};
    for (const auto& c : cases) {
        b.FLIP_VERICAL = c.vertical;
        b.FLIP_HORIZONTAL = c.horizontal;
        EXPECT_EQ(display_2d_region_flags(&b), c.flags);
    }
}

TEST_F(Display2d, NoRegionMeansNothingDrawn) {
    make_picture(&source.buffer, 8, 8);
    display.image_in = &source.buffer;
    // Without a manager no region can be had. The draw must then report nothing drawn and leave
    // the native size at zero, although the buffer has an 8 by 8 picture.
    set_process_texture_manager(nullptr);
    EXPECT_EQ(draw(), -1);
    EXPECT_EQ(display.base.native.x, 0.0f);
    // Put back before TearDown, so that the display is destroyed with its manager in place.
    set_process_texture_manager(&manager);
}

}  // namespace
