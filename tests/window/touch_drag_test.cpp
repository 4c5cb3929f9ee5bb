// Touch and drag and drop on the program's main window: the touch setting "auto" takes the toolkit's
// touches only with a touch screen; touches sent through the toolkit reach the script's handlers with
// their ids, sizes and positions, moves past the per-frame limit dropped; a HID digitiser's reports,
// read on the reader's thread, are handled on the main thread; drops are offered to the
// scene under their format names and refused drops post nothing; and the script's outgoing drag
// completes on the main thread. The player's touch tracking module, run from source, fills its slots
// from the toolkit's touches.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/script_layer.h"
#include "helpers/temp_folder.h"
#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "host/startup/runtime_wiring.h"
#include "host/startup/startup_exports.h"
#include "objects/core/drag_helper.h"
#include "objects/core/object_exports.h"
#include "objects/dragdrop/drag_natives.h"
#include "objects/images/image_source_object.h"
#include "objects/system/system_object.h"
#include "objects/system/window_object.h"
#include "objects/visual/visual_objects.h"
#include "platform/touch/touch_hid_drivers.h"
#include "platform/window/touch_manager.h"
#include "platform/window/window_manager.h"
#include "program_window.h"
#include "support/core/layers.h"
#include "window_test_desktop.h"

namespace {

struct Call {
    std::string what;
    std::vector<int32_t> ints;
    std::string format, text;
    std::thread::id thread;
};
std::vector<Call> g_calls;
std::vector<std::string> g_offered;      // formats asked of drop_format_supported, in order
std::string g_accepted_format;           // the one format the scene takes ("" none)

void record(const char* what, std::vector<int32_t> ints) {
    g_calls.push_back({what, std::move(ints), {}, {}, std::this_thread::get_id()});
}
extern "C" void td_touch_down(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) { record("down", {x, y, w, h, id}); }
extern "C" void td_touch_move(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) { record("move", {x, y, w, h, id}); }
extern "C" void td_touch_up(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) { record("up", {x, y, w, h, id}); }
extern "C" void td_touch_gesture(int32_t x, int32_t y, int32_t w, int32_t h, int32_t code) {
    record("gesture", {x, y, w, h, code});
}
extern "C" void td_drag_enter(int32_t x, int32_t y, int32_t flags) { record("enter", {x, y, flags}); }
extern "C" void td_drag_complete(int32_t x, int32_t y, int32_t flags) { record("complete", {x, y, flags}); }
extern "C" void td_drop(int32_t x, int32_t y, const char* format, const char* text) {
    g_calls.push_back({"drop", {x, y}, format ? format : "", text ? text : "", std::this_thread::get_id()});
}
extern "C" void td_drop_format_supported(drag_n_drop_helper* helper) {
    const std::string format = string_to_utf8(helper->format);
    g_offered.push_back(format);
    helper->supported = format == g_accepted_format;
}

size_t count(const char* what) {
    size_t n = 0;
    for (const Call& c : g_calls) n += c.what == what;
    return n;
}

// The toolkit's touch screen for the tests, registered once (the toolkit keeps it).
QPointingDevice* touch_screen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

class TouchAndDrag : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_calls.clear();
        g_offered.clear();
        g_accepted_format.clear();
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        wire_runtime();
        install_visual_object_hooks();
        layers()->add(layer);
        window = reinterpret_cast<WINDOW*>(make_object(TYPE_WINDOW, nullptr, sizeof(WINDOW)));
        C1__v__PZ6WINDOW(window);
        layer->tree_add(nullptr, &window->base);
        window->size = {160, 120};
        window->position = {60, 60};
        system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
        system_object_init(system, u"/p/x", u"/");
        QuorelContext& context = *QuorelContext::instance();
        context.system = &system->base;
        for (int f = FLAG_TOUCH_AVAGO_HID; f <= FLAG_TOUCH_NONE; ++f) context.flags[f] = &touch_flags[f - FLAG_TOUCH_AVAGO_HID];
        context.touch_option = "auto";
        open_program_window(window, &opengl_flag);
        if (HasFatalFailure()) return;
        wired = true;
    }

    void TearDown() override {
        QuorelContext& context = *QuorelContext::instance();
        if (wired) {
            close_program_window();
            context.system = nullptr;
            for (int f = FLAG_TOUCH_AVAGO_HID; f <= FLAG_TOUCH_NONE; ++f) context.flags[f] = nullptr;
            unwire_runtime();
        }
        layers()->remove_all();
        LayerFixture::TearDown();
    }

    uint8_t flag(PredefinedFlag f) const { return touch_flags[f - FLAG_TOUCH_AVAGO_HID]; }
    QWindow* toolkit() { return QuorelContext::instance()->main_window()->toolkit_window(); }

    // Runs frames until the layer delivered what was queued.
    void deliver() {
        for (int i = 0; i < 3; ++i) {
            run_window_frame();
            process_events_for(10);
        }
    }

    WINDOW* window = nullptr;
    SYSTEM* system = nullptr;
    uint8_t opengl_flag = 0;
    uint8_t touch_flags[FLAG_TOUCH_NONE - FLAG_TOUCH_AVAGO_HID + 1] = {};
    bool wired = false;
};

