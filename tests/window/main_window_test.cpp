// The program's main window on a real desktop: the context makes the window from WINDOW and the
// OpenGL renderer over it, window frames draw the window colour and the layer's visual objects
// (read back from what the X server shows), input sent to the window reaches the layer's targets with
// key codes and local positions, and the window manager's state changes come back as WINDOW.state
// and events.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/startup/frame_loop.h"
#include "host/startup/script_runner.h"
#include "host/startup/quorel_context.h"
#include "helpers/layer_fixture.h"
#include "objects/core/object_exports.h"
#include "objects/visual/visual_objects.h"
#include "objects/images/image_objects.h"
#include "objects/images/image_source_object.h"
#include "objects/system/system_object.h"
#include "objects/system/system_window_settings.h"
#include "objects/system/window_object.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_manager.h"
#include "platform/posix/x11/x11_manager.h"
#include "renderers/opengl/opengl_renderer.h"
#include "support/core/layers.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "support/images/png_codec.h"
#include "program_window.h"
#include "window_test_desktop.h"

namespace {

struct Call {
    std::string what;
    std::vector<int32_t> ints;
};
std::vector<Call> g_calls;

extern "C" void mw_key_down(int32_t key, int32_t flags) { g_calls.push_back({"key", {key, flags}}); }
extern "C" void mw_tick() { g_calls.push_back({"tick", {}}); }
extern "C" void mw_maximize() { g_calls.push_back({"maximize", {}}); }
extern "C" void mw_restore() { g_calls.push_back({"restore", {}}); }
extern "C" void mw_quit() { g_calls.push_back({"quit", {}}); }
extern "C" void mw_progress(int32_t done, int32_t) { g_calls.push_back({"progress", {done}}); }
extern "C" void mw_dwell(int32_t x, int32_t y, int32_t) { g_calls.push_back({"dwell", {x, y}}); }
extern "C" void mw_mouse_down(object*, int32_t x, int32_t y, int32_t flags) {
    g_calls.push_back({"down", {x, y, flags}});
}

// The draw step of the test's visual objects: one red quad over the object's size.
int32_t red_quad(object* obj) {
    auto* v = reinterpret_cast<visobj_2d*>(obj);
    if (!visobj_set_single_mesh_component(&v->base, kPrimitiveTriangleList, 4, 6)) return -1;
    mesh_component& c = *v->base.mesh_components[0];
    const vec3 corners[4] = {{0, 0, 0}, {v->size.x, 0, 0}, {v->size.x, v->size.y, 0}, {0, v->size.y, 0}};
    for (int i = 0; i < 4; ++i) {
        c.vertices[i] = vertex{};
        c.vertices[i].position = corners[i];
        c.vertices[i].color = active_renderer()->to_device_color(0xFF0000FF);
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) c.indices[i] = indices[i];
    c.material.lighting = false;
    c.material.zbuffer = false;
    c.material.diffuse = 0xFFFFFFFF;
    return 0;
}

WINDOW* g_window = nullptr;

// Runs window frames until the X server shows, at the window point, a colour the test accepts; the
// number of frames run, 0 when it never did within 100 frames.
int frames_until_shown(int x, int y, bool (*accept)(uint32_t rgb)) {
    for (int frames = 1; frames <= 100; ++frames) {
        run_window_frame();
        process_events_for(20);
        if (accept(shown_rgb_at(x, y))) return frames;
    }
    return 0;
}

bool is_red(uint32_t rgb) { return rgb == 0xFF0000; }
bool mostly_red(uint32_t rgb) { return rgb >> 16 >= 0xF0 && (rgb & 0xFFFF) <= 0x1010; }

size_t count(const char* what) {
    size_t n = 0;
    for (const Call& c : g_calls) n += c.what == what;
    return n;
}

class MainWindow : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_calls.clear();
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        install_visual_object_hooks();
        layers()->add(layer);
        window = reinterpret_cast<WINDOW*>(make_object(TYPE_WINDOW, nullptr, sizeof(WINDOW)));
        C1__v__PZ6WINDOW(window);
        layer->tree_add(nullptr, &window->base);  // keeps the record's strings reachable
        window->size = {128, 96};
        window->position = {40, 40};
        window->color = 0x0000FFFF;
        open_program_window(window, &opengl_flag);
        if (HasFatalFailure()) return;
        g_window = window;
    }

    void TearDown() override {
        close_program_window();
        layers()->remove_all();
        LayerFixture::TearDown();
    }

    visobj_2d* make_visual(int32_t type, float x, float y, float w, float h) {
        auto* v = reinterpret_cast<visobj_2d*>(make_object(type, nullptr, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = type;
        v->position = {x, y};
        v->size = {w, h};
        v->base.RENDER_CALLBACK = red_quad;
        layer->tree_add(nullptr, &v->base.base);
        return v;
    }

    WINDOW* window = nullptr;
    uint8_t opengl_flag = 0;
};

TEST_F(MainWindow, FramesDrawTheWindowColourAndTheLayersObjectsThroughOpenGL) {
    add_global("on_tick", reinterpret_cast<void*>(&mw_tick), {});
    make_visual(TYPE_VISOBJ_2D, 24, 16, 32, 32);
    const int frames = frames_until_shown(40, 32, is_red);
    ASSERT_GT(frames, 0) << "the object was never shown";
    auto* renderer = static_cast<OpenGLRenderer*>(QuorelContext::instance()->renderer());
    EXPECT_EQ(renderer->description.rfind("OpenGL ", 0), 0u) << renderer->description;
    EXPECT_EQ(string_to_wstring(window->renderer), std::u16string(renderer->description.begin(), renderer->description.end()));
    EXPECT_EQ(opengl_flag, 1);
    EXPECT_EQ(count("tick"), size_t(frames)) << "one on_tick per drawn frame, delivered in the same frame";
    EXPECT_EQ(shown_rgb_at(4, 4), 0x0000FFu) << "the window colour";
    EXPECT_EQ(shown_rgb_at(40, 32), 0xFF0000u) << "the object where it was placed";
    EXPECT_EQ(shown_rgb_at(60, 32), 0x0000FFu) << "nothing right of the object";
}

TEST_F(MainWindow, AnImageObjectShowsItsPictureWhereItWasPlaced) {
    // A 16 x 8 picture, red on the left half and green on the right, shown at twice its size.
    ScratchFolder folder;
    ScriptStrings text;
    ImageData picture;
    ASSERT_TRUE(picture.init(IMAGE_RGB, 16, 8));
    for (int32_t i = 0; i < 16 * 8; ++i) {
        const bool left = i % 16 < 8;
        picture.pixels[i * 3] = left ? 255 : 0;
        picture.pixels[i * 3 + 1] = left ? 0 : 255;
        picture.pixels[i * 3 + 2] = 0;
    }
    const std::string file = folder.file("halves.png");
    ASSERT_EQ(encode_png(file.c_str(), picture), 0);
    picture.release_pixels();

    auto* shown = reinterpret_cast<image*>(make_object(TYPE_IMAGE, nullptr, sizeof(image)));
    C1__v__PZ5image(shown);
    shown->base.base.base.type = TYPE_IMAGE;
    shown->base.position = {8, 8};
    shown->base.size = {32, 16};
    shown->filename = text(file);
    on_set_filename__v__PZ5image(shown);
    layer->tree_add(nullptr, &shown->base.base.base);

    ASSERT_GT(frames_until_shown(14, 16, is_red), 0) << "the picture's left half was never shown";
    EXPECT_EQ(shown->state, 2);
    EXPECT_EQ(shown_rgb_at(34, 16), 0x00FF00u) << "its right half";
    EXPECT_EQ(shown_rgb_at(4, 4), 0x0000FFu) << "the window colour outside the picture";
    EXPECT_EQ(shown_rgb_at(14, 30), 0x0000FFu) << "nothing below the picture";

    // The screen as shown can be captured into an image source: the desktop's work area, a
    // rectangle of it, and the first window found.
    image_source capture{};
    C1__v__PZ12image_source(&capture);
    EXPECT_TRUE(from_desktop__b__PZ12image_source(&capture));
    EXPECT_GT(capture.base.native.x, 0.0f);
    EXPECT_TRUE(from_desktop__b__PZ12image_sourceiiii(&capture, 0, 0, 8, 4));
    EXPECT_EQ(capture.base.native.x, 8.0f);
    EXPECT_EQ(capture.base.native.y, 4.0f);
    EXPECT_EQ(capture.base.IMAGE_OUT->pixels[3], 255) << "captures are opaque";
    EXPECT_TRUE(from_hwnd__b__PZ12image_sourcePZ6stringPZ6string(&capture, nullptr, nullptr));
    EXPECT_FALSE(from_hwnd__b__PZ12image_sourcePZ6stringPZ6string(&capture, text("NoSuchWindowClass"), nullptr));
    EXPECT_EQ(capture.base.IMAGE_OUT, nullptr) << "a failed capture leaves no picture";
    D1__v__PZ12image_source(&capture);
    D1__v__PZ5image(shown);
}

TEST_F(MainWindow, TopAndBottomColoursDrawAGradientBehindTheObjects) {
    window->top_color = 0xFF0000FF;
    window->bottom_color = 0x00FF00FF;
    make_visual(TYPE_VISOBJ_2D, 24, 16, 32, 32);
    // The window may be shown a few frames after the first one is drawn: wait for the gradient.
    ASSERT_GT(frames_until_shown(100, 0, mostly_red), 0) << "the gradient's top was never shown";
    const uint32_t bottom = shown_rgb_at(100, 95), object = shown_rgb_at(40, 32);
    EXPECT_GE((bottom >> 8) & 0xFF, 0xF0u) << std::hex << bottom;
    EXPECT_LE(bottom >> 16, 0x10u) << std::hex << bottom;
    EXPECT_EQ(object, 0xFF0000u) << "the object is drawn over the gradient";
}

TEST_F(MainWindow, DroppedFramesDrawNothingButStillRunTheLayers) {
    add_global("on_tick", reinterpret_cast<void*>(&mw_tick), {});
    QuorelContext::instance()->main_window()->drop_frames = 2;
    const int32_t presented = QuorelContext::instance()->renderer()->frame_count;
    for (int i = 0; i < 6; ++i) run_window_frame();
    EXPECT_EQ(QuorelContext::instance()->renderer()->frame_count - presented, 2) << "frames 3 and 6 draw";
    EXPECT_EQ(count("tick"), 2u);
}

// A size the program asks for is the window's client size at once, but its drawable's only once the
// window system resized the window: the frame drawn in between went to the drawable of the old size,
// and the frames after the resize, the same in every drawing call, still reach the window.
TEST_F(MainWindow, AFrameDrawnBeforeTheWindowSystemResizedTheWindowIsDrawnAgainAfter) {
    make_visual(TYPE_VISOBJ_2D, 0, 100, 160, 20);  // below the window's first size
    for (int i = 0; i < 20; ++i) run_window_frame();  // past the frames drawn whatever they show
    WindowManager* manager = QuorelContext::instance()->main_window();
    manager->set_client_size(160, 120);
    run_window_frame();
    EXPECT_GT(frames_until_shown(40, 110, is_red), 0) << "the object below the first size was never shown";
}

// The object whose window place the early pass's handler reads, and the places it read.
visobj_2d* g_placed = nullptr;
std::vector<float> g_places_read;
extern "C" void mw_read_place(int32_t, int32_t) {
    vec3 p{0, 0, 0};
    local_to_system__b__PZ9visobj_2dPZ4vec3(g_placed, &p);
    g_places_read.push_back(p.y);
}

// A handler run between two frames reads an object's window place as a handler of a frame would:
// after the moves handlers made before it, not where the last frame left the object.
TEST_F(MainWindow, AHandlerOfAnEarlyPassReadsWhereTheHandlersBeforeItPutAnObject) {
    add_global("on_progress", reinterpret_cast<void*>(&mw_read_place), {TYPE_INT32, TYPE_INT32});
    g_placed = make_visual(TYPE_VISOBJ_2D, 10, 10, 20, 20);
    g_places_read.clear();
    run_window_frame();
    g_placed->position.y = 58;  // moved by a handler after the frame's render pass
    layer->post_progress(nullptr, 1, 2);
    run_early_pass();
    EXPECT_EQ(g_places_read, std::vector<float>{58});
}

TEST_F(MainWindow, SystemSettingsReachTheShownWindow) {
    auto* system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
    system_object_init(system, u"/p/x", u"/");
    WindowManager* shown = QuorelContext::instance()->main_window();

    struct Case {
        int32_t cursor;
        int shape;  // what the window shows afterwards
    };
    const Case cases[] = {
        {4, Qt::PointingHandCursor}, {2, Qt::WaitCursor}, {3, Qt::SizeAllCursor}, {1, Qt::ArrowCursor},
        {0, Qt::BlankCursor},        {9, Qt::BlankCursor} /* unknown: unchanged */, {4, Qt::PointingHandCursor},
    };
    for (const Case& c : cases) {
        system->cursor = c.cursor;
        on_set_cursor__v__PZ6SYSTEM(system);
        EXPECT_EQ(window_cursor_shape(), c.shape) << "cursor " << c.cursor;
    }

    system->drop_frames = 3;
    on_set_drop_frames__v__PZ6SYSTEM(system);
    EXPECT_EQ(shown->drop_frames, 3);
    system->allow_auto_play = false;
    on_set_allow_auto_play__v__PZ6SYSTEM(system);
    EXPECT_FALSE(shown->allow_auto_play);
}

// The frames pace at SYSTEM's target rate while the window is the active one and at its background
// rate while another window is (the pace is the layer's frame interval, which the frame timer takes).
TEST_F(MainWindow, FramesPaceAtTheTargetRateAndAtTheBackgroundRateBehindAnotherWindow) {
    auto* system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
    system_object_init(system, u"/p/x", u"/");
    system->target_fps = 50;
    system->background_fps = 8;
    struct Restore {
        object* saved = QuorelContext::instance()->system;
        ~Restore() {
            close_other_window();
            QuorelContext::instance()->system = saved;
        }
    } restore;
    QuorelContext::instance()->system = &system->base;
    WindowManager* shown = QuorelContext::instance()->main_window();
    shown->activate();
    process_events_until([] { return QuorelContext::instance()->main_window()->is_foreground(); });
    ASSERT_TRUE(shown->is_foreground());
    run_window_frame();
    EXPECT_EQ(layer->frame_interval_ms(), 20u);
    ASSERT_TRUE(activate_other_window());
    EXPECT_FALSE(shown->is_foreground());
    run_window_frame();
    EXPECT_EQ(layer->frame_interval_ms(), 125u);
}

TEST_F(MainWindow, AnInvisibleLayerIsNotDrawnAndGetsNoTickButStillDeliversItsEvents) {
    add_global("on_tick", reinterpret_cast<void*>(&mw_tick), {});
    add_global("on_progress", reinterpret_cast<void*>(&mw_progress), {TYPE_INT32, TYPE_INT32});
    layer->visible = 0;
    layer->post_progress(nullptr, 7, 10);
    run_window_frame();
    run_window_frame();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].what, "progress");
}

