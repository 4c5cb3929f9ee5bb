// The main window's input translation and broadcasts, driven on a window without native window:
// key codes and modifier and lock bits, the routing of clicks and downs to the top-most handling
// object, the trap and the global handlers, enter and leave over the hover list, pointer scaling,
// dropped synthesised mouse events and which layers receive which family.
#include <string>
#include <vector>

#include "support/core/event_kinds.h"
#include "helpers/layer_fixture.h"
#include "host/startup/quorel_context.h"
#include "objects/visual/visual_objects.h"
#include "objects/system/system_object.h"
#include "objects/system/window_object.h"
#include "platform/window/window_broadcasts.h"
#include "platform/window/window_manager.h"
#include "renderers/null_renderer.h"
#include "support/core/layers.h"
#include "support/core/symbol_names.h"

namespace {

struct Call {
    std::string what;  // handler, with " <name>" for methods
    std::vector<int32_t> ints;
};
// The handlers are plain functions that get no pointer to the test, so they record into this
// global. Its order is the order of delivery, and tests with several phases clear it between them.
std::vector<Call> g_calls;

// Reads the name that make_2d stored in NAMEREF, so the log can tell apart two objects of one
// class.
std::string name_of(object* o) { return symbol_name(o->NAMEREF); }

// Handlers are registered as void pointers, so the compiler cannot check them: the parameters here
// must agree with the type list passed to add_global or add_method.
extern "C" void in_key(int32_t key, int32_t flags) { g_calls.push_back({"key", {key, flags}}); }
extern "C" void in_key_up(int32_t key, int32_t flags) { g_calls.push_back({"up", {key, flags}}); }
extern "C" void in_press(int32_t unit, int32_t flags) { g_calls.push_back({"press", {unit, flags}}); }
extern "C" void in_global3(int32_t x, int32_t y, int32_t flags) { g_calls.push_back({"global", {x, y, flags}}); }
extern "C" void in_wheel(int32_t x, int32_t y, int32_t flags, int32_t delta) {
    g_calls.push_back({"wheel", {x, y, flags, delta}});
}
extern "C" void in_hwheel(int32_t x, int32_t y, int32_t flags, int32_t delta) {
    g_calls.push_back({"hwheel", {x, y, flags, delta}});
}
extern "C" void in_mount(const char* path) { g_calls.push_back({std::string("mount ") + path, {}}); }
extern "C" void in_unmount(const char* path) { g_calls.push_back({std::string("unmount ") + path, {}}); }
extern "C" void in_global_none() { g_calls.push_back({"global", {}}); }
// A method takes the object first, and that parameter is left out of the type list: three ints are
// declared for these four parameters.
extern "C" void in_method3(object* self, int32_t x, int32_t y, int32_t flags) {
    g_calls.push_back({"method " + name_of(self), {x, y, flags}});
}
extern "C" void in_touch_method(object* self, int32_t x, int32_t y, int32_t, int32_t, int32_t) {
    g_calls.push_back({"touch " + name_of(self), {x, y}});
}
// The label is fixed to "leave", so this function suits on_mouse_leave alone.
extern "C" void in_method_none(object* self) { g_calls.push_back({"leave " + name_of(self), {}}); }
extern "C" void in_enter(object* self, int32_t, int32_t, int32_t) { g_calls.push_back({"enter " + name_of(self), {}}); }

class WindowInput : public LayerFixture {
protected:
    // The base set-up comes first because it provides the layer used below. The layer then has to
    // join the list through which the window's broadcasts find their receivers.
    void SetUp() override {
        LayerFixture::SetUp();
        install_visual_object_hooks();
        set_display_scale(1, 1);
        layers()->add(layer);
        g_calls.clear();
    }
    // Undoes the global state before the base class takes the layer down. The renderer and the
    // WINDOW that tests register are their local variables, already gone by now, so both pointers
    // must be cleared before the next test can follow them.
    void TearDown() override {
        layers()->remove_all();
        set_active_renderer(nullptr);
        set_display_scale(1, 1);
        QuorelContext::instance()->window = nullptr;
        LayerFixture::TearDown();
    }

