// The touch drivers without a window: the choice of the driver from the setting, the per-frame limit
// of moves, the toolkit driver's touches, and the vendor-library drivers over a stand-in library
// (none of the real libraries exists here): their packed touch messages, the NextWindow driver's
// connection and reporting modes, and the IRTouch point tracking.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/system/module_loader.h"
#include "platform/touch/touch_host.h"
#include "platform/touch/touch_move_limit.h"
#include "platform/touch/touch_sdk_drivers.h"
#include "platform/touch/touch_selection.h"
#include "platform/touch/touch_windows_7.h"
#include "helpers/touch_recorder.h"

namespace {

// The renderer the drivers see: its frame number (-1: none) and the move limit.
int32_t g_frame = 0;
uint32_t g_limit = 0;
int32_t test_frame() { return g_frame; }
uint32_t test_limit() { return g_limit; }

class TouchHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_frame = 0;
        g_limit = 0;
        set_touch_host_queries({test_frame, test_limit});
    }
    void TearDown() override { set_touch_host_queries({}); }
};

// ---- Choosing the driver ----

std::vector<std::string> g_tried;
template <int N>
std::unique_ptr<TouchManager> maker() {
    static const char* const names[] = {"windows-7", "nextwindow-dll", "nextwindow-hid", "avago-hid", "irtouch-dll"};
    g_tried.push_back(names[N]);
    return nullptr;
}
std::unique_ptr<TouchManager> made_driver() {
    g_tried.push_back("avago-hid made");
    return std::make_unique<TouchManager>();
}

TEST(TouchSelection, TheSettingNamesOneDriverOrAllInOrderWithoutRegardToCase) {
    const TouchDriverMakers none_made{maker<0>, maker<1>, maker<2>, maker<3>, maker<4>};
    const TouchDriverMakers avago_made{maker<0>, maker<1>, maker<2>, made_driver, maker<4>};
    struct Case {
        const char* setting;
        const TouchDriverMakers* makers;
        std::vector<std::string> tried;
        bool driver;
    };
    const Case cases[] = {
        {"none", &avago_made, {}, false},
        {"NONE", &avago_made, {}, false},
        {"mouse", &avago_made, {}, false},
        {"", &avago_made, {}, false},
        {"auto", &none_made, {"windows-7", "nextwindow-dll", "nextwindow-hid", "avago-hid", "irtouch-dll"}, false},
        {"AUTO", &avago_made, {"windows-7", "nextwindow-dll", "nextwindow-hid", "avago-hid made"}, true},
        {"Avago-HID", &avago_made, {"avago-hid made"}, true},
        {"windows-7", &avago_made, {"windows-7"}, false},
        {"IRTouch-DLL", &none_made, {"irtouch-dll"}, false},
        {"NextWindow-Hid", &none_made, {"nextwindow-hid"}, false},
    };
    for (const Case& c : cases) {
        g_tried.clear();
        const bool made = select_touch_manager(c.setting, *c.makers) != nullptr;
        EXPECT_EQ(made, c.driver) << c.setting;
        EXPECT_EQ(g_tried, c.tried) << c.setting;
    }
}