// This test runs before any other of this program registers a touch screen.
TEST_F(TouchAndDrag, AutoTakesTheToolkitsTouchesOnlyWhenATouchScreenIsKnown) {
    QuorelContext& context = *QuorelContext::instance();
    ASSERT_FALSE(touch_screen_present()) << "the virtual display has no touch screen of its own";
    context.choose_touch_driver();
    EXPECT_EQ(context.touch_manager(), nullptr);
    EXPECT_EQ(flag(FLAG_TOUCH_NONE), 1);
    EXPECT_EQ(flag(FLAG_TOUCH_WINDOWS_7), 0);

    ASSERT_NE(touch_screen(), nullptr);
    EXPECT_TRUE(touch_screen_present());
    context.choose_touch_driver();
    ASSERT_NE(context.touch_manager(), nullptr);
    EXPECT_EQ(context.touch_manager()->tag(), "_touch_windows_7");
    EXPECT_EQ(flag(FLAG_TOUCH_WINDOWS_7), 1);
    EXPECT_EQ(flag(FLAG_TOUCH_NONE), 0);
    EXPECT_EQ(context.main_window()->touch_driver, context.touch_manager()) << "attached to the main window";
}

TEST_F(TouchAndDrag, ToolkitTouchesReachTheHandlersAndMovesPastTheFrameLimitAreDropped) {
    add_global("on_touch_down", reinterpret_cast<void*>(&td_touch_down), std::vector<int32_t>(5, TYPE_INT32));
    add_global("on_touch_move", reinterpret_cast<void*>(&td_touch_move), std::vector<int32_t>(5, TYPE_INT32));
    add_global("on_touch_up", reinterpret_cast<void*>(&td_touch_up), std::vector<int32_t>(5, TYPE_INT32));
    ASSERT_NE(touch_screen(), nullptr);
    QuorelContext& context = *QuorelContext::instance();
    context.choose_touch_driver();
    ASSERT_NE(context.touch_manager(), nullptr);
    system->tuning.touch_events_per_frame_limit = 2;

    QWindow* w = toolkit();
    QTest::touchEvent(w, touch_screen()).press(1, QPoint(10, 20)).press(2, QPoint(50, 60));
    // Three moves of contact 1 within one frame: the third is dropped.
    QTest::touchEvent(w, touch_screen()).move(1, QPoint(11, 21)).stationary(2);
    QTest::touchEvent(w, touch_screen()).move(1, QPoint(12, 22)).stationary(2);
    QTest::touchEvent(w, touch_screen()).move(1, QPoint(13, 23)).stationary(2);
    QTest::touchEvent(w, touch_screen()).release(1, QPoint(13, 23)).release(2, QPoint(50, 60));
    deliver();

    ASSERT_EQ(count("down"), 2u);
    ASSERT_EQ(count("move"), 2u) << "the limit of 2 moves in the frame";
    ASSERT_EQ(count("up"), 2u);
    std::vector<std::vector<int32_t>> downs, moves, ups;
    for (const Call& c : g_calls) {
        if (c.what == "down") downs.push_back({c.ints[0], c.ints[1], c.ints[4]});
        if (c.what == "move") moves.push_back({c.ints[0], c.ints[1], c.ints[4]});
        if (c.what == "up") ups.push_back({c.ints[0], c.ints[1], c.ints[4]});
    }
    EXPECT_EQ(downs, (std::vector<std::vector<int32_t>>{{10, 20, 1}, {50, 60, 2}}));
    EXPECT_EQ(moves, (std::vector<std::vector<int32_t>>{{11, 21, 1}, {12, 22, 1}}));
    EXPECT_EQ(ups, (std::vector<std::vector<int32_t>>{{13, 23, 1}, {50, 60, 2}}));

    // The toolkit's test touches carry no contact size; the driver passes the sizes it is given.
    g_calls.clear();
    system->tuning.touch_events_per_frame_limit = 0;
    const TouchPoint sized[] = {{TouchPhase::DOWN, 30, 40, 12, 9, 5}, {TouchPhase::MOVE, 31, 41, 13, 10, 5},
                                {TouchPhase::UP, 31, 41, 13, 10, 5}};
    EXPECT_TRUE(context.main_window()->touch_points(sized, 3));
    deliver();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{30, 40, 12, 9, 5}));
    EXPECT_EQ(g_calls[1].ints, (std::vector<int32_t>{31, 41, 13, 10, 5}));
    EXPECT_EQ(g_calls[2].ints, (std::vector<int32_t>{31, 41, 13, 10, 5}));

    // Gestures the toolkit recognises come as touch gestures with their code; a gesture's begin
    // and end do not.
    add_global("on_touch_gesture", reinterpret_cast<void*>(&td_touch_gesture), std::vector<int32_t>(5, TYPE_INT32));
    g_calls.clear();
    const struct {
        Qt::NativeGestureType type;
        int32_t code;  // 0: none
    } gestures[] = {{Qt::BeginNativeGesture, 0}, {Qt::ZoomNativeGesture, 1}, {Qt::PanNativeGesture, 2},
                    {Qt::RotateNativeGesture, 3}, {Qt::SmartZoomNativeGesture, 4}, {Qt::EndNativeGesture, 0}};
    std::vector<int32_t> expected;
    for (const auto& g : gestures) {
        QNativeGestureEvent event(g.type, touch_screen(), 2, QPointF(40, 50), QPointF(40, 50),
                                  toolkit()->mapToGlobal(QPointF(40, 50)), 0.5, QPointF());
        QCoreApplication::sendEvent(toolkit(), &event);
        if (g.code) expected.push_back(g.code);
    }
    deliver();
    std::vector<int32_t> codes;
    for (const Call& c : g_calls) {
        EXPECT_EQ(c.what, "gesture");
        EXPECT_EQ(std::vector<int32_t>(c.ints.begin(), c.ints.begin() + 4), (std::vector<int32_t>{40, 50, 0, 0}));
        codes.push_back(c.ints[4]);
    }
    EXPECT_EQ(codes, expected);
}