    // A 2D object of the class at (x, y) with the size, top level, its matrices made by a pass.
    object* make_2d(TypeRecord* klass, const char* name, float x, float y, float w, float h) {
        // The memory has exactly the size of visobj_2d, so the class passed in may add methods but
        // no fields.
        auto* v = reinterpret_cast<visobj_2d*>(make_object(klass->id, name, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        // Type and name are written after the constructor, so nothing it stores can replace them.
        // The type decides which methods the object is found to handle.
        v->base.base.type = klass->id;
        v->base.base.NAMEREF = symbol_id(name);
        v->position = {x, y};
        v->size = {w, h};
        layer->tree_add(nullptr, &v->base.base);
        // Position and size must be set before this pass, since hit tests and local positions rest
        // on the matrices it makes.
        layer->draw_frame(nullptr, false, true);
        return &v->base.base;
    }

    // The new class has no handlers of its own. Whether its objects take an event depends on the
    // methods a test adds.
    TypeRecord* visual_class(const char* name) { return make_class(name, TYPE_VISOBJ_2D); }

    // Input calls on the window only queue events, and handlers run in here. A check of g_calls
    // made before this call would see nothing new.
    void deliver() { layer->dispatch_events(); }

    // Drops the integer arguments, for checks that care about order and receiver alone.
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (const Call& c : g_calls) out.push_back(c.what);
        return out;
    }

