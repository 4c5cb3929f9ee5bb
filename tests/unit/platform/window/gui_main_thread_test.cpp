// Handing work to the main thread: another thread's call runs there while the caller waits, and is
// refused when no event loop would ever take it.
#include "platform/window/gui_application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(GuiMainThread, AnotherThreadsCallRunsOnTheMainThreadWhileItWaits) {
    static int argc = 1;
    static char name[] = "unit";
    static char* argv[] = {name, nullptr};
    gui_application_create(&argc, argv, true);
    const std::thread::id main_thread = std::this_thread::get_id();

    // Here, on the main thread, the call runs at once.
    bool ran_here = false;
    EXPECT_TRUE(gui_run_on_main_thread([&] { ran_here = std::this_thread::get_id() == main_thread; }));
    EXPECT_TRUE(ran_here);

    // Before the loop runs, another thread's call is refused rather than left waiting for ever.
    bool refused = false;
    std::thread early([&] { refused = !gui_run_on_main_thread([] { ADD_FAILURE() << "ran without loop"; }); });
    early.join();
    EXPECT_TRUE(refused);

    std::atomic<bool> ran_on_main{false};
    std::atomic<bool> returned_after_run{false};
    std::thread worker;
    // The worker starts once the loop runs: started before, it could ask first and be refused.
    gui_post_to_main_thread([&] {
        worker = std::thread([&] {
            bool ok = gui_run_on_main_thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the caller still waits
                ran_on_main = std::this_thread::get_id() == main_thread;
            });
            returned_after_run = ok && ran_on_main;
            gui_application_exit(0);
        });
    });
    EXPECT_EQ(gui_application_run(), 0);
    worker.join();
    EXPECT_TRUE(ran_on_main);
    EXPECT_TRUE(returned_after_run);
}
