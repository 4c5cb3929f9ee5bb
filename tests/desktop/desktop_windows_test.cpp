// Other programs' windows on a real desktop (a virtual X server with a window manager): a second
// program's window is found by its process and its class, minimised, restored and maximised through
// the window manager, watched for minimising and restoring, sent keys and messages and asked to
// close; SYSTEM finds the gesture program's window and tells it to suspend. A window that vanished
// only makes each action false.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "desktop_peer_program.h"
#include "objects/system/gesture_program_natives.h"
#include "platform/window/desktop_windows.h"

namespace {

class DesktopWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop_windows_available()) GTEST_SKIP() << "no X display";
    }

    // Starts the peer and waits until its window is managed and found by its process id.
    unsigned long start(PeerProgram& peer) {
        if (!peer.started()) return 0;
        unsigned long window = peer.wait_for_window();
        bool found = wait_until([&] {
            auto windows = desktop_windows_of_process(peer.pid());
            return std::find(windows.begin(), windows.end(), window) != windows.end();
        });
        return found ? window : 0;
    }
};

bool contains(const std::vector<DesktopWindow>& windows, unsigned long window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

TEST_F(DesktopWindows, FindsTheWindowOfAProgramByItsProcessAndItsClass) {
    PeerProgram peer("QuorelFindMe");
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(desktop_windows_of_process(peer.pid()), std::vector<DesktopWindow>{static_cast<DesktopWindow>(window)});
    EXPECT_TRUE(contains(desktop_windows_of_class("QuorelFindMe"), window));
    EXPECT_TRUE(desktop_windows_of_class("QuorelFindMeNot").empty());
    EXPECT_TRUE(desktop_windows_of_class("").empty());
    EXPECT_FALSE(contains(desktop_windows_of_process(getpid()), window));
    EXPECT_TRUE(desktop_windows_of_process(0).empty());
}

TEST_F(DesktopWindows, FindsAWindowByClassAndTitleAndMeasuresItsInside) {
    PeerProgram peer("QuorelTitled");
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    struct Case {
        const char* class_name;
        const char* title;
        bool found;
    };
    const Case cases[] = {{"QuorelTitled", "desktop peer", true}, {"QuorelTitled", "", true},
                          {"QuorelTitled", "another title", false}, {"QuorelTitledNot", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(desktop_window_find(c.class_name, c.title) == window, c.found) << c.class_name << " / " << c.title;
    EXPECT_NE(desktop_window_find("", ""), 0u) << "both empty: the first window found";
    int32_t width = 0, height = 0;
    ASSERT_TRUE(desktop_window_size(static_cast<DesktopWindow>(window), &width, &height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    EXPECT_FALSE(desktop_window_size(0, &width, &height));
}

TEST_F(DesktopWindows, MinimiseRestoreAndMaximiseChangeTheWindowManagersState) {
    PeerProgram peer("QuorelStates");
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    DesktopReader reader;
    ASSERT_TRUE(reader.available());

    ASSERT_TRUE(desktop_window_minimize(window));
    EXPECT_TRUE(wait_until([&] { return reader.wm_state(window) == IconicState; }));
    ASSERT_TRUE(desktop_window_restore(window));
    EXPECT_TRUE(wait_until([&] { return reader.wm_state(window) == NormalState; }));

    ASSERT_TRUE(desktop_window_maximize(window));
    EXPECT_TRUE(wait_until([&] {
        return reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
               reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }));
    // Restoring a maximised window that is not minimised takes the maximising back.
    ASSERT_TRUE(desktop_window_restore(window));
    EXPECT_TRUE(wait_until([&] {
        return !reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
               !reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }));

    // Maximising a minimised window brings it back maximised.
    ASSERT_TRUE(desktop_window_minimize(window));
    ASSERT_TRUE(wait_until([&] { return reader.wm_state(window) == IconicState; }));
    ASSERT_TRUE(desktop_window_maximize(window));
    EXPECT_TRUE(wait_until([&] {
        return reader.wm_state(window) == NormalState && reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_VERT");
    }));
}

// What a watch reported, in order.
struct Reports {
    std::mutex lock;
    std::vector<bool> minimized;
    std::vector<bool> seen() {
        std::lock_guard<std::mutex> hold(lock);
        return minimized;
    }
};

TEST_F(DesktopWindows, AWatchReportsMinimisingAndRestoringOnceEachUntilRemoved) {
    PeerProgram peer("QuorelWatched");
    Reports reports;
    // Watched before the window exists: it is found when the window manager lists it.
    uint64_t watch = desktop_watch_process_windows(peer.pid(), [&](bool minimized) {
        std::lock_guard<std::mutex> hold(reports.lock);
        reports.minimized.push_back(minimized);
    });
    ASSERT_NE(watch, 0u);
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    DesktopReader reader;

    ASSERT_TRUE(desktop_window_minimize(window));
    EXPECT_TRUE(wait_until([&] { return reports.seen().size() == 1; }));
    ASSERT_TRUE(desktop_window_restore(window));
    EXPECT_TRUE(wait_until([&] { return reports.seen().size() == 2; }));
    // Maximising is no minimising or restoring from minimised.
    ASSERT_TRUE(desktop_window_maximize(window));
    ASSERT_TRUE(wait_until([&] { return reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    ASSERT_TRUE(desktop_window_minimize(window));
    EXPECT_TRUE(wait_until([&] { return reports.seen().size() == 3; }));
    EXPECT_EQ(reports.seen(), (std::vector<bool>{true, false, true}));

    desktop_unwatch(watch);
    std::vector<bool> before = reports.seen();
    ASSERT_TRUE(desktop_window_restore(window));
    ASSERT_TRUE(wait_until([&] { return reader.wm_state(window) == NormalState; }));
    EXPECT_EQ(reports.seen(), before);
    desktop_unwatch(watch);  // a second removal does nothing
}

TEST_F(DesktopWindows, TwoWatchesOfOneProgramEachReportOnce) {
    PeerProgram peer("QuorelTwice");
    Reports first, second;
    uint64_t a = desktop_watch_process_windows(peer.pid(), [&](bool m) {
        std::lock_guard<std::mutex> hold(first.lock);
        first.minimized.push_back(m);
    });
    uint64_t b = desktop_watch_process_windows(peer.pid(), [&](bool m) {
        std::lock_guard<std::mutex> hold(second.lock);
        second.minimized.push_back(m);
    });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(desktop_window_minimize(window));
    EXPECT_TRUE(wait_until([&] { return first.seen().size() == 1 && second.seen().size() == 1; }));
    desktop_unwatch(a);
    ASSERT_TRUE(desktop_window_restore(window));
    EXPECT_TRUE(wait_until([&] { return second.seen().size() == 2; }));
    EXPECT_EQ(first.seen(), std::vector<bool>{true});
    EXPECT_EQ(second.seen(), (std::vector<bool>{true, false}));
    desktop_unwatch(b);
}

TEST_F(DesktopWindows, KeysReachTheOneWindowWithTheirModifierHeld) {
    PeerProgram peer("QuorelKeys");
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    struct Case {
        int32_t vk, modifier;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
            {'A', 16, {"key press Shift_L 0", "key press a 1", "key release a 1", "key release Shift_L 1"}},
            {13, 0, {"key press Return 0", "key release Return 0"}},
            {'7', 18, {"key press Alt_L 0", "key press 7 8", "key release 7 8", "key release Alt_L 8"}},
            {123, 163, {"key press Control_R 0", "key press F12 4", "key release F12 4", "key release Control_R 4"}},
            {40, 0, {"key press Down 0", "key release Down 0"}},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(desktop_window_send_key(window, c.vk, c.modifier)) << c.vk;
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    // Keys outside the table, no key, and a modifier that is no modifier send nothing.
    EXPECT_FALSE(desktop_window_send_key(window, 0, 0));
    EXPECT_FALSE(desktop_window_send_key(window, -5, 16));
    EXPECT_FALSE(desktop_window_send_key(window, 46, 0));
    EXPECT_FALSE(desktop_window_send_key(window, 'A', 'B'));
    ASSERT_TRUE(desktop_window_send_message(window, "QUOREL_TEST_MARK", 7));
    ASSERT_TRUE(peer.wait_for_line("message QUOREL_TEST_MARK 7"));
    std::vector<std::string> keys;
    for (const std::string& line : peer.lines())
        if (line.rfind("key ", 0) == 0) keys.push_back(line);
    EXPECT_EQ(keys, expected);
}

TEST_F(DesktopWindows, CloseAsksTheProgramPolitely) {
    PeerProgram peer("QuorelClose");
    unsigned long window = start(peer);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(desktop_window_close(window));
    EXPECT_TRUE(peer.wait_for_line("closed by request"));
    EXPECT_EQ(peer.wait_for_exit(), 0);
}

TEST_F(DesktopWindows, ActionsOnAWindowThatIsGoneAnswerFalse) {
    unsigned long window = 0;
    {
        PeerProgram peer("QuorelGone");
        window = start(peer);
        ASSERT_NE(window, 0u);
    }
    DesktopReader reader;
    ASSERT_TRUE(wait_until([&] { return reader.wm_state(window) == -1; }));
    for (unsigned long gone : {window, 0ul, 0x1FFFFFFFul}) {
        EXPECT_FALSE(desktop_window_minimize(gone)) << gone;
        EXPECT_FALSE(desktop_window_restore(gone)) << gone;
        EXPECT_FALSE(desktop_window_maximize(gone)) << gone;
        EXPECT_FALSE(desktop_window_close(gone)) << gone;
        EXPECT_FALSE(desktop_window_send_key(gone, 'A', 0)) << gone;
        EXPECT_FALSE(desktop_window_send_message(gone, "QUOREL_TEST_MARK", 1)) << gone;
    }
    // The connection goes on working afterwards.
    EXPECT_TRUE(desktop_windows_available());
    EXPECT_TRUE(desktop_windows_of_class("QuorelGone").empty());
}

TEST_F(DesktopWindows, SystemFindsTheGestureProgramAndTellsItToSuspend) {
    EXPECT_FALSE(is_gsa_running__b__PZ6SYSTEM(nullptr));
    suspend_gsa__v__PZ6SYSTEMb(nullptr, true);  // nobody to tell: nothing happens
    PeerProgram gesture("NextWindowGSA");
    ASSERT_NE(start(gesture), 0u);
    EXPECT_TRUE(is_gsa_running__b__PZ6SYSTEM(nullptr));
    suspend_gsa__v__PZ6SYSTEMb(nullptr, true);
    suspend_gsa__v__PZ6SYSTEMb(nullptr, false);
    ASSERT_TRUE(gesture.wait_for_line("message NextWindow-Suspend-{C1F08686-89EC-4f9d-957A-09C855919BA4} 0"));
    std::vector<std::string> messages;
    for (const std::string& line : gesture.lines())
        if (line.rfind("message ", 0) == 0) messages.push_back(line);
    EXPECT_EQ(messages, (std::vector<std::string>{
                                "message NextWindow-Suspend-{C1F08686-89EC-4f9d-957A-09C855919BA4} 1",
                                "message NextWindow-Suspend-{C1F08686-89EC-4f9d-957A-09C855919BA4} 0"}));
}

}  // namespace

namespace {

// The X server going away ends neither the process nor a watch: actions answer false, the watch can
// be removed, and the next display named works again.
TEST(DesktopWindowsServerLost, AServerThatGoesAwayOnlyMakesTheDesktopUnavailable) {
    if (!desktop_windows_available()) GTEST_SKIP() << "no X display";
    ExtraServer server;
    if (server.display().empty()) GTEST_SKIP() << "no second X server could be started";
    {
        ScopedDisplay display(server.display());
        ASSERT_TRUE(desktop_windows_available());
        uint64_t watch = desktop_watch_process_windows(getpid(), [](bool) {});
        ASSERT_NE(watch, 0u);
        server.stop();
        EXPECT_FALSE(desktop_window_minimize(0x400001));
        EXPECT_TRUE(desktop_windows_of_class("NextWindowGSA").empty());
        EXPECT_FALSE(desktop_windows_available());
        desktop_unwatch(watch);
    }
    EXPECT_TRUE(desktop_windows_available());
}

}  // namespace