    WindowManager window{WINDOW_REGULAR};
};

// The second argument picks the right-hand key. An event carries the flags as they stand after its
// own change: right ctrl goes down with 0x40 and comes up with 0.
TEST_F(WindowInput, LockKeysToggleOnEveryPressAndModifiersSetTheirSide) {
    add_global("on_key_down", reinterpret_cast<void*>(&in_key), {TYPE_INT32, TYPE_INT32});
    add_global("on_key_up", reinterpret_cast<void*>(&in_key_up), {TYPE_INT32, TYPE_INT32});
    window.virtual_key_down(20, false);  // caps lock
    window.virtual_key_up(20, false);
    window.virtual_key_down(20, false);
    window.virtual_key_down(17, true);   // right ctrl
    window.virtual_key_up(17, true);
    window.virtual_key_down(17, false);  // left ctrl
    window.virtual_key_down(18, false);  // left alt
    window.virtual_key_down(16, false);  // shift
    window.virtual_key_down(38, false);  // up
    deliver();
    struct Expected {
        const char* what;
        int32_t key, flags;
    };
    // Caps lock sets 0x1000 on its first press, keeps it through the release and clears it on the
    // second press. Held modifiers then add up: left ctrl 0x20, with left alt 0xA0, with shift
    // 0xA8, which the up key also carries.
    const Expected expected[] = {
            {"key", 301, 0x1000}, {"up", 301, 0x1000}, {"key", 301, 0},       {"key", 304, 0x40},
            {"up", 304, 0},       {"key", 305, 0x20},  {"key", 307, 0xA0},    {"key", 303, 0xA8},
            {"key", 273, 0xA8},
    };
    // An ASSERT, because the loop indexes expected by the number of recorded calls and must not
    // run past its end.
    ASSERT_EQ(g_calls.size(), std::size(expected));
    for (size_t i = 0; i < g_calls.size(); ++i) {
        EXPECT_EQ(g_calls[i].what, expected[i].what) << i;
        EXPECT_EQ(g_calls[i].ints[0], expected[i].key) << i;
        EXPECT_EQ(g_calls[i].ints[1], expected[i].flags) << i;
    }
    // The table is indexed by translated key code, not by virtual key: 38 was pressed and is held
    // as 273.
    EXPECT_EQ(window.pressed_keys[273], 1);
    EXPECT_EQ(window.pressed_keys[304], 0);
}

// Num lock is on during both events. The character reports it as 0x800, while the mouse down
// carries the right button's 0x4 alone. The lock key's own down leaves no record because no
// on_key_down handler is registered.
TEST_F(WindowInput, LockBitsReachKeysButNotThePointer) {
    add_global("on_key_press", reinterpret_cast<void*>(&in_press), {TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_down", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    window.virtual_key_down(144, false);  // num lock
    window.character('a');
    window.button_pressed(kFlagRightButton, 3, 4, false, PointerSource::MOUSE);
    deliver();
    ASSERT_EQ(whats(), (std::vector<std::string>{"press", "global"}));
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{'a', 0x800}));
    EXPECT_EQ(g_calls[1].ints, (std::vector<int32_t>{3, 4, 0x4}));
}

// One press is enough for on_mouse_click; no release is sent. The point (60, 70) lies inside both
// squares, and the object added later is the upper one. Its corner is at (50, 50), which gives the
// local position (10, 20).
TEST_F(WindowInput, AClickReachesOnlyTheUpperOfTwoStackedObjectsAndTheGlobalHandler) {
    TypeRecord* button = visual_class("button");
    add_method(button, "on_mouse_click", reinterpret_cast<void*>(&in_method3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_click", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    make_2d(button, "lower", 0, 0, 100, 100);
    make_2d(button, "upper", 50, 50, 100, 100);
    window.button_pressed(kFlagLeftButton, 60, 70, false, PointerSource::MOUSE);
    deliver();
    ASSERT_EQ(whats(), (std::vector<std::string>{"method upper", "global"}));
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{10, 20, 1})) << "the target gets its local position";
    EXPECT_EQ(g_calls[1].ints, (std::vector<int32_t>{60, 70, 1})) << "the global handler gets window units";
}

// The trap takes the place of the global handlers, not of the object under the pointer, which
// still gets its down first.
TEST_F(WindowInput, DownsGoToTheTopHandlerAndThenTheTrapOrTheGlobalHandlers) {
    TypeRecord* button = visual_class("button");
    add_method(button, "on_mouse_down", reinterpret_cast<void*>(&in_method3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_down", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    make_2d(button, "target", 0, 0, 100, 100);
    object* trap = make_2d(button, "trap", 500, 500, 10, 10);
    window.button_pressed(kFlagLeftButton, 5, 5, false, PointerSource::MOUSE);
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"method target", "global"}));

    g_calls.clear();
    // The trap sits at (500, 500), far from the press at (5, 5), so it receives the event without
    // being hit.
    layer->set_mouse_trap(trap);
    window.button_pressed(kFlagLeftButton, 5, 5, false, PointerSource::MOUSE);
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"method target", "method trap"}));
}

TEST_F(WindowInput, MovingFromOneObjectOntoAnotherEntersTheNewAndLeavesTheOld) {
    TypeRecord* item = visual_class("item");
    add_method(item, "on_mouse_enter", reinterpret_cast<void*>(&in_enter), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_method(item, "on_mouse_leave", reinterpret_cast<void*>(&in_method_none), {});
    // Move and window enter share one handler and both log "global", so only their place in the
    // list tells them apart.
    add_global("on_mouse_move", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_enter", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_leave", reinterpret_cast<void*>(&in_global_none), {});
    make_2d(item, "A", 0, 0, 50, 50);
    make_2d(item, "B", 100, 0, 50, 50);
    window.pointer_moved(10, 10, PointerSource::MOUSE);
    window.pointer_moved(20, 10, PointerSource::MOUSE);
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"global", "enter A", "global", "global"}))
            << "window enter, A entered once, two moves";

    g_calls.clear();
    window.pointer_moved(110, 10, PointerSource::MOUSE);
    deliver();
    // The new object is entered before the old one is left, so for a moment both count as entered.
    // Code in a leave handler must not assume that nothing is hovered.
    EXPECT_EQ(whats(), (std::vector<std::string>{"enter B", "leave A", "global"}));

    g_calls.clear();
    window.pointer_left();
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"leave B", "global"}));
    EXPECT_TRUE(layer->pointer_objects.empty());
}

