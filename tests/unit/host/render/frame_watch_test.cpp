// The window frame's watch: a frame is drawn when anything it would show changed since the frame
// presented last, and a frame at rest is neither drawn nor presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "helpers/layer_fixture.h"
#include "host/render/frame_watch.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "support/animation/tweens.h"

namespace {

// A device without a device: counts the frames it presents and counts texture uploads as a
// device does.
class CountingRenderer : public NullRenderer {
public:
    CountingRenderer() : NullRenderer(nullptr, 800, 600) {}
    int32_t end_frame() override {
        ++presented;
        return NullRenderer::end_frame();
    }
    int32_t draw_mesh_component(mesh_component&) override {
        ++drawn_meshes;
        return 0;
    }
    int32_t update_texture(Texture*, int32_t, int32_t, int32_t, int32_t, const void*) override {
        ++device_changes;
        return 0;
    }
    uint64_t surface_state() const override { return drawable_height; }
    int32_t presented = 0, drawn_meshes = 0;
    uint64_t drawable_height = 600;
};

// The draw step of a text or a picture that lays out its quad again at every pass, the same way
// while nothing about it changed.
int32_t rebuild_quad(object* obj) {
    visobj& v = *reinterpret_cast<visobj*>(obj);
    mesh_component* c = v.mesh_components[0];
    for (int32_t i = 0; i < c->vertex_count; ++i) c->vertices[i].position = {float(i & 1), float(i >> 1), 0};
    return 0;
}

class FrameWatchTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        install_visual_object_hooks();
        set_display_scale(1, 1);
        set_active_renderer(&renderer);
    }
    void TearDown() override {
        set_active_renderer(nullptr);
        LayerFixture::TearDown();
    }

    visobj_2d* make_2d(object* parent, float x, float y) {
        auto* v = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(VISOBJ_CAMERA_AND_3D)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = TYPE_VISOBJ_2D;
        v->position = {x, y};
        v->size = {50, 50};
        v->base.RENDER_CALLBACK = rebuild_quad;
        EXPECT_TRUE(visobj_set_single_mesh_component(&v->base, kPrimitiveTriangleList, 4, 6));
        layer->tree_add(parent, &v->base.base);
        return v;
    }

    // One window frame as the frame loop runs it; answers whether it was drawn and presented.
    bool frame() {
        const auto passes = [&] { layer->draw_frame(nullptr, true, true); };
        activity.now_ms += 16;
        if (!watch.frame_differs(renderer, window_state, activity, passes)) return false;
        renderer.begin_frame();
        watch.draw(renderer, passes);
        renderer.end_frame();
        watch.presented(renderer);
        return true;
    }

    CountingRenderer renderer;
    FrameWatch watch;
    uint64_t window_state = 1;
    FrameActivity activity;
};

TEST_F(FrameWatchTest, EachKindOfChangeDrawsOneFrameAndTheSceneAtRestDrawsNone) {
    visobj_2d* panel = make_2d(nullptr, 10, 10);
    visobj_2d* label = make_2d(&panel->base.base, 5, 5);
    make_2d(nullptr, 20, 20);  // a backdrop the panel overlaps
    visobj_2d* spare = make_2d(nullptr, 0, 0);
    layer->tree_remove(&spare->base.base);
    Texture picture(TEXTURE_RGBA, 0, 4, 4), other_picture(TEXTURE_RGBA, 0, 4, 4);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
            {"a child moved", [&] { label->position.x += 1; }},
            {"a parent moved, its child with it", [&] { panel->position.y += 2; }},
            {"a turn", [&] { label->angle += 5; }},
            {"a tint", [&] { label->base.tint = 0x80FF80FF; }},
            {"hidden", [&] { label->base.visible = false; }},
            {"shown again", [&] { label->base.visible = true; }},
            {"an object added", [&] { layer->tree_add(nullptr, &spare->base.base); }},
            {"an object removed", [&] { layer->tree_remove(&spare->base.base); }},
            {"brought to the front", [&] { layer->bring_to_front(&panel->base.base); }},
            {"a vertex colour written in place",
             [&] { label->base.mesh_components[0]->vertices[2].color ^= 0xFF00; }},
            {"a picture given", [&] { label->base.mesh_components[0]->material.texture0.TEXTURE = &picture; }},
            {"another picture", [&] { label->base.mesh_components[0]->material.texture0.TEXTURE = &other_picture; }},
            {"the picture's texels uploaded", [&] { renderer.update_texture(&other_picture, 0, 0, 4, 4, nullptr); }},
            {"the clear colour", [&] { renderer.set_clear_color(0x102030FF); }},
            {"moved out of the viewport", [&] { panel->position.x = 5000; }},
            // A clip rectangle reaches the device's rows through its drawable's height.
            {"the drawable's height", [&] { renderer.drawable_height = 742; }},
    };

    ASSERT_TRUE(frame()) << "the first frame draws";
    for (const Case& c : cases) {
        EXPECT_FALSE(frame()) << "before: " << c.change;
        c.apply();
        const int32_t presented = renderer.presented;
        EXPECT_TRUE(frame()) << c.change;
        EXPECT_EQ(renderer.presented, presented + 1) << c.change;
        EXPECT_FALSE(frame()) << "after: " << c.change;
    }
    const int32_t presented = renderer.presented, meshes = renderer.drawn_meshes;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(frame());
    EXPECT_EQ(renderer.presented, presented);
    EXPECT_EQ(renderer.drawn_meshes, meshes) << "the frame at rest reaches no device";
}