TEST_F(MainWindow, ClosingTheWindowRunsTheQuitHandlersBeforeItCloses) {
    add_global("on_quit", reinterpret_cast<void*>(&mw_quit), {});
    close_window();
    EXPECT_EQ(count("quit"), 1u) << "delivered while the window was closing";
    EXPECT_FALSE(window_exposed());
}

TEST_F(MainWindow, InputSentToTheWindowReachesTargetsWithKeyCodesAndLocalPositions) {
    TypeRecord* button = make_class("button", TYPE_VISOBJ_2D);
    add_method(button, "on_mouse_down", reinterpret_cast<void*>(&mw_mouse_down), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("on_key_down", reinterpret_cast<void*>(&mw_key_down), {TYPE_INT32, TYPE_INT32});
    make_visual(button->id, 24, 16, 32, 32);
    run_window_frame();  // the object is hittable once drawn
    g_calls.clear();

    send_click(30, 20);
    send_key(Qt::Key_Return, u"\r", 0xff0d);
    send_key(Qt::Key_Up, nullptr, 0xff52);
    send_key(Qt::Key_F1, nullptr, 0xffbe);
    send_key(Qt::Key_Shift, nullptr, 0xffe1);
    send_key(Qt::Key_Control, nullptr, 0xffe4);  // the right-hand Ctrl
    send_key(Qt::Key_A, u"a", 'a');
    layer->dispatch_events();

    ASSERT_GE(g_calls.size(), 7u);
    EXPECT_EQ(g_calls[0].what, "down");
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{6, 4, 1})) << "local to the object at (24, 16)";
    const std::vector<std::vector<int32_t>> keys = {{13, 0}, {273, 0}, {282, 0}, {303, 0x8}, {304, 0x40}, {97, 0}};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(g_calls[1 + i].what, "key") << i;
        EXPECT_EQ(g_calls[1 + i].ints, keys[i]) << i;
    }
}

