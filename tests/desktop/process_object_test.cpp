// The process object on a real desktop: its program's window, named by PROCESS_HWND, is minimised,
// restored and maximised with the state; the window manager's changes come back as on_minimize and
// on_resize + on_restore once each; key_press reaches that window; close asks it to close; after
// the program's end nothing more is reported, and a second open does not double the reports; a
// program started minimised shows its first window minimised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_peer_program.h"
#include "helpers/layer_fixture.h"
#include "helpers/temp_folder.h"
#include "objects/system/process_object.h"
#include "platform/window/desktop_windows.h"
#include "support/core/builtin_class_ids.h"
#include "support/values/string_utils.h"

namespace {

std::vector<std::string> g_events;

extern "C" void pw_on_minimize(object*) { g_events.push_back("minimize"); }
extern "C" void pw_on_resize(object*) { g_events.push_back("resize"); }
extern "C" void pw_on_restore(object*) { g_events.push_back("restore"); }
extern "C" void pw_on_complete(object*) { g_events.push_back("complete"); }

class ProcessWindows : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_events.clear();
        if (!desktop_windows_available()) GTEST_SKIP() << "no X display";
    }

    PROCESS* make_process() {
        TypeRecord* klass = make_class("watched_process", TYPE_PROCESS);
        add_method(klass, "on_minimize", reinterpret_cast<void*>(&pw_on_minimize), {});
        add_method(klass, "on_resize", reinterpret_cast<void*>(&pw_on_resize), {});
        add_method(klass, "on_restore", reinterpret_cast<void*>(&pw_on_restore), {});
        add_method(klass, "on_complete", reinterpret_cast<void*>(&pw_on_complete), {});
        auto* process = reinterpret_cast<PROCESS*>(make_object(klass->id, "peer", sizeof(PROCESS)));
        C1__v__PZ7process(process);
        process->base.type = klass->id;
        return process;
    }

    // Starts the peer with its record file and waits for its window; 0 when it never showed.
    unsigned long open_peer(PROCESS* process, const std::string& record) {
        std::string command = desktop_peer_path() + " --class QuorelProcessPeer --record " + record;
        if (!open__b__PZ7processPZ6string(process, string_from_std_string(command))) return 0;
        return wait_for_recorded_window(record);
    }

    // Delivers posted events until the condition holds.
    bool deliver_until(const std::function<bool()>& condition) {
        return wait_until([&] {
            layer->dispatch_events();
            return condition();
        });
    }

    ScratchFolder folder;
};

