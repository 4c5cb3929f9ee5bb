// The movie and camera script objects over movies made by ffmpeg and a fake camera, drawn with a
// renderer that records every texture upload: pictures reach the texture at known positions, uploads
// happen only for new frames, on_complete is posted once per end, looping restarts, failed opens
// leave native (0, 0) and are retried, and the image buffers show the back end's image.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "helpers/fake_capture.h"
#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/recording_renderer.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "helpers/video_fixtures.h"
#include "objects/video/video_objects.h"
#include "renderers/renderer.h"
#include "support/video/media_common.h"

using videotest::Movie;

namespace {

// Each test runs with its own recording renderer and texture manager installed process-wide.
// Script objects are built through their exported constructors, and their destructors are queued
// for TearDown, so a test must not destroy an object itself.
class VideoObjects : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // The previous manager and renderer are read before they are replaced, since TearDown has
        // to put back exactly these pointers; this fixture's own ones die with the test.
        previous_manager = process_texture_manager();
        previous_renderer = active_renderer();
        set_active_renderer(&renderer);
        set_process_texture_manager(&manager);
    }
    void TearDown() override {
        // Destructors run first, in order of creation, while this fixture's manager and renderer
        // are still installed and the layer still exists. Restoring the globals earlier would let
        // objects go away under a manager that never held their regions.
        for (auto& destroy : destroyers) destroy();
        set_process_texture_manager(previous_manager);
        set_active_renderer(previous_renderer);
        LayerFixture::TearDown();
    }

    video* make_video() {
        // make_object provides storage of the record's size and the constructor is then called
        // explicitly. The lambda copies the pointer, so it stays valid after this function
        // returns.
        auto* v = reinterpret_cast<video*>(make_object(TYPE_VIDEO, nullptr, sizeof(video)));
        C1__v__PZ5video(v);
        destroyers.push_back([v] { D1__v__PZ5video(v); });
        return v;
    }
    video_source* make_video_source() {
        auto* v = reinterpret_cast<video_source*>(make_object(TYPE_VIDEO_SOURCE, nullptr, sizeof(video_source)));
        C1__v__PZ12video_source(v);
        destroyers.push_back([v] { D1__v__PZ12video_source(v); });
        return v;
    }
    webcam* make_webcam() {
        auto* w = reinterpret_cast<webcam*>(make_object(TYPE_WEBCAM, nullptr, sizeof(webcam)));
        C1__v__PZ6webcam(w);
        destroyers.push_back([w] { D1__v__PZ6webcam(w); });
        return w;
    }
    webcam_source* make_webcam_source() {
        auto* w = reinterpret_cast<webcam_source*>(make_object(TYPE_WEBCAM_SOURCE, nullptr, sizeof(webcam_source)));
        C1__v__PZ13webcam_source(w);
        destroyers.push_back([w] { D1__v__PZ13webcam_source(w); });
        return w;
    }

    // Storing the name opens nothing by itself; the setter call afterwards does, just as a script
    // assignment would. MEDIA is therefore already set or null when this returns.
    void set_file(video* v, const std::string& path) {
        v->filename = strings(path);
        on_set_filename__v__PZ5video(v);
    }

    // Goes through the callback stored in the object, so the tests also cover its installation by
    // the constructor. The tests expect 0 from a drawn object and -1 from one without a back end.
    static int32_t draw(visobj_2d* visual) { return visual->base.RENDER_CALLBACK(&visual->base.base); }

    // Draws until done holds (1 ms apart); the cap only keeps a broken decoder from hanging the test.
    static bool draw_until(visobj_2d* visual, const std::function<bool()>& done) {
        // Drawing comes before the check, so the condition sees the effect of at least one draw.
        // With 8000 rounds and a sleep of at least 1 ms in each, giving up takes eight seconds or
        // more.
        for (int i = 0; i < 8000; ++i) {
            draw(visual);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The colour of the last upload at (x, y) from the picture's top-left corner, for a region of
    // that kind (top-down RGBA or bottom-up BGR).
    std::string uploaded_colour(int32_t x, int32_t y, bool bgr) const {
        // There must be at least one upload, because back() on an empty list is undefined; callers
        // wait for one first. The bgr argument has to match the region's kind, or red and blue are
        // mistaken for each other.
        const auto& upload = renderer.uploads.back();
        const auto c = videotest::pixel_at(upload.bytes.data(), upload.width, upload.height, x, y, bgr);
        for (const char* n : {"red", "green", "blue"})
            if (videotest::near(c, n)) return n;
        return "other";
    }

    // Declared before the manager, which takes its address: members are built in this order and
    // destroyed in reverse, so the renderer outlives the manager.
    RecordingRenderer renderer;
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    Renderer* previous_renderer = nullptr;
    ScriptStrings strings;
    std::vector<std::function<void()>> destroyers;
};

TEST_F(VideoObjects, ConstructionGivesVolumeOneAndTheDrawStep) {
    video* v = make_video();
    EXPECT_FLOAT_EQ(v->volume, 1.0f);
    EXPECT_EQ(v->state, 0);
    EXPECT_EQ(v->MEDIA, nullptr);
    EXPECT_FALSE(v->looping);
    EXPECT_EQ(v->base.base.RENDER_CALLBACK, video_render_callback);
    webcam* w = make_webcam();
    EXPECT_FLOAT_EQ(w->volume, 1.0f);
    EXPECT_EQ(w->base.base.RENDER_CALLBACK, webcam_render_callback);
    video_source* s = make_video_source();
    EXPECT_FLOAT_EQ(s->volume, 1.0f);
    EXPECT_EQ(s->base.IMAGE_OUT, nullptr);

    // Without a back end every method does nothing and tell and length answer 0.
    play__v__PZ5video(v);
    // The position is not remembered for a later open: after seeking to 500 with no back end, tell
    // still answers 0, and play leaves state at 0.
    seek__v__PZ5videoj(v, 500);
    rewind__v__PZ5video(v);
    EXPECT_EQ(v->state, 0);
    EXPECT_EQ(tell__j__PZ5video(v), 0u);
    EXPECT_EQ(length__j__PZ5video(v), 0u);
    stop__v__PZ12video_source(s);
    EXPECT_EQ(s->state, 0);
    EXPECT_EQ(length__j__PZ12video_source(s), 0u);
}

// Pairs a container with the row order its frames are expected in. Without the flip the region is
// bottom-up BGR (kind 3), with it top-down RGBA (kind 4), so one flag settles every format check
// in the test.
struct Shown {
    Movie movie;
    bool flip;  // region flag 8 asked for
};

class VideoPictures : public VideoObjects, public ::testing::WithParamInterface<Shown> {};

// The first picture and, after a seek, the picture of the second second reach the texture; nothing
// is uploaded while no new frame arrives.
TEST_P(VideoPictures, FramesReachTheTextureOnlyWhenNew) {
    const Shown c = GetParam();
    video* v = make_video();
    set_file(v, videotest::movie_path(c.movie, true));
    ASSERT_NE(v->MEDIA, nullptr);
    EXPECT_EQ(v->base.native.x, videotest::kWidth);
    EXPECT_EQ(v->base.native.y, videotest::kHeight);
    EXPECT_EQ(v->base.size.x, videotest::kWidth) << "size defaults to native";
    EXPECT_NEAR(length__j__PZ5video(v), videotest::kDurationMs, 100);

    // Two conditions, because the object's frame stamp and the renderer's record are separate: the
    // first says that the object took a frame, the second that its pixels were really sent. The
    // movie was never played, so its first picture has to arrive while paused.
    ASSERT_TRUE(draw_until(&v->base, [&] { return v->VIDEO_FRAME_UPDATED != 0 && !renderer.uploads.empty(); }));
    ASSERT_NE(v->TEXTURE_CACHE_ENTRY, nullptr);
    EXPECT_EQ((v->TEXTURE_CACHE_ENTRY->flags & kRegionFlipV) != 0, c.flip);
    const bool bgr = !c.flip;
    EXPECT_EQ(v->TEXTURE_CACHE_ENTRY->kind, bgr ? 3 : 4);
    // Two heights in the same column test the row order as well as the channel order; a single
    // point could look right in a picture drawn upside down.
    EXPECT_EQ(uploaded_colour(32, 40, bgr), "red");
    EXPECT_EQ(uploaded_colour(32, 8, bgr), "green");

    const size_t uploads = renderer.uploads.size();
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(draw(&v->base), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(renderer.uploads.size(), uploads) << "paused: no new frame, no upload";

    seek__v__PZ5videoj(v, 1500);
    // tell answers the target at once, while the new picture may still be on its way; hence the
    // wait for an upload before the colour is read. The point that was red in the first second is
    // blue at 1500 ms.
    EXPECT_EQ(tell__j__PZ5video(v), 1500u);
    ASSERT_TRUE(draw_until(&v->base, [&] { return renderer.uploads.size() > uploads; }));
    EXPECT_EQ(renderer.uploads.size(), uploads + 1);
    EXPECT_EQ(uploaded_colour(32, 40, bgr), "blue");

    // The quad covers the object's size.
    ASSERT_EQ(v->base.base.mesh_component_count, 1);
}

INSTANTIATE_TEST_SUITE_P(AllContainers, VideoPictures,
                         ::testing::Values(Shown{Movie::Avi, false}, Shown{Movie::Wmv, false}, Shown{Movie::Mov, true},
                                           Shown{Movie::Mp4, true}));

TEST_F(VideoObjects, TheEndPostsOneCompletionAndLoopingRestarts) {
    video* v = make_video();
    set_file(v, videotest::movie_path(Movie::Mp4, false));
    ASSERT_NE(v->MEDIA, nullptr);
    // Starting at 1800 ms leaves only a short stretch to play before the end.
    seek__v__PZ5videoj(v, 1800);
    play__v__PZ5video(v);
    EXPECT_EQ(v->state, kVideoPlaying);
    ASSERT_TRUE(draw_until(&v->base, [&] { return layer->queued_events() > 0; }));
    for (int i = 0; i < 300; ++i) {  // well past the end
        draw(&v->base);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The queue is never emptied in this test, so a completion posted again by any of the 300
    // draws would raise this count.
    EXPECT_EQ(layer->queued_events(), 1u) << "one on_complete for one end";
    EXPECT_EQ(v->state, kVideoPlaying) << "state is what play and stop set";
    EXPECT_NEAR(tell__j__PZ5video(v), videotest::kDurationMs, 100);

    v->looping = true;
    on_set_looping__v__PZ5video(v);
    seek__v__PZ5videoj(v, 1800);
    play__v__PZ5video(v);
    // The first completion is still queued, so the looping end is recognised by a count above 1: a
    // looping movie posts its completion too. Having started from 1800, a position below 1000 can
    // only come from a restart.
    ASSERT_TRUE(draw_until(&v->base, [&] { return layer->queued_events() > 1; }));
    EXPECT_LT(tell__j__PZ5video(v), 1000u) << "restarted from 0";
    EXPECT_EQ(v->MEDIA->state, 1) << "still playing";
}

TEST_F(VideoObjects, AMissingFileLeavesNoBackEndLogsOnceAndIsRetriedUntilItAppears) {
    ScratchFolder folder;
    const std::string path = folder.file("later.mp4");
    // Capturing starts before the name is set, so that the line logged by the first failed open is
    // included in the count.
    LogCapture log;
    video* v = make_video();
    set_file(v, path);
    EXPECT_EQ(v->MEDIA, nullptr);
    EXPECT_EQ(v->base.native.x, 0.0f);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(draw(&v->base), -1);
    int lines = 0;
    // Each matching line adds 1. The total covers the setter's attempt and all 50 failed draws, so
    // the retries have to stay silent.
    for (const std::string& line : log.lines()) lines += line.find("later.mp4") != std::string::npos;
    EXPECT_EQ(lines, 1);

    std::filesystem::copy_file(videotest::movie_path(Movie::Mp4, false), path);
    // The setter is not called again after the file appears; drawing alone has to open it.
    ASSERT_TRUE(draw_until(&v->base, [&] { return v->MEDIA != nullptr; }));
    EXPECT_EQ(v->base.native.x, videotest::kWidth);

    // An empty name drops the back end and the region.
    set_file(v, "");
    EXPECT_EQ(v->MEDIA, nullptr);
    EXPECT_EQ(v->TEXTURE_CACHE_ENTRY, nullptr);
    EXPECT_EQ(v->base.native.x, 0.0f);
    // Clearing the object's pointer is not enough: the manager must have let go of the region as
    // well.
    EXPECT_TRUE(manager.regions().empty());
}

TEST_F(VideoObjects, VideoSourceShowsTheBackEndsImageUpright) {
    // One movie for each row order: the first needs no flip, the second does.
    for (Movie movie : {Movie::Avi, Movie::Mp4}) {
        video_source* s = make_video_source();
        s->filename = strings(videotest::movie_path(movie, false));
        on_set_filename__v__PZ12video_source(s);
        ASSERT_NE(s->MEDIA, nullptr);
        // The buffer points at the back end's own image instead of holding a copy, so IMAGE_OUT
        // must become null whenever that back end goes, as checked at the end of the loop.
        EXPECT_EQ(s->base.IMAGE_OUT, static_cast<ImageData*>(s->MEDIA));
        EXPECT_EQ(s->base.PARAM, s);
        EXPECT_EQ(s->base.native.x, videotest::kWidth);
        EXPECT_EQ(s->base.FLIP_VERICAL, movie == Movie::Mp4) << "top-down frames are flipped to show upright";
        // Nothing is drawn here, so the update callback is polled with its stored parameter.
        // UPDATED stays 0 until a frame arrives; if none does, the loop runs out and the checks
        // below fail.
        for (int i = 0; i < 5000 && s->base.UPDATED == 0; ++i) {
            s->base.UPDATE_CALLBACK(s->base.PARAM);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(s->base.UPDATED, s->MEDIA->frame_stamp);
        EXPECT_NE(s->base.UPDATED, 0u);
        // Opening another name replaces the image; the old one went with its back end.
        s->filename = strings("");
        on_set_filename__v__PZ12video_source(s);
        EXPECT_EQ(s->base.IMAGE_OUT, nullptr);
        EXPECT_EQ(s->MEDIA, nullptr);
        EXPECT_EQ(s->base.native.x, 0.0f);
    }
}

TEST_F(VideoObjects, WebcamsOpenByIndexAndUploadNewFrames) {
    FakeCapture capture({u"Front", u"Back"});
    webcam* w = make_webcam();
    // With two devices the valid indices are 0 and 1, so these values lie just outside either end.
    for (int32_t index : {-1, 2}) {
        w->index = index;
        on_set_index__v__PZ6webcam(w);
        EXPECT_EQ(w->MEDIA, nullptr) << index;
        EXPECT_EQ(w->base.native.x, 0.0f);
        EXPECT_EQ(draw(&w->base), -1);
    }
    w->index = 1;
    on_set_index__v__PZ6webcam(w);
    ASSERT_NE(w->MEDIA, nullptr);
    EXPECT_EQ(capture.opened_indices.back(), 1u);
    EXPECT_EQ(w->base.native.x, 32.0f) << "size (0, 0) asks for the device's own size";
    EXPECT_EQ(w->base.size.x, 32.0f);

    play__v__PZ6webcam(w);
    EXPECT_EQ(w->state, kVideoPlaying);
    // The arguments are in blue, green, red order: (0, 0, 255) uploads as red, and (255, 0, 0)
    // further down as blue.
    capture.push_frame(0, 0, 255);
    // Equal stamps alone would already hold at 0 == 0, before any frame was taken, so the stamp
    // must also be nonzero.
    ASSERT_TRUE(draw_until(&w->base, [&] { return w->WEBCAM_FRAME_UPDATED == w->MEDIA->frame_stamp && w->MEDIA->frame_stamp != 0; }));
    ASSERT_FALSE(renderer.uploads.empty());
    EXPECT_EQ(uploaded_colour(0, 0, true), "red");
    const size_t uploads = renderer.uploads.size();
    for (int i = 0; i < 20; ++i) draw(&w->base);
    EXPECT_EQ(renderer.uploads.size(), uploads);
    capture.push_frame(255, 0, 0);
    ASSERT_TRUE(draw_until(&w->base, [&] { return renderer.uploads.size() > uploads; }));
    EXPECT_EQ(uploaded_colour(0, 0, true), "blue");

    stop__v__PZ6webcam(w);
    EXPECT_EQ(w->state, kVideoStopped);

    webcam_source* s = make_webcam_source();
    s->index = 0;
    on_set_index__v__PZ13webcam_source(s);
    ASSERT_NE(s->MEDIA, nullptr);
    EXPECT_EQ(s->base.IMAGE_OUT, static_cast<ImageData*>(s->MEDIA));
    EXPECT_FALSE(s->base.FLIP_VERICAL);
    play__v__PZ13webcam_source(s);
    capture.push_frame(0, 255, 0);
    for (int i = 0; i < 5000 && s->base.UPDATED == 0; ++i) {
        s->base.UPDATE_CALLBACK(s->base.PARAM);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(s->base.UPDATED, 0u);
    // Green is the middle byte in both BGR and RGB order, so this check holds whichever of the two
    // the image uses.
    EXPECT_EQ(s->base.IMAGE_OUT->pixels[1], 255);
}

}  // namespace