TEST_F(MainWindow, APointerRestingOverTheWindowDwells) {
    add_global("on_mouse_dwell", reinterpret_cast<void*>(&mw_dwell), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    send_move(50, 40);
    ASSERT_TRUE(process_events_until([] {
        layers()->snapshot().front()->dispatch_events();
        return count("dwell") > 0;
    }));
    EXPECT_EQ(g_calls.back().ints, (std::vector<int32_t>{50, 40}));
}

TEST_F(MainWindow, DestroyingTheMainWindowTakesItsRendererAndLeavesNothingReachingEither) {
    make_visual(TYPE_VISOBJ_2D, 24, 16, 32, 32);
    ASSERT_GT(frames_until_shown(40, 32, is_red), 0) << "the renderer holds what a drawn frame made";
    QuorelContext& context = *QuorelContext::instance();
    context.destroy_main_window();
    EXPECT_EQ(context.renderer(), nullptr);
    EXPECT_EQ(context.main_window(), nullptr);
    EXPECT_EQ(active_renderer(), nullptr) << "out of the active slot before it was destroyed";
    EXPECT_FALSE(window_exists()) << "the toolkit window and its GL context are gone, not hidden";
    // What reaches for the window through the context afterwards finds none.
    run_window_frame();
    grab_focus__v__v();
    mouse_capture__v__v();
    mouse_release__v__v();
    to_front__v__PZ6WINDOW(window);
    process_events_for(50);
    context.destroy_main_window();  // nothing left: a second call does nothing
    EXPECT_EQ(context.main_window(), nullptr);
}

// A script runner whose forget_layer notes whether the display still existed when the layer went.
bool no_load(Layer*, const std::u16string&) { return false; }
void no_init(Layer*) {}
int32_t no_main(Layer*) { return 0; }
void note_forget(Layer*) {
    const QuorelContext& context = *QuorelContext::instance();
    g_calls.push_back({context.renderer() && window_exists() ? "forget with display" : "forget without display", {}});
}

TEST_F(MainWindow, ShutdownDestroysTheLayersWhileTheDisplayExistsThenTheRendererAndTheWindow) {
    make_visual(TYPE_VISOBJ_2D, 24, 16, 32, 32);
    ASSERT_GT(frames_until_shown(40, 32, is_red), 0);
    set_script_runner({no_load, no_init, no_main, nullptr, note_forget});
    Layer* program_layer = layer;
    QuorelContext& context = *QuorelContext::instance();
    context.shutdownApp();
    layer = nullptr;  // shutdown destroyed it; the fixture must not
    set_script_runner(ScriptRunner{});
    EXPECT_EQ(count("forget with display"), 1u);
    EXPECT_FALSE(layer_is_live(program_layer));
    EXPECT_TRUE(layers()->snapshot().empty());
    EXPECT_EQ(context.renderer(), nullptr);
    EXPECT_EQ(active_renderer(), nullptr);
    EXPECT_EQ(context.main_window(), nullptr);
    EXPECT_FALSE(window_exists());
}

TEST_F(MainWindow, AWindowObjectNeverConstructedGivesTheDefaultWindow) {
    QuorelContext& context = *QuorelContext::instance();
    context.destroy_main_window();
    std::memset(static_cast<void*>(window), 0, sizeof(WINDOW));  // storage as a program reserves it
    context.create_window();
    ASSERT_NE(context.main_window(), nullptr);
    EXPECT_EQ(context.main_window()->client_width, 800);
    EXPECT_EQ(context.main_window()->client_height, 600);
    EXPECT_EQ(context.main_window()->title, u"Quorel Viewer");
}

TEST_F(MainWindow, ToolkitKeysGoThroughTheirVirtualKeys) {
    struct Case {
        int key;
        bool keypad;
        uint32_t keysym;
        int32_t vk;
        bool extended;
    };
    const Case cases[] = {
            {Qt::Key_Return, false, 0xff0d, 13, false}, {Qt::Key_Enter, true, 0xff8d, 13, false},
            {Qt::Key_5, true, 0xffb5, 101, false},      {Qt::Key_5, false, '5', 53, false},
            {Qt::Key_Plus, true, 0xffab, 107, false},   {Qt::Key_Plus, false, '+', 187, false},
            {Qt::Key_Q, false, 'q', 81, false},         {Qt::Key_F12, false, 0xffc9, 123, false},
            {Qt::Key_Control, false, 0xffe3, 17, false}, {Qt::Key_Control, false, 0xffe4, 17, true},
            {Qt::Key_Alt, false, 0xffea, 18, true},     {Qt::Key_Meta, false, 0xffec, 92, false},
            {Qt::Key_Exclam, false, '!', 49, false},    {Qt::Key_Question, false, '?', 191, false},
            {Qt::Key_unknown, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        bool extended = !c.extended;
        EXPECT_EQ(toolkit_key_to_vk(c.key, c.keypad, c.keysym, &extended), c.vk) << std::hex << c.key;
        EXPECT_EQ(extended, c.extended) << std::hex << c.key;
    }
    EXPECT_EQ(appcommand_to_key_code(toolkit_key_to_appcommand(Qt::Key_MediaTogglePlayPause)), 335);
}

TEST_F(MainWindow, MaximizeAndRestoreComeBackAsStateAndEvents) {
    add_global("on_maximize", reinterpret_cast<void*>(&mw_maximize), {});
    add_global("on_restore", reinterpret_cast<void*>(&mw_restore), {});
    maximize__v__PZ6WINDOW(window);
    EXPECT_EQ(window->state, STATE_MAXIMIZED);
    ASSERT_TRUE(process_events_until([] {
        layers()->snapshot().front()->dispatch_events();
        return count("maximize") > 0 && g_window->size.x > 128;
    })) << "the window manager maximised the window and its new size came back into WINDOW.size";
    EXPECT_EQ(window->state, STATE_MAXIMIZED);

    restore__v__PZ6WINDOW(window);
    EXPECT_EQ(window->state, STATE_NORMAL);
    ASSERT_TRUE(process_events_until([] {
        layers()->snapshot().front()->dispatch_events();
        return count("restore") > 0;
    }));
    EXPECT_EQ(window->state, STATE_NORMAL);
}

// A utility window placed wholly off every screen is a program's hidden helper: it leaves the
// desktop (the window manager would pull it back with a title bar and a close button), its frames
// still run, and placed on a screen again it comes back. A regular window placed there stays mapped
// (the taskbar reaches it), and so does a utility window that still touches the screen.
TEST_F(MainWindow, AUtilityWindowOffEveryScreenLeavesTheDesktopWhileItsFramesRunAndComesBackOnAScreen) {
    add_global("on_tick", reinterpret_cast<void*>(&mw_tick), {});
    const float below = 100000;  // below the screens of any test desktop
    window->position = {0, below};
    on_set_position__v__PZ6WINDOW(window);
    EXPECT_TRUE(window_mapped()) << "a regular window off the screens stays mapped";

    close_program_window();
    window->type = WINDOW_UTILITY;
    window->position = {40, 40};
    open_program_window(window, &opengl_flag);
    ASSERT_FALSE(HasFatalFailure());
    window->position = {0, below};
    on_set_position__v__PZ6WINDOW(window);
    EXPECT_FALSE(window_mapped()) << "a utility window off every screen leaves the desktop";
    const size_t ticks = count("tick");
    run_window_frame();
    run_window_frame();
    EXPECT_EQ(count("tick"), ticks + 2) << "its frames still run";

    window->position = {-120, 40};  // 8 of its 128 columns still on the screen
    on_set_position__v__PZ6WINDOW(window);
    EXPECT_TRUE(window_mapped()) << "a window that touches a screen is shown";
    EXPECT_TRUE(process_events_until(window_exposed));
    window->position = {0, below};
    on_set_position__v__PZ6WINDOW(window);
    EXPECT_FALSE(window_mapped());
    window->position = {40, 40};
    on_set_position__v__PZ6WINDOW(window);
    EXPECT_TRUE(process_events_until(window_exposed)) << "back on the screen it is shown again";
}

TEST_F(MainWindow, WithoutAWindowManagerTheRuntimeMaximizesTheWindowOverTheScreenAndRestoresItsPlace) {
    if (x11_window_manager_running()) GTEST_SKIP() << "a window manager runs: ctest's main_window_unmanaged runs this";
    add_global("on_maximize", reinterpret_cast<void*>(&mw_maximize), {});
    add_global("on_restore", reinterpret_cast<void*>(&mw_restore), {});
    maximize__v__PZ6WINDOW(window);
    ASSERT_TRUE(process_events_until([] {
        layers()->snapshot().front()->dispatch_events();
        return count("maximize") > 0 && g_window->size.x == 1024 && g_window->size.y == 768;
    })) << "the window covers the screen's available area (1024 x 768 without a manager): " << g_window->size.x
        << " x " << g_window->size.y;
    EXPECT_EQ(window->position.x, 0);
    EXPECT_EQ(window->position.y, 0);

    restore__v__PZ6WINDOW(window);
    ASSERT_TRUE(process_events_until([] {
        layers()->snapshot().front()->dispatch_events();
        return count("restore") > 0 && g_window->size.x == 128 && g_window->size.y == 96;
    })) << "the restore gives the window back its size: " << g_window->size.x << " x " << g_window->size.y;
    EXPECT_EQ(window->position.x, 40);
    EXPECT_EQ(window->position.y, 40);
}

}  // namespace