bool one_touch_recorded() { return count("down") >= 1; }

TEST_F(TouchAndDrag, ReportsReadOnTheDevicesThreadAreHandledOnTheMainThread) {
    // A named pipe stands in for the digitiser's HID node.
    ScratchFolder folder;
    const std::string node = folder.file("hidraw0");
    ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
    {
        AvagoHIDTouchManager driver([](EventKind kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
            record(kind == EV_TOUCH_DOWN ? "down" : "other", {x, y, w, h, id});
        });
        ASSERT_TRUE(driver.start_reading(node));
        const int device = open(node.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(device, 0);
        // One contact, number 3, at (300, 200) with area 25.
        const uint8_t report[] = {0x02, 0xAA, 0, 0, 0, 1, 3, 0x01, 0x2C, 0x00, 0xC8, 0, 0, 0, 25};
        ASSERT_EQ(write(device, report, sizeof report), static_cast<ssize_t>(sizeof report));
        EXPECT_TRUE(process_events_until(one_touch_recorded));
        close(device);
    }
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{300, 200, 5, 5, 0}));
    EXPECT_EQ(g_calls[0].thread, std::this_thread::get_id()) << "parsed and broadcast on the main thread";
    EXPECT_EQ(start_hid_report_reader(folder.file("absent"), [](const std::vector<uint8_t>&) {}), nullptr);
}