TEST_F(ProcessWindows, TheProgramsWindowFollowsTheStateAndReportsBack) {
    PROCESS* process = make_process();
    std::string record = folder.file("record");
    unsigned long window = open_peer(process, record);
    ASSERT_NE(window, 0u);
    process->PROCESS_HWND = static_cast<int32_t>(window);
    DesktopReader reader;

    ASSERT_TRUE(minimize__b__PZ7process(process));
    EXPECT_EQ(process->state, 2);
    EXPECT_TRUE(wait_until([&] { return reader.wm_state(window) == IconicState; }));
    EXPECT_TRUE(deliver_until([] { return g_events.size() == 1; }));
    ASSERT_TRUE(restore__b__PZ7process(process));
    EXPECT_EQ(process->state, 1);
    EXPECT_TRUE(deliver_until([] { return g_events.size() == 3; }));
    EXPECT_EQ(g_events, (std::vector<std::string>{"minimize", "resize", "restore"}));

    ASSERT_TRUE(maximize__b__PZ7process(process));
    EXPECT_EQ(process->state, 3);
    EXPECT_TRUE(wait_until([&] { return reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_VERT"); }));

    key_press__v__PZ7processii(process, 'Q', 17);
    key_press__v__PZ7processii(process, 0, 17);  // no key: nothing
    key_press__v__PZ7processii(process, 27, 0);
    EXPECT_TRUE(wait_until([&] { return recorded_lines(record).size() >= 7; }));
    EXPECT_EQ(recorded_lines(record), (std::vector<std::string>{
                                              "ready " + std::to_string(window), "key press Control_L 0",
                                              "key press q 4", "key release q 4", "key release Control_L 4",
                                              "key press Escape 0", "key release Escape 0"}));

    ASSERT_TRUE(close__b__PZ7process(process));
    EXPECT_TRUE(deliver_until([&] { return process->state == 0 && !g_events.empty() && g_events.back() == "complete"; }));
    EXPECT_EQ(process->pid, 0);
    EXPECT_EQ(process->HOOK, nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"minimize", "resize", "restore", "complete"}));
}

TEST_F(ProcessWindows, ASecondOpenAfterTheProgramEndedReportsOnce) {
    PROCESS* process = make_process();
    // The first program ends by itself (asked to close by the window manager, not through close).
    unsigned long first = open_peer(process, folder.file("first"));
    ASSERT_NE(first, 0u);
    EXPECT_NE(process->HOOK, nullptr);
    ASSERT_TRUE(desktop_window_close(first));
    ASSERT_TRUE(deliver_until([] { return g_events == std::vector<std::string>{"complete"}; }));
    EXPECT_EQ(process->HOOK, nullptr) << "the watch ends with the program";

    unsigned long second = open_peer(process, folder.file("second"));
    ASSERT_NE(second, 0u);
    process->PROCESS_HWND = static_cast<int32_t>(second);
    ASSERT_TRUE(minimize__b__PZ7process(process));
    ASSERT_TRUE(deliver_until([] { return g_events.size() >= 2; }));
    ASSERT_TRUE(restore__b__PZ7process(process));
    ASSERT_TRUE(deliver_until([] { return g_events.size() >= 4; }));
    // A marker through the same window manager: once it is seen, any doubled report would be too.
    ASSERT_TRUE(maximize__b__PZ7process(process));
    DesktopReader reader;
    ASSERT_TRUE(wait_until([&] { return reader.has_net_state(second, "_NET_WM_STATE_MAXIMIZED_HORZ"); }));
    layer->dispatch_events();
    EXPECT_EQ(g_events, (std::vector<std::string>{"complete", "minimize", "resize", "restore"}));
    ASSERT_TRUE(close__b__PZ7process(process));
    EXPECT_TRUE(deliver_until([&] { return process->state == 0 && g_events.back() == "complete"; }));
}

TEST_F(ProcessWindows, AProgramStartedMinimizedShowsItsFirstWindowMinimized) {
    PROCESS* process = make_process();
    process->start_minimized = true;
    unsigned long window = open_peer(process, folder.file("record"));
    ASSERT_NE(window, 0u);
    DesktopReader reader;
    EXPECT_TRUE(wait_until([&] { return reader.wm_state(window) == IconicState; }));
    EXPECT_TRUE(deliver_until([] { return g_events == std::vector<std::string>{"minimize"}; }));
    // Only the start is minimised: restored, the window stays shown.
    process->PROCESS_HWND = static_cast<int32_t>(window);
    ASSERT_TRUE(restore__b__PZ7process(process));
    EXPECT_TRUE(deliver_until([] { return g_events.size() == 3; }));
    EXPECT_EQ(reader.wm_state(window), NormalState);
    ASSERT_TRUE(close__b__PZ7process(process));
    EXPECT_TRUE(deliver_until([&] { return process->state == 0 && g_events.back() == "complete"; }));
}

TEST_F(ProcessWindows, WithoutAWindowOnlyTheStateChanges) {
    PROCESS* process = make_process();
    std::string record = folder.file("record");
    unsigned long window = open_peer(process, record);
    ASSERT_NE(window, 0u);
    DesktopReader reader;
    ASSERT_TRUE(minimize__b__PZ7process(process));
    EXPECT_EQ(process->state, 2);
    key_press__v__PZ7processii(process, 'A', 0);
    ASSERT_TRUE(maximize__b__PZ7process(process));
    EXPECT_EQ(process->state, 3);
    EXPECT_EQ(reader.wm_state(window), NormalState);
    EXPECT_FALSE(reader.has_net_state(window, "_NET_WM_STATE_MAXIMIZED_VERT"));
    ASSERT_TRUE(close__b__PZ7process(process));
    EXPECT_TRUE(deliver_until([&] { return process->state == 0; }));
    for (const std::string& line : recorded_lines(record)) EXPECT_EQ(line.rfind("key ", 0), std::string::npos) << line;
}

}  // namespace