// The quotients are cut toward zero: 101.9 / 2 = 50.95 gives 50 and 43 / 4 = 10.75 gives 10. With
// the negative scale, 43 / -2 = -21.5 gives -21, where rounding down would give -22.
TEST_F(WindowInput, PointerPositionsAreDividedByTheWindowScaleAndTruncated) {
    WINDOW w;
    C1__v__PZ6WINDOW(&w);
    w.scale = {2, 4};
    QuorelContext::instance()->window = &w.base;
    add_global("on_mouse_down", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    window.button_pressed(kFlagLeftButton, 101.9f, 43, false, PointerSource::MOUSE);
    // The scale changes before anything is delivered, yet the first event keeps its old result.
    // Positions are converted when the press arrives, not when the handlers run.
    w.scale = {0, -2};
    window.button_pressed(kFlagLeftButton, 101.9f, 43, false, PointerSource::MOUSE);
    deliver();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{50, 10, 1}));
    EXPECT_EQ(g_calls[1].ints, (std::vector<int32_t>{101, -21, 1})) << "a zero scale divides by 1";
}

// The rows run in order and build on each other: the press in the third must find the point (5, 2)
// left by the second, from 11 / 2 and 9 / 4 cut to whole numbers.
TEST_F(WindowInput, EveryMoveLeavesTheScaledPointOnTheSystemObjectAndPressesDoNot) {
    WINDOW w;
    C1__v__PZ6WINDOW(&w);
    w.scale = {2, 4};
    QuorelContext::instance()->window = &w.base;
    object* saved_system = QuorelContext::instance()->system;
    // Zeroed storage with just its type set stands for the system object; no constructor runs.
    alignas(16) unsigned char storage[sizeof(SYSTEM)] = {};
    auto* system = reinterpret_cast<SYSTEM*>(storage);
    system->base.type = TYPE_SYSTEM;
    QuorelContext::instance()->system = &system->base;
    const struct {
        const char* what;
        float x, y;  // window pixels
        bool press;
        float cursor_x, cursor_y;
    } cases[] = {
        {"a first move", 101.9f, 43, false, 50, 10},
        {"a later move", 11, 9, false, 5, 2},
        {"a press elsewhere keeps the last move's point", 300, 300, true, 5, 2},
    };
    for (const auto& c : cases) {
        if (c.press) window.button_pressed(kFlagLeftButton, c.x, c.y, false, PointerSource::MOUSE);
        else window.pointer_moved(c.x, c.y, PointerSource::MOUSE);
        // Checked without a deliver(), because the move writes the point at once and does not wait
        // for the event queue.
        EXPECT_EQ(system->cursor_position.x, c.cursor_x) << c.what;
        EXPECT_EQ(system->cursor_position.y, c.cursor_y) << c.what;
    }
    // The move would have stored 80 / 2 = 40, so a 5 shows that the event was dropped before the
    // point was written.
    window.ignore_touch_generated = true;
    window.pointer_moved(80, 80, PointerSource::TOUCH);
    EXPECT_EQ(system->cursor_position.x, 5) << "a dropped synthesised move leaves the point";
    deliver();
    // The storage above dies with this function, so the old pointer has to be put back. The checks
    // before this line are all EXPECT, since a failing ASSERT would return early and leave the
    // context pointing at dead memory.
    QuorelContext::instance()->system = saved_system;
}

// A renderer that only keeps its state, over a drawable of 10 × 10 pixels.
class StateRenderer : public NullRenderer {
public:
    // The 10 by 10 drawable matches none of the expected viewports, so a viewport merely taken
    // from it would fail the test.
    StateRenderer() : NullRenderer(nullptr, 10, 10) {}
};