TEST_F(TouchAndDrag, ADropOfTwoFilesGivesFilesWithTheirPathsAndARefusedDropPostsNothing) {
    add_global("on_drop", reinterpret_cast<void*>(&td_drop), {TYPE_INT32, TYPE_INT32, TYPE_CSTR, TYPE_CSTR});
    add_global("on_drag_enter", reinterpret_cast<void*>(&td_drag_enter), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    add_global("drop_format_supported", reinterpret_cast<void*>(&td_drop_format_supported),
               {layer->pointer_type_of(TYPE_DRAG_N_DROP_HELPER)});
    QWindow* w = toolkit();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/song one.mp3"), QUrl::fromLocalFile("/tmp/cover.jpg")});
    g_accepted_format = "Files";
    QDragEnterEvent enter(QPoint(20, 30), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(25, 35), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    deliver();
    ASSERT_EQ(count("enter"), 1u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{20, 30, 1})) << "the left button alone";
    ASSERT_EQ(count("drop"), 1u);
    const Call& dropped = g_calls[1];
    EXPECT_EQ(dropped.ints, (std::vector<int32_t>{25, 35}));
    EXPECT_EQ(dropped.format, "Files");
    EXPECT_EQ(dropped.text, "/tmp/song one.mp3\n/tmp/cover.jpg");

    // Plain text offered where nothing takes text: refused, nothing posted, every name was asked.
    g_calls.clear();
    g_offered.clear();
    QMimeData text;
    text.setText("a line of text");
    QDragEnterEvent refused_enter(QPoint(20, 30), Qt::CopyAction, &text, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &refused_enter);
    EXPECT_FALSE(refused_enter.isAccepted());
    QDropEvent refused(QPointF(20, 30), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &refused);
    EXPECT_FALSE(refused.isAccepted());
    deliver();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(g_offered, (std::vector<std::string>{"Unicode Text", "Text", "Unicode Text", "Text"}));

    // Accepted text with Shift held as well: the drag's buttons read 0.
    g_accepted_format = "Text";
    QDragEnterEvent shifted(QPoint(5, 6), Qt::CopyAction, &text, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &shifted);
    QDropEvent text_drop(QPointF(5, 6), Qt::CopyAction, &text, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &text_drop);
    deliver();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{5, 6, 0}));
    EXPECT_EQ(g_calls[1].format, "Text");
    EXPECT_EQ(g_calls[1].text, "a line of text");
}

TEST_F(TouchAndDrag, AnOutgoingTextDragStartsWhenTheLoopTurnsAndCompletesOnTheMainThread) {
    add_global("on_drag_complete", reinterpret_cast<void*>(&td_drag_complete), {TYPE_INT32, TYPE_INT32, TYPE_INT32});
    QWindow* w = toolkit();
    QCursor::setPos(w->mapToGlobal(QPoint(15, 25)));
    process_events_for(50);
    const QPoint pointer = w->mapFromGlobal(QCursor::pos());

    string* dragged = string_from_std_string("dragged words");
    EXPECT_EQ(drag_text__i__PZ6string(dragged), 0);
    // Picture and description set right after the call act on the drag made by it.
    image_source picture{};
    C1__v__PZ12image_source(&picture);
    picture.base.IMAGE_OUT = new ImageData;
    ASSERT_TRUE(picture.base.IMAGE_OUT->init(IMAGE_RGB, 6, 4));
    picture.base.IMAGE_OUT->fill(0x102030FF);
    EXPECT_EQ(set_drag_image__i__PZ12image_source(&picture), 0);
    EXPECT_EQ(set_drag_description__i__PZ6string(string_from_std_string("Move here")), 0);
    WindowManager::DragSourceState state = QuorelContext::instance()->main_window()->drag_source_state();
    EXPECT_TRUE(state.made);
    EXPECT_TRUE(state.pending) << "the drag waits for the event loop";
    EXPECT_EQ(state.text, u"dragged words");
    EXPECT_EQ(state.description, u"Move here");
    EXPECT_EQ(state.image_width, 6);
    EXPECT_EQ(state.image_height, 4);
    run_window_frame();
    EXPECT_EQ(count("complete"), 0u);

    // No button holds the drag here, so it is dropped where it starts.
    process_events_for(50);
    EXPECT_FALSE(QuorelContext::instance()->main_window()->drag_source_state().pending);
    deliver();
    ASSERT_EQ(count("complete"), 1u);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int32_t>{pointer.x(), pointer.y(), 0}));
    EXPECT_EQ(g_calls[0].thread, std::this_thread::get_id()) << "completed on the main thread";
    D1__v__PZ12image_source(&picture);
}