TEST_F(FrameWatchTest, ATweenDrawsEveryFrameWhileItRunsAndNoneOnceItEnded) {
    visobj_2d* card = make_2d(nullptr, 0, 0);
    layer->advance_clock();  // the clock's first step starts its time
    ASSERT_TRUE(frame());
    layer->add_tween(tween_create(TWEEN_LINEAR, TYPE_REAL32, &card->position.x, 100, layer->ticks_ms(), 100));
    layer->run_tweens();  // the update pass that started it takes the start value
    std::string drawn;
    for (int step = 1; step <= 6; ++step) {
        g_layer_test_now = step * 0.025;  // 25 ms a frame: four frames of movement, then rest
        layer->advance_clock();
        layer->run_tweens();
        drawn += frame() ? 'D' : '.';
    }
    EXPECT_EQ(drawn, "DDDD..");
    EXPECT_FLOAT_EQ(card->position.x, 100);
}

TEST_F(FrameWatchTest, ATweenGlidingLessThanAPixelAFrameDrawsWhenItReachesOtherPixelsAndExactlyOnceItEnded) {
    visobj_2d* strip = make_2d(nullptr, 10, 10);
    layer->advance_clock();
    ASSERT_TRUE(frame());
    // Two pixels over a second: about one twenty-fifth of a pixel a frame.
    layer->add_tween(tween_create(TWEEN_LINEAR, TYPE_REAL32, &strip->position.x, 12, layer->ticks_ms(), 1000));
    layer->run_tweens();
    int drawn = 0, step = 0;
    for (; step < 50; ++step) {
        g_layer_test_now = (step + 1) * 0.02;
        layer->advance_clock();
        layer->run_tweens();
        activity.tweens = layer->tweens().size() > 0;
        drawn += frame();
    }
    EXPECT_GE(drawn, 2) << "the strip's edges passed two pixel centres";
    EXPECT_LE(drawn, 6) << "each pixel step, and each place it settled on for a few frames";
    ASSERT_FLOAT_EQ(strip->position.x, 12);
    std::string rest;
    for (; step < 55; ++step) {
        g_layer_test_now = (step + 1) * 0.02;
        layer->advance_clock();
        layer->run_tweens();
        activity.tweens = layer->tweens().size() > 0;
        rest += frame() ? 'D' : '.';
    }
    EXPECT_FALSE(activity.tweens);
    EXPECT_LE(std::count(rest.begin(), rest.end(), 'D'), 1) << rest;
    EXPECT_EQ(rest.back(), '.') << rest << ": the place it ended at is drawn exactly, once";
}

TEST_F(FrameWatchTest, AMoveWithinAPixelWhileAnotherTweenRunsIsDrawnExactlyOnceItSettled) {
    visobj_2d* card = make_2d(nullptr, 10, 10);
    ASSERT_TRUE(frame());
    activity.tweens = true;  // another tween, of something hidden, runs on all along
    card->position.x += 0.25f;  // the last step of a slide: the same pixels, sampled elsewhere
    std::string drawn;
    for (int i = 0; i < 2 * FrameWatch::kSettleFrames; ++i) drawn += frame() ? 'D' : '.';
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 'D'), 1) << drawn;
    activity.tweens = false;
    EXPECT_FALSE(frame()) << "what the window shows is exact already";
}