// The size passed to resized is in units and reaches the WINDOW unchanged. The viewport is that
// size times the display scale: 300 x 1.5 = 450 and 200 x 1.25 = 250. The uneven scale in the last
// row would reveal swapped axes.
TEST_F(WindowInput, AResizeSizesTheWindowObjectInUnitsAndTheViewportInPixels) {
    WINDOW w;
    C1__v__PZ6WINDOW(&w);
    QuorelContext::instance()->window = &w.base;
    StateRenderer renderer;
    set_active_renderer(&renderer);
    struct Row {
        vec2 scale;
        int32_t pixels_wide, pixels_high;
    };
    for (const Row& row : {Row{{1, 1}, 300, 200}, Row{{2, 2}, 600, 400}, Row{{1.5f, 1.25f}, 450, 250}}) {
        set_display_scale(row.scale.x, row.scale.y);
        window.resized(300, 200);
        EXPECT_EQ(w.size.x, 300);
        EXPECT_EQ(w.size.y, 200);
        const ViewportRect vp = renderer.viewport;
        EXPECT_EQ((std::vector<int32_t>{vp.left, vp.top, vp.right, vp.bottom}),
                  (std::vector<int32_t>{0, 0, row.pixels_wide, row.pixels_high}))
                << "display scale " << row.scale.x << " x " << row.scale.y;
    }
}

// The touch flag covers touch alone: the pen press still arrives, so the first recorded x is 2.
TEST_F(WindowInput, SynthesisedMouseEventsAreDroppedOnlyForTheIgnoredSource) {
    add_global("on_mouse_down", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    window.ignore_touch_generated = true;
    window.button_pressed(kFlagLeftButton, 1, 1, false, PointerSource::TOUCH);
    window.button_pressed(kFlagLeftButton, 2, 2, false, PointerSource::PEN);
    window.button_pressed(kFlagLeftButton, 3, 3, false, PointerSource::MOUSE);
    deliver();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].ints[0], 2);
    EXPECT_EQ(g_calls[1].ints[0], 3);
}

// All three handlers exist, so the single "global" is the resize: a key would have logged "key",
// and a second "global" would be the mouse. The manager still updates its own client width.
TEST_F(WindowInput, APausedLayerGetsSystemEventsButNoKeysOrPointer) {
    add_global("on_resize", reinterpret_cast<void*>(&in_global_none), {});
    add_global("on_key_down", reinterpret_cast<void*>(&in_key), {TYPE_INT32, TYPE_INT32});
    add_global("on_mouse_down", reinterpret_cast<void*>(&in_global3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    layer->pause();
    window.resized(640, 480);
    window.virtual_key_down(65, false);
    window.button_pressed(kFlagLeftButton, 1, 1, false, PointerSource::MOUSE);
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"global"}));
    EXPECT_EQ(window.client_width, 640);
}

// A wheel call brings no position, so the last move's (7, 8) is used. The first argument is the
// vertical turn and the second the horizontal one, and an axis with 0 sends no event: two calls
// give two records, 120 as -120 and -240 as 240.
TEST_F(WindowInput, WheelDeltasAreNegatedTurnsAtTheStoredPosition) {
    const std::vector<int32_t> four(4, TYPE_INT32);
    add_global("on_mouse_wheel", reinterpret_cast<void*>(&in_wheel), four);
    add_global("on_mouse_hwheel", reinterpret_cast<void*>(&in_hwheel), four);
    window.pointer_moved(7, 8, PointerSource::MOUSE);
    window.wheel(120, 0, PointerSource::MOUSE);
    window.wheel(0, -240, PointerSource::MOUSE);
    deliver();
    ASSERT_EQ(whats(), (std::vector<std::string>{"wheel", "hwheel"}));
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{7, 8, 0, -120}));
    EXPECT_EQ(g_calls[1].ints, (std::vector<int32_t>{7, 8, 0, 240}));
}

