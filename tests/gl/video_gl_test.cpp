// The video object drawn through the OpenGL renderer: the movie's picture lands upright on screen
// for both pixel layouts (bottom-up BGR .avi, top-down RGBA .mp4), and a seek shows the later frame.
// The clips (tests/data/video) are green above red for the first second and green above blue after.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "gl_quads.h"
#include "gl_renderer_fixture.h"
#include "helpers/script_strings.h"
#include "objects/video/video_objects.h"
#include "renderers/texture_manager.h"
#include "support/video/media_common.h"

namespace {

std::string clip(const char* name) {
    return std::string(QUOREL_TEST_DATA_DIR) + "/video/" + name;
}

// The colour name of a pixel read from the frame buffer (each channel within 60).
std::string colour_name(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    auto near = [](int value, int want) { return value >= want - 60 && value <= want + 60; };
    if (near(r, 255) && near(g, 0) && near(b, 0)) return "red";
    if (near(r, 0) && near(g, 128) && near(b, 0)) return "green";
    if (near(r, 0) && near(g, 0) && near(b, 255)) return "blue";
    return "other";
}

class GlVideo : public GlRendererFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GlRendererFixture::SetUp();
        if (!ready()) return;
        manager = std::make_unique<TextureManager>(renderer.get());
        previous_manager = process_texture_manager();
        set_process_texture_manager(manager.get());
        renderer->set_clear_color(0x000000FF);
    }
    void TearDown() override {
        if (film) D1__v__PZ5video(film);
        if (manager) {
            set_process_texture_manager(previous_manager);
            manager.reset();
        }
        GlRendererFixture::TearDown();
    }

    void frame() {
        renderer->begin_frame();
        layer->draw_frame(nullptr, true, true);
        glFinish();
    }

    // Draws frames until the newest frame stamp was uploaded and stamp_past is exceeded.
    bool frames_until_uploaded(uint32_t stamp_past) {
        for (int i = 0; i < 4000; ++i) {
            frame();
            renderer->end_frame();
            if (film->MEDIA && film->MEDIA->frame_stamp > stamp_past && film->VIDEO_FRAME_UPDATED == film->MEDIA->frame_stamp)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::unique_ptr<TextureManager> manager;
    TextureManager* previous_manager = nullptr;
    ScriptStrings text;
    video* film = nullptr;
};

TEST_P(GlVideo, TheMoviesPictureIsDrawnUpright) {
    if (!ready()) return;
    film = reinterpret_cast<video*>(make_object(TYPE_VIDEO, "film", sizeof(video)));
    C1__v__PZ5video(film);
    object* header = &film->base.base.base;
    header->type = TYPE_VIDEO;  // construction starts from a plain object header
    header->LAYER = layer;
    layer->tree_add(nullptr, header);
    film->filename = text(clip(GetParam()));
    on_set_filename__v__PZ5video(film);
    ASSERT_NE(film->MEDIA, nullptr);
    ASSERT_EQ(film->base.size.x, 64.0f);

    ASSERT_TRUE(frames_until_uploaded(0));
    frame();
    EXPECT_EQ(colour_name(frame_rgb_at(32, 8, kFrameSize)), "green") << "upper half";
    EXPECT_EQ(colour_name(frame_rgb_at(32, 40, kFrameSize)), "red") << "lower half";
    renderer->end_frame();

    const uint32_t before = film->MEDIA->frame_stamp;
    seek__v__PZ5videoj(film, 1500);
    ASSERT_TRUE(frames_until_uploaded(before));
    frame();
    EXPECT_EQ(colour_name(frame_rgb_at(32, 8, kFrameSize)), "green");
    EXPECT_EQ(colour_name(frame_rgb_at(32, 40, kFrameSize)), "blue");
    renderer->end_frame();
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, GlVideo, ::testing::Values("clip.avi", "clip.mp4"));

}  // namespace
