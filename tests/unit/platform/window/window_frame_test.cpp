// The main window's pure rules and the WINDOW object: the own frame's hit test, the centred default
// position, window placement, hidden helper windows, the key tables, and the WINDOW and GEOMETRY
// defaults and layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "host/startup/quorel_context.h"
#include "host/startup/startup_exports.h"
#include "helpers/layer_fixture.h"
#include "objects/system/window_object.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_manager.h"

namespace {

// Right and bottom bands are measured back from the far edge, and both ends of a range count. With
// width 800, x = 796 lies 4 from the edge and hits the right band, while 795 lies 5 away and falls
// through to the caption. The bands win over the caption, so (2, 20) is the left edge, and a point
// in two bands is their corner. The caption ends at y = 30 inclusive, which makes 31 client.
TEST(WindowFrame, TheHitTestAnswersBandsCornersCaptionAndClient) {
    FrameBands bands;
    bands.top_min_y = bands.left_min_x = bands.right_min_x = bands.bottom_min_y = 0;
    bands.top_max_y = bands.left_max_x = bands.right_max_x = bands.bottom_max_y = 4;
    bands.caption_min_y = 5;
    bands.caption_max_y = 30;
    struct Case {
        int32_t x, y;
        FrameHit expected;
    };
    const Case cases[] = {
            {2, 2, FRAME_TOP_LEFT},     {798, 2, FRAME_TOP_RIGHT},  {400, 0, FRAME_TOP},
            {798, 300, FRAME_RIGHT},    {2, 20, FRAME_LEFT},        {400, 598, FRAME_BOTTOM},
            {2, 597, FRAME_BOTTOM_LEFT}, {800, 600, FRAME_BOTTOM_RIGHT}, {400, 20, FRAME_CAPTION},
            {400, 5, FRAME_CAPTION},    {400, 31, FRAME_CLIENT},    {400, 300, FRAME_CLIENT},
            {5, 20, FRAME_CAPTION},     {795, 20, FRAME_CAPTION},   {796, 20, FRAME_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_hit_test(bands, 800, 600, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// The edge points lie at distance 0, so a band left at 0..0 would still catch them. A default
// constructed FrameBands therefore has to hold ranges that not even distance 0 falls into.
TEST(WindowFrame, WithoutBandsEveryClientPointIsClient) {
    const FrameBands unset;
    for (int32_t x : {0, 1, 400, 799, 800})
        for (int32_t y : {0, 1, 299, 599, 600}) EXPECT_EQ(frame_hit_test(unset, 800, 600, x, y), FRAME_CLIENT) << x << "," << y;
}

// The area's right and bottom are its last pixels. The edges are summed and halved as integers,
// then half the window's size is taken off: (0 + 1919) / 2 = 959, less 400, gives 559, and 1039 /
// 2 = 519, less 300, gives 219.
TEST(WindowFrame, TheDefaultPositionCentresOnTheAvailableArea) {
    float x = 0, y = 0;
    default_window_position({0, 0, 1919, 1039}, 800, 600, &x, &y);
    EXPECT_EQ(x, 559);
    EXPECT_EQ(y, 219);
    // A screen left of the primary: the integer half truncates toward zero (-640, not -641).
    default_window_position({-1280, 0, -1, 1023}, 801, 600, &x, &y);
    // The window's own half stays a fraction: 801 / 2 is 400.5, so the result is -1040.5 and is
    // not rounded to a whole pixel.
    EXPECT_EQ(x, -640 - 400.5f);
    EXPECT_EQ(y, 211);
}

// The extents run left, top, right, bottom. The own frame's rectangle moves in by 3 and 20 and
// ends at 100 + 800 - 5 - 1 = 894. The final 1 is there because right and bottom name the last
// pixel inside, as in the regular window's 100 + 800 - 1 = 899.
TEST(WindowFrame, PlacementShrinksOnlyTheOwnFrameByItsExtents) {
    const FrameExtents frame{3, 20, 5, 7};
    const ScreenRect own = placed_window_rect(WINDOW_OWN_FRAME, 100, 50, 800, 600, frame);
    EXPECT_EQ(own.left, 103);
    EXPECT_EQ(own.top, 70);
    EXPECT_EQ(own.right, 100 + 800 - 5 - 1);
    EXPECT_EQ(own.bottom, 50 + 600 - 7 - 1);
    const ScreenRect regular = placed_window_rect(WINDOW_REGULAR, 100, 50, 800, 600, frame);
    EXPECT_EQ(regular.left, 100);
    EXPECT_EQ(regular.right, 899);
    EXPECT_EQ(regular.bottom, 649);
}

// Screen edges are inclusive, so a window starting at y = 800 misses the first screen (last row
// 799) and one starting at 799 meets it. An empty rectangle and an empty screen list both answer
// false: without a screen to compare with, a window must not be taken for a helper.
TEST(WindowFrame, OnlyAUtilityWindowMeetingNoScreenIsAHiddenHelper) {
    const std::vector<ScreenRect> two_screens = {{0, 0, 1279, 799}, {1280, 0, 2559, 1023}};
    struct Case {
        int32_t type;
        ScreenRect window;
        std::vector<ScreenRect> screens;
        bool hidden;
        const char* what;
    };
    const Case cases[] = {
            {WINDOW_UTILITY, {0, 900, 199, 1099}, two_screens, true, "below the screens"},
            {WINDOW_UTILITY, {-300, 0, -1, 199}, two_screens, true, "left of the screens"},
            {WINDOW_UTILITY, {0, 800, 199, 999}, two_screens, true, "just below the first screen"},
            {WINDOW_UTILITY, {0, 799, 199, 998}, two_screens, false, "its top row on the first screen"},
            {WINDOW_UTILITY, {1280, 900, 1479, 1099}, two_screens, false, "on the taller second screen"},
            {WINDOW_UTILITY, {100, 100, 299, 299}, two_screens, false, "on a screen"},
            {WINDOW_REGULAR, {0, 900, 199, 1099}, two_screens, false, "a regular window below the screens"},
            {WINDOW_OWN_FRAME, {0, 900, 199, 1099}, two_screens, false, "an own frame below the screens"},
            {WINDOW_UTILITY, {0, 900, -1, 1099}, two_screens, false, "an empty rectangle"},
            {WINDOW_UTILITY, {0, 900, 199, 1099}, {}, false, "no screen known"},
    };
    for (const Case& c : cases) EXPECT_EQ(is_hidden_helper_window(c.type, c.window, c.screens), c.hidden) << c.what;
}

// Zero means that no key code exists. The unsided control and alt keys, 17 and 18, give 0 here,
// while their sided forms 162 to 165 have codes, so the caller has to choose the side before the
// lookup. Letters come out in lower case (65 to 97), and 112 to 126 shift by 170, with 127 already
// outside that run.
TEST(WindowKeys, VirtualKeysMapToTheRuntimesKeyCodes) {
    const std::pair<int32_t, int32_t> cases[] = {
            {13, 13},   {38, 273},  {112, 282}, {126, 296}, {127, 0},   {16, 303},  {20, 301},  {144, 300},
            {145, 302}, {162, 305}, {163, 304}, {164, 307}, {165, 306}, {65, 97},   {90, 122},  {48, 48},
            {96, 256},  {105, 265}, {106, 268}, {111, 267}, {3, 317},   {42, 315},  {44, 315},  {46, 127},
            {186, 59},  {192, 96},  {223, 96},  {222, 39},  {0, 0},     {255, 0},   {17, 0},    {18, 0},
    };
    for (const auto& [vk, key] : cases) EXPECT_EQ(vk_to_key_code(vk), key) << "virtual key " << vk;
}

// The codes follow no fixed offset: 18, 19 and 20 give 339, 341 and 340. A command without a key
// gives 0, as 43 and 53 do.
TEST(WindowKeys, ApplicationCommandsMapToMediaAndBrowserKeys) {
    const std::pair<int32_t, int32_t> cases[] = {
            {1, 322}, {14, 335}, {18, 339}, {19, 341}, {20, 340}, {35, 358}, {36, 3},
            {42, 366}, {43, 0}, {44, 352}, {52, 345}, {53, 0}, {0, 0},
    };
    for (const auto& [command, key] : cases) EXPECT_EQ(appcommand_to_key_code(command), key) << "command " << command;
}

class WindowObject : public LayerFixture {};

// These byte offsets are a fixed contract. A field inserted, resized or moved ahead of one of them
// shifts it and fails here, and the size reported by sizeOfWINDOW has to follow the struct.
TEST_F(WindowObject, RecordsMatchTheDeclaredLayout) {
    EXPECT_EQ(offsetof(WINDOW, title), 48u);
    EXPECT_EQ(offsetof(WINDOW, geometry), 72u);
    EXPECT_EQ(offsetof(WINDOW, top_color), 144u);
    EXPECT_EQ(offsetof(WINDOW, renderer), 160u);
    EXPECT_EQ(offsetof(WINDOW, stay_on_top), 170u);
    EXPECT_EQ(offsetof(GEOMETRY, min_height), 68u);
    EXPECT_EQ(sizeOfWINDOW(), static_cast<int32_t>(sizeof(WINDOW)));
}

TEST_F(WindowObject, ConstructionGivesTheDefaults) {
    WINDOW w;
    // Filling the memory with a nonzero pattern exposes a field the constructor forgets, which
    // zeroed memory would let pass as a correct default.
    std::memset(&w, 0xAB, sizeof w);
    C1__v__PZ6WINDOW(&w);
    EXPECT_EQ(w.base.type, TYPE_WINDOW);
    EXPECT_EQ(w.base.LAYER, layer);
    EXPECT_EQ(w.size.x, 800);
    EXPECT_EQ(w.size.y, 600);
    EXPECT_EQ(w.scale.x, 1);
    EXPECT_EQ(string_to_wstring(w.title), u"Quorel Viewer");
    EXPECT_EQ(w.color, 0xFFFFFFFFu);
    EXPECT_EQ(w.resize_color, 0xFFFFFFFFu);
    // Values joined by OR give 0 only if all of them are 0, so one check covers the group.
    EXPECT_EQ(w.top_color | w.bottom_color, 0u);
    EXPECT_EQ(w.state | w.type | w.decorations | w.glass_left | w.glass_bottom, 0);
    EXPECT_EQ(w.renderer, nullptr);
    EXPECT_FALSE(w.frameless || w.transparent || w.stay_on_top || w.tablet_mode);
    EXPECT_EQ(w.geometry.base.type, TYPE_GEOMETRY);
    // Drag and resize bounds start at -1, since 0 is a real distance from an edge; the minimum
    // sizes start at 0.
    EXPECT_EQ(w.geometry.drag_min_y, -1);
    EXPECT_EQ(w.geometry.right_resize_max_x, -1);
    EXPECT_EQ(w.geometry.min_width, 0);
    EXPECT_EQ(w.geometry.min_height, 0);
}

TEST_F(WindowObject, SettersBeforeTheWindowExistsOnlyStoreAndTheWindowTakesThemAtCreation) {
    QuorelContext& context = *QuorelContext::instance();
    ASSERT_EQ(context.main_window(), nullptr);
    WINDOW w;
    C1__v__PZ6WINDOW(&w);
    // The arguments are x, y, width and height, so the last one, 200, is what size.y holds below.
    move__v__PZ6WINDOWiiii(&w, 10, 20, 300, 200);
    set_frame_margins__v__PZ6WINDOWiiii(&w, 1, 2, 3, 4);
    w.title = string_from_utf8("Player");
    on_set_title__v__PZ6WINDOW(&w);
    // A plain field write tells nobody, so both bounds are stored first and one on_set call
    // follows for the pair.
    w.geometry.drag_min_y = 5;
    w.geometry.drag_max_y = 30;
    on_set_drag_max_y__v__PZ8GEOMETRY(&w.geometry);
    minimize__v__PZ6WINDOW(&w);
    EXPECT_EQ(w.state, STATE_NORMAL) << "no window: the state stays";
    EXPECT_EQ(w.position.x, 10);
    EXPECT_EQ(w.size.y, 200);
    EXPECT_EQ(w.glass_top, 2);

    // The manager is filled from the object alone: the drag range 5..30 arrives as its caption
    // band, and the untouched top band keeps -1. Its type is given at construction and does not
    // come from the object.
    WindowManager manager(WINDOW_OWN_FRAME);
    apply_window_object(&w, manager);
    EXPECT_EQ(manager.title, u"Player");
    EXPECT_EQ(manager.client_x, 10);
    EXPECT_EQ(manager.client_width, 300);
    EXPECT_EQ(manager.glass_left, 1);
    EXPECT_EQ(manager.glass_bottom, 4);
    EXPECT_EQ(manager.bands.caption_min_y, 5);
    EXPECT_EQ(manager.bands.caption_max_y, 30);
    EXPECT_EQ(manager.bands.top_min_y, -1);
    EXPECT_FALSE(manager.set_glass_margins(1, 2, 3, 4)) << "the same margins twice change nothing";
    EXPECT_TRUE(manager.set_glass_margins(0, 2, 3, 4));
}

}  // namespace