// The player's touch tracking module (apps/common/touch.u) under the toolkit's touches: with a touch
// screen the runtime reports the generic driver, a press gives an unclaimed finger slot at the
// touch's point, a move moves it, and the slot is released, telling its holder, once the finger has
// been silent for 100 ms after its up report.
const char* const kTouchTrackingScript = R"(include_once "common/touch.u"
g_tools = make_app_tools()
init_touch_system()
define group finger_holder
  method on_touch_up(int slot)
    print "holder up ", slot, " slots active ", count_active_touches()
  end
end
instance finger_holder holder
end
method on_touch_down(int x, int y, int w, int h, int id)
  touch_template t = touch_slots[0]
  print "down: slot 0 active ", t.active, " mod ", t.mod, " at ", t.x, ",", t.y, " of ", max_touches
  add_to_touch(0, holder)
end
method on_touch_move(int x, int y, int w, int h, int id)
  print "moved to ", touch_slots[0].x, ",", touch_slots[0].y
end
method on_touch_up(int x, int y, int w, int h, int id)
  print "up reported: ", touch_slots[0].up_flag, " active ", touch_slots[0].active
end
)";

LogCapture* g_script_log = nullptr;
// One frame more; whether the script's holder has been told of the release.
bool holder_told_of_release() {
    run_window_frame();
    for (const std::string& line : g_script_log->lines())
        if (line.find("holder up") != std::string::npos) return true;
    return false;
}

TEST_F(TouchAndDrag, TheTouchTrackingModuleFillsItsSlotsFromTheToolkitsTouches) {
    ASSERT_NE(touch_screen(), nullptr);
    QuorelContext& context = *QuorelContext::instance();
    context.choose_touch_driver();
    ASSERT_NE(context.touch_manager(), nullptr);
    // The player's modules read the other predefined flags, PROGRAM and IO, as a program has them.
    uint8_t other_flags[FLAG_TOUCH_AVAGO_HID] = {};
    for (int f = 0; f < FLAG_TOUCH_AVAGO_HID; ++f) context.flags[f] = &other_flags[f];
    object* io = make_object(TYPE_IO, nullptr, sizeOfIO());
    C1__v__PZ2IO(io);
    object* program_object = make_object(TYPE_PROGRAM, nullptr, sizeOfPROGRAM());
    C1__v__PZ7PROGRAM(program_object);
    context.io = io;
    context.program = program_object;
    LogCapture log;
    g_script_log = &log;
    ScriptLayer script(kTouchTrackingScript, nullptr, QUOREL_APPS_SOURCE_DIR u"/");
    ASSERT_TRUE(script.loaded());
    Layer& program = script.layer();
    program.resume();
    layers()->add(&program);
    EXPECT_EQ(run_main(program), 0);

    QWindow* w = toolkit();
    QTest::touchEvent(w, touch_screen()).press(1, QPoint(30, 40));
    deliver();
    QTest::touchEvent(w, touch_screen()).move(1, QPoint(34, 40));
    deliver();
    QTest::touchEvent(w, touch_screen()).release(1, QPoint(34, 40));
    deliver();
    EXPECT_TRUE(process_events_until(holder_told_of_release)) << "released after the up report";
    // The script's layer goes before the script does; the fixture's own stays.
    layers()->remove_all();
    layers()->add(layer);
    g_script_log = nullptr;
    context.io = context.program = nullptr;
    for (int f = 0; f < FLAG_TOUCH_AVAGO_HID; ++f) context.flags[f] = nullptr;

    std::vector<std::string> printed;
    for (const std::string& line : log.lines())
        if (line.rfind("USER\t", 0) == 0) printed.push_back(line.substr(5));
    const std::vector<std::string> expected = {
        "Using generic win7 touch.\n",           // println ends its line itself
        "down: slot 0 active 1 mod 1 at 30,40 of 2",
        "moved to 34,40",
        "up reported: 1 active 1",
        "holder up 0 slots active 1",
    };
    EXPECT_EQ(printed, expected);
}

}  // namespace