TEST(TouchSelection, TheToolkitDriverNamesTheDigitisersMaker) {
    using Ids = std::vector<std::pair<uint16_t, uint16_t>>;
    const struct {
        Ids devices;
        const char* tag;
    } cases[] = {
        {{}, "_touch_windows_7"},
        {{{0x1926, 1}, {0x0408, 0x3001}}, "_touch_quanta_windows_7"},
        {{{0x1926, 1}, {0x0408, 0x3001}, {0x1B96, 7}}, "_touch_ntrig_windows_7"},
        {{{0x0408, 0x3002}, {0x1926, 1}}, "_touch_nextwindow_windows_7"},
        {{{0x0408, 0x3002}}, "_touch_windows_7"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows7_tag_for(c.devices), c.tag);
}

// ---- The toolkit's touches ----

TEST(TouchMoveLimit, OnlyTheFirstMovesOfEachFrameAreLetThrough) {
    const struct {
        uint32_t limit;
        std::vector<int32_t> frames;  // the frame of each move
        std::vector<bool> admitted;
    } cases[] = {
        {2, {1, 1, 1, 2, 2, 2, 1}, {true, true, false, true, true, false, true}},
        {0, {1, 1, 1, 1}, {true, true, true, true}},
        {1, {5, 5, 6, 6}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        TouchMoveLimit limit;
        std::vector<bool> admitted;
        for (int32_t frame : c.frames) admitted.push_back(limit.admit(frame, c.limit));
        EXPECT_EQ(admitted, c.admitted) << "limit " << c.limit;
    }
}

using ToolkitTouchDriver = TouchHostFixture;

TEST_F(ToolkitTouchDriver, PointsBecomeTouchesWithIdsAndSizesAndMovesPastTheLimitAreDropped) {
    TouchRecorder rec;
    Windows7TouchManager driver(rec.sink());
    g_limit = 2;
    const TouchPoint first[] = {{TouchPhase::DOWN, 10, 20, 4, 6, 7}, {TouchPhase::DOWN, 50, 60, 8, 9, 3}};
    EXPECT_TRUE(driver.handle_touch_points(first, 2));
    const TouchPoint moves[] = {{TouchPhase::MOVE, 11, 21, 4, 6, 7}, {TouchPhase::MOVE, 51, 61, 8, 9, 3},
                                {TouchPhase::MOVE, 12, 22, 4, 6, 7}};
    driver.handle_touch_points(moves, 3);
    g_frame = 1;
    const TouchPoint later[] = {{TouchPhase::MOVE, 13, 23, 4, 6, 7}, {TouchPhase::UP, 13, 23, 4, 6, 7}};
    driver.handle_touch_points(later, 2);
    const std::vector<Touch> expected = {
        {EV_TOUCH_DOWN, 10, 20, 4, 6, 7}, {EV_TOUCH_DOWN, 50, 60, 8, 9, 3}, {EV_TOUCH_MOVE, 11, 21, 4, 6, 7},
        {EV_TOUCH_MOVE, 51, 61, 8, 9, 3}, {EV_TOUCH_MOVE, 13, 23, 4, 6, 7}, {EV_TOUCH_UP, 13, 23, 4, 6, 7},
    };
    EXPECT_EQ(rec.touches, expected) << "the third move of frame 0 is dropped; ups are never limited";

    rec.touches.clear();
    EXPECT_FALSE(driver.handle_gesture(3, 40, 50)) << "gestures are never consumed";
    EXPECT_EQ(rec.touches, (std::vector<Touch>{{EV_TOUCH_GESTURE, 40, 50, 0, 0, 3}}));

    rec.touches.clear();
    g_frame = -1;  // no renderer
    EXPECT_FALSE(driver.handle_touch_points(first, 2));
    driver.handle_gesture(1, 0, 0);
    EXPECT_TRUE(rec.touches.empty());
    EXPECT_EQ(driver.set_reporting_mode(TOUCH_REPORTING_MULTITOUCH), -1);
    EXPECT_EQ(driver.restore_reporting_mode(), -1);
}

// ---- Vendor libraries ----

TEST(SdkTouchMessage, PackedPointsUnpackAsSignedFieldsOfTheirWidths) {
    const struct {
        int32_t x, y, width, height, id;
        TouchPoint unpacked;
    } cases[] = {
        {10, 20, 30, 40, 5, {TouchPhase::MOVE, 10, 20, 30, 40, 5}},
        {-3, -4, 4095, 2047, 31, {TouchPhase::MOVE, -3, -4, 4095, 2047, 31}},
        {70000, 5, 4097, -1, 40, {TouchPhase::MOVE, 70000 - 65536, 5, 1, -1, 40}},
        {1, 2, 3, 4, 200, {TouchPhase::MOVE, 1, 2, 3, 4, -56}},
    };
    for (const auto& c : cases) {
        uint32_t position, details;
        pack_sdk_touch(c.x, c.y, c.width, c.height, c.id, &position, &details);
        const TouchPoint p = unpack_sdk_touch(position, details);
        EXPECT_EQ(p.x, c.unpacked.x);
        EXPECT_EQ(p.y, c.unpacked.y);
        EXPECT_EQ(p.width, c.unpacked.width);
        EXPECT_EQ(p.height, c.unpacked.height) << c.height;
        EXPECT_EQ(p.id, c.unpacked.id);
    }
}

// A stand-in for the NextWindow library: one connected screen, serial 4711, whose calls are recorded.
std::vector<std::string> g_calls;
int32_t g_device_count = 0;
NWMultiTouchDll::DeviceCallback g_device_callback = nullptr;
int32_t fake_count() { return g_device_count; }
int32_t fake_device_id(int32_t) { return 9; }
void fake_open(int32_t device, NWMultiTouchDll::DeviceCallback callback) {
    g_calls.push_back("open " + std::to_string(device));
    g_device_callback = callback;
}
void fake_info(int32_t, void* record) {
    const uint32_t serial = 4711;
    std::memcpy(record, &serial, sizeof serial);
}
void fake_report_mode(int32_t device, int32_t mode) { g_calls.push_back("report " + std::to_string(device) + " " + std::to_string(mode)); }
void fake_gesture_mode(int32_t, int32_t mode, NWMultiTouchDll::GestureCallback callback) {
    g_calls.push_back("gesture " + std::to_string(mode) + (callback ? " with callback" : ""));
}
int32_t fake_get_touch(int32_t, int32_t, void*, int32_t, int32_t) { return 0; }

class FakeLibraryLoader : public ModuleLoader {
public:
    explicit FakeLibraryLoader(std::map<std::u16string, void*> functions) : functions_(std::move(functions)) {}
    void load(const std::u16string& name) override { loaded_ = name == u"NWMultiTouch.dll"; }
    bool is_loaded() const override { return loaded_; }
    void* resolve(const std::u16string& name) override {
        auto it = functions_.find(name);
        return loaded_ && it != functions_.end() ? it->second : nullptr;
    }

private:
    std::map<std::u16string, void*> functions_;
    bool loaded_ = false;
};

std::map<std::u16string, void*> nextwindow_functions() {
    return {
        {u"GetConnectedDeviceCount", reinterpret_cast<void*>(fake_count)},
        {u"GetConnectedDeviceID", reinterpret_cast<void*>(fake_device_id)},
        {u"OpenDevice", reinterpret_cast<void*>(fake_open)},
        {u"GetTouchDeviceInfo", reinterpret_cast<void*>(fake_info)},
        {u"SetReportMode", reinterpret_cast<void*>(fake_report_mode)},
        {u"SetGestureMode", reinterpret_cast<void*>(fake_gesture_mode)},
        {u"GetTouch", reinterpret_cast<void*>(fake_get_touch)},
    };
}

class NextWindowLibraryDriver : public TouchHostFixture {
protected:
    void SetUp() override {
        TouchHostFixture::SetUp();
        g_calls.clear();
        g_device_count = 0;
        g_device_callback = nullptr;
    }
};

TEST_F(NextWindowLibraryDriver, WithoutTheLibraryOrWithPartOfItThereIsNoDriver) {
    // The real loader looks only beside the program, where no such library lies.
    EXPECT_EQ(create_nextwindow_dll_touch_manager(), nullptr);
    EXPECT_EQ(create_irtouch_dll_touch_manager(), nullptr);
    for (const char16_t* missing : {u"GetTouch", u"OpenDevice", u"SetGestureMode", u"GetConnectedDeviceCount"}) {
        auto functions = nextwindow_functions();
        functions.erase(missing);
        EXPECT_EQ(create_nextwindow_dll_touch_manager(std::make_unique<FakeLibraryLoader>(functions)), nullptr);
    }
    EXPECT_NE(create_nextwindow_dll_touch_manager(std::make_unique<FakeLibraryLoader>(nextwindow_functions())), nullptr);
}

TEST_F(NextWindowLibraryDriver, TheScreenConnectsWhenFoundAndGetsTheStoredReportingModeAgain) {
    TouchRecorder rec;
    auto library = std::make_unique<NWMultiTouchDll>(std::make_unique<FakeLibraryLoader>(nextwindow_functions()));
    NextWindowDLLTouchManager driver(std::move(library), rec.sink());
    EXPECT_EQ(driver.tag(), "_touch_nextwindow_dll");
    EXPECT_EQ(driver.set_reporting_mode(TOUCH_REPORTING_DIGITISER), -1) << "no screen yet";
    EXPECT_EQ(driver.reporting_mode, TOUCH_REPORTING_DIGITISER) << "stored all the same";
    EXPECT_EQ(driver.restore_reporting_mode(), -1);
    EXPECT_FALSE(driver.check_connection()) << "no screen connected";
    EXPECT_TRUE(driver.connection_timer_running());
    g_device_count = 1;
    EXPECT_TRUE(driver.check_connection());
    EXPECT_FALSE(driver.connection_timer_running());
    EXPECT_EQ(driver.device(), 9);
    EXPECT_NE(g_device_callback, nullptr);
    const std::vector<std::string> applied = {"open 9", "gesture 4 with callback", "report 9 2"};
    EXPECT_EQ(g_calls, applied);

    g_calls.clear();
    EXPECT_EQ(driver.set_reporting_mode(TOUCH_REPORTING_MOUSE), 0);
    EXPECT_EQ(driver.set_reporting_mode(7), -1);
    EXPECT_EQ(driver.reporting_mode, 7);
    EXPECT_EQ(driver.restore_reporting_mode(), 0);
    const std::vector<std::string> later = {"report 9 1", "gesture 0", "report 9 1"};
    EXPECT_EQ(g_calls, later);
}

TEST_F(NextWindowLibraryDriver, TouchMessagesKeepEachIdsLastPointForItsUp) {
    TouchRecorder rec;
    auto library = std::make_unique<NWMultiTouchDll>(std::make_unique<FakeLibraryLoader>(nextwindow_functions()));
    NextWindowDLLTouchManager driver(std::move(library), rec.sink());
    auto send = [&](uint32_t message, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
        uint32_t position, details;
        pack_sdk_touch(x, y, w, h, id, &position, &details);
        return driver.handle_message(message, position, details);
    };
    EXPECT_TRUE(send(SDK_TOUCH_DOWN, 10, 20, 5, 6, 2));
    EXPECT_TRUE(send(SDK_TOUCH_MOVE, 11, 22, 5, 7, 2));
    EXPECT_TRUE(send(SDK_TOUCH_UP, 99, 99, 1, 1, 2));
    EXPECT_TRUE(send(SDK_TOUCH_DOWN, 1, 1, 1, 1, 40)) << "an id past 31 is consumed";
    EXPECT_FALSE(send(SDK_POINT_NEW, 1, 1, 1, 1, 1)) << "not this driver's message";
    g_frame = -1;
    EXPECT_FALSE(send(SDK_TOUCH_DOWN, 1, 1, 1, 1, 1)) << "not consumed without renderer";
    const std::vector<Touch> expected = {
        {EV_TOUCH_DOWN, 10, 20, 5, 6, 2}, {EV_TOUCH_MOVE, 11, 22, 5, 7, 2}, {EV_TOUCH_UP, 11, 22, 5, 7, 2}};
    EXPECT_EQ(rec.touches, expected);
}

// IRTouch point records: left, top, right, bottom as little-endian int16, then 20 unread bytes.
std::vector<uint8_t> irtouch_records(const std::vector<std::array<int16_t, 4>>& rects) {
    std::vector<uint8_t> bytes;
    for (const auto& r : rects) {
        for (int16_t v : r) {
            bytes.push_back(static_cast<uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
        bytes.insert(bytes.end(), IRTouchTracker::kRecordBytes - 8, 0xCC);
    }
    return bytes;
}

TEST(IRTouchTracker, PointsFollowTheirPredictionAndTheIdsStartAgainAfterAnEmptyReport) {
    IRTouchTracker tracker;
    auto report = [&](const std::vector<std::array<int16_t, 4>>& rects, int32_t count) {
        std::vector<uint8_t> bytes = irtouch_records(rects);
        return tracker.update(bytes.data(), count);
    };
    // A new point sits at its rectangle's centre.
    auto out = report({{100, 100, 111, 121}}, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].change, IRTouchChange::NEW);
    EXPECT_EQ(out[0].point.x, 105);
    EXPECT_EQ(out[0].point.y, 110);
    EXPECT_EQ(out[0].point.id, 0);

    // It moves to the near rectangle (its top-left corner); the far one is a new point, id 1.
    out = report({{500, 500, 510, 510}, {110, 112, 120, 122}}, 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].change, IRTouchChange::NEW);
    EXPECT_EQ(out[0].point.id, 1);
    EXPECT_EQ(out[1].change, IRTouchChange::MOVED);
    EXPECT_EQ(out[1].point.id, 0);
    EXPECT_EQ(out[1].point.x, 110);
    EXPECT_EQ(out[1].point.previous_x, 105);

    // Only two records are read whatever the count; a point with nothing near is released first.
    out = report({{112, 114, 122, 124}, {900, 20, 910, 30}, {505, 505, 515, 515}}, 3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].change, IRTouchChange::RELEASED);
    EXPECT_EQ(out[0].point.id, 1);
    EXPECT_EQ(out[1].change, IRTouchChange::NEW);
    EXPECT_EQ(out[1].point.id, 2);
    EXPECT_EQ(out[2].change, IRTouchChange::MOVED);
    EXPECT_EQ(out[2].point.id, 0);

    // Count 0 releases everything and the next new point is id 0 again.
    out = report({}, 0);
    EXPECT_EQ(out.size(), 2u);
    for (const IRTouchOutput& o : out) EXPECT_EQ(o.change, IRTouchChange::RELEASED);
    EXPECT_TRUE(tracker.points().empty());
    out = report({{0, 0, 2, 2}}, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].point.id, 0);
}

}  // namespace