// The arguments are the volumes before and after. Those only in the second list are mounted first,
// in list order, then those only in the first are unmounted. "/" stands in both and is not
// reported, and two equal lists send nothing.
TEST_F(WindowInput, NewAndVanishedVolumesAreMountedAndUnmountedInEveryLayer) {
    add_global("on_drive_mount", reinterpret_cast<void*>(&in_mount), {TYPE_CSTR});
    add_global("on_drive_unmount", reinterpret_cast<void*>(&in_unmount), {TYPE_CSTR});
    layer->pause();  // system events reach paused layers too
    window.volumes_changed({"/", "/media/stick/"}, {"/", "/media/card/", "/mnt/disk/"});
    window.volumes_changed({"/"}, {"/"});
    deliver();
    EXPECT_EQ(whats(), (std::vector<std::string>{"mount /media/card/", "mount /mnt/disk/", "unmount /media/stick/"}));
}

}  // namespace

// A press in the caption belongs to an object only if its class handles the press, by mouse or by
// touch. The picture fills the whole caption but has no methods, so dragging works through it.
TEST_F(WindowInput, APressOnAnObjectInTheCaptionIsTheObjectsAndElsewhereDragsTheFrame) {
    WindowManager own{WINDOW_OWN_FRAME};
    own.client_width = 800;
    own.client_height = 600;
    // The caption and bottom bands are the only ones set; the others keep their defaults and match
    // no point. At y = 598 the distance to the bottom is 600 - 598 = 2, inside 0..4.
    own.bands.caption_min_y = 0;
    own.bands.caption_max_y = 41;
    own.bands.bottom_min_y = 0;
    own.bands.bottom_max_y = 4;
    TypeRecord* button = visual_class("button");
    add_method(button, "on_mouse_down", reinterpret_cast<void*>(&in_method3), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    TypeRecord* touchable = visual_class("touchable");
    add_method(touchable, "on_touch_down", reinterpret_cast<void*>(&in_touch_method),
               {TYPE_INT32, TYPE_INT32, TYPE_INT32, TYPE_INT32, TYPE_INT32});
    TypeRecord* decoration = visual_class("decoration");
    // Added first, so it lies below the button and the grip and cannot cover them.
    make_2d(decoration, "title_picture", 0, 0, 800, 41);
    make_2d(button, "close", 747, 0, 43, 31);
    make_2d(touchable, "grip", 600, 0, 43, 31);
    struct Case {
        const char* name;
        int32_t x, y;
        FrameHit part;
    };
    const Case cases[] = {
            {"the caption over a decoration drags the window", 300, 10, FRAME_CAPTION},
            {"a button in the caption takes its press", 760, 10, FRAME_CLIENT},
            {"an object taking touches in the caption takes the press", 610, 10, FRAME_CLIENT},
            {"the caption beside the button still drags", 740, 10, FRAME_CAPTION},
            {"the bottom band resizes", 300, 598, FRAME_BOTTOM},
            {"the client area drags nothing", 300, 300, FRAME_CLIENT},
    };
    for (const Case& c : cases) {
        // The button is released again before the question, so no press is still held when the
        // next case starts.
        own.button_pressed(kFlagLeftButton, static_cast<float>(c.x), static_cast<float>(c.y), false, PointerSource::MOUSE);
        own.button_released(kFlagLeftButton, PointerSource::MOUSE);
        EXPECT_EQ(own.frame_drag_part(c.x, c.y), c.part) << c.name;
    }
    // Bands and size equal those of the own frame, and (300, 10) was caption there, so the
    // window's type alone makes the difference.
    WindowManager regular{WINDOW_REGULAR};
    regular.bands = own.bands;
    regular.client_width = 800;
    regular.client_height = 600;
    EXPECT_EQ(regular.frame_drag_part(300, 10), FRAME_CLIENT) << "a window with the system's frame drags nothing itself";
}
