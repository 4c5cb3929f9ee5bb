/*
 * Checks that a frame clock starts unpaused on real time and leaves paused time out of its count,
 * and that a scope timer logs its duration. The pause test drives tick() by hand through g_now, so
 * its figures don't depend on the machine's speed.
 */
#include "support/core/frame_clock.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "helpers/log_capture.h"

namespace {

double g_now = 0;
double fake_now() { return g_now; }

FrameClock make_clock() {
    FrameClock clock;
    clock.init();
    // Set before the first tick, so that tick already reads g_now.
    clock.source = fake_now;
    return clock;
}

}  // namespace

TEST(FrameClock, StartsFreeRunningOnRealTime) {
    FrameClock clock;
    clock.init();
    EXPECT_EQ(clock.free_running, 1);
    EXPECT_EQ(clock.fixed_step, 0);
    EXPECT_EQ(clock.paused, 0);
    // The first tick takes the first reading, so its frame time is (nearly) zero.
    EXPECT_FALSE(clock.tick());
    EXPECT_LT(clock.frame_time, 0.05);
    EXPECT_GE(clock.elapsed_seconds(), clock.time);
}

TEST(FrameClock, PausedTimeStandsStillAndResumesWhereItStopped) {
    g_now = 1.0;
    FrameClock clock = make_clock();
    clock.tick();
    EXPECT_DOUBLE_EQ(clock.time, 1.0);
    g_now = 1.1;
    clock.tick();
    EXPECT_NEAR(clock.delta, 0.1, 1e-12);

    clock.paused = 1;
    for (int i = 0; i < 20; ++i) {  // two seconds paused in 100 ms frames
        g_now += 0.1;
        EXPECT_TRUE(clock.tick());
        EXPECT_EQ(clock.delta, 0);
    }
    double paused_at = clock.time;
    EXPECT_NEAR(paused_at, 1.1, 1e-9);
    clock.paused = 0;
    // The source now reads 3.2 (1.1 + 2.0 paused + 0.1), yet the clock shows 1.2: the two paused
    // seconds are dropped.
    g_now += 0.1;
    clock.tick();
    // Across the pause, time advanced by at most one frame time.
    EXPECT_NEAR(clock.time, 1.2, 1e-9);
    EXPECT_NEAR(clock.delta, 0.1, 1e-9);
}

TEST(ScopeTimer, LogsNameAndMillisecondsWithThreeDecimals) {
    LogCapture capture;
    {
        // The inner scope destroys the timer, which writes the line, before the capture is read.
        ScopeTimer timer("loading fonts");
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    std::smatch m;
    std::string line = capture.lines()[0];
    ASSERT_TRUE(std::regex_match(line, m, std::regex("INFO\tloading fonts ; (\\d+\\.\\d{3})ms"))) << line;
    EXPECT_GE(std::stod(m[1]), 1.5);
}