TEST_F(FrameWatchTest, AtRestOnlyWhatHappenedOrTheRestIntervalBringsTheChangeToTheWindow) {
    visobj_2d* card = make_2d(nullptr, 0, 0);
    int watched = 0;
    const auto passes = [&] {
        ++watched;
        layer->draw_frame(nullptr, true, true);
    };
    // A frame 16 ms after the last; answers whether it was drawn.
    const auto resting_frame = [&] {
        activity.now_ms += 16;
        return watch.frame_differs(renderer, window_state, activity, passes) &&
               (watch.draw(renderer, passes), watch.presented(renderer), true);
    };
    ASSERT_TRUE(resting_frame());
    for (int i = 0; i < FrameWatch::kRestFrames; ++i) ASSERT_FALSE(resting_frame());
    watched = 0;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(resting_frame());
    EXPECT_EQ(watched, 0) << "a scene at rest is not even walked";

    struct Case {
        const char* what;
        std::function<void()> happen;
        int drawn_frames;
    };
    const Case cases[] = {
            {"an event delivered", [&] { activity.deliveries += 1; }, 1},
            {"a tween running", [&] { activity.tweens = true; }, 1},
            {"a texture uploaded", [&] { renderer.update_texture(nullptr, 0, 0, 0, 0, nullptr); }, 1},
            {"the window exposed", [&] { window_state += 1; }, FrameWatch::kStartFrames},
    };
    for (const Case& c : cases) {
        card->position.x += 1;
        c.happen();
        EXPECT_TRUE(resting_frame()) << c.what << ": drawn at once";
        activity.tweens = false;
        for (int i = 1; i < c.drawn_frames; ++i) EXPECT_TRUE(resting_frame()) << c.what << ", frame " << i;
        for (int i = 0; i < FrameWatch::kRestFrames; ++i) ASSERT_FALSE(resting_frame()) << c.what;
    }

    card->position.x += 1;  // a change nothing announced
    int frames = 0;
    while (!resting_frame()) ++frames;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames * 16, FrameWatch::kRestWatchMs) << "drawn within the rest interval";
}

TEST_F(FrameWatchTest, AFrameThatWasNotPresentedAndTheFramesOfANewStartOrAWindowChangeAreDrawn) {
    make_2d(nullptr, 0, 0);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(frame());
    watch.forget();  // presenting failed: what the window shows is unknown
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());

    struct Case {
        const char* start;
        std::function<void()> apply;
    };
    // A window just shown may not have taken the first frames presented to it, nor one that just
    // took another size (its drawable follows a frame or more later) or was exposed.
    const Case cases[] = {
            {"a new start", [&] { watch.restart(); }},
            {"the window resized", [&] { window_state += 1ull << 32; }},
            {"the window resized again to the same size", [&] { window_state += 1ull << 16; }},
            {"the window exposed", [&] { window_state += 1; }},
    };
    for (const Case& c : cases) {
        c.apply();
        for (int i = 0; i < FrameWatch::kStartFrames; ++i) EXPECT_TRUE(frame()) << c.start << ", frame " << i;
        EXPECT_FALSE(frame()) << c.start;
        EXPECT_FALSE(frame()) << c.start;
    }
}

TEST_F(FrameWatchTest, ThePassesSeeTheStandInAndTheDeviceStaysReachable) {
    make_2d(nullptr, 0, 0);
    Renderer* seen_active = nullptr;
    Renderer* seen_device = nullptr;
    watch.frame_differs(renderer, window_state, activity, [&] {
        seen_active = active_renderer();
        seen_device = device_renderer();
        layer->draw_frame(nullptr, true, true);
    });
    EXPECT_NE(seen_active, &renderer) << "nothing of the watched pass reaches the device";
    EXPECT_EQ(seen_device, &renderer);
    EXPECT_EQ(renderer.drawn_meshes, 0);
    EXPECT_EQ(active_renderer(), &renderer) << "the device is active again after the watch";
}

}  // namespace
