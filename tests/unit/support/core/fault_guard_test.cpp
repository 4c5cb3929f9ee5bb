#include "support/core/fault_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "helpers/log_capture.h"

namespace {

// Writes to a field of a null object, as generated code does through a null reference: an address
// just above zero, which is never mapped (not a null pointer itself, whose store the undefined
// behaviour sanitizer would stop at before the processor faults).
void write_through_null(void*) {
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(24);
    *nowhere = 1;
}

// Recurses until the stack runs out (the depth never comes back below zero); the volatile buffer
// keeps each frame real.
__attribute__((noinline)) int recurse(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return recurse(depth + 1) + frame[0];
}

void overflow_the_stack(void*) { (void)recurse(0); }

void raise_fpe(void*) { std::raise(SIGFPE); }

const char* const kMessage = "ERROR\tRuntime exception caught while executing '";

}  // namespace

TEST(FaultGuard, AFaultEndsOnlyTheGuardedCallAndIsReportedByName) {
    LogCapture capture;
    int before = caught_fault_count();
    volatile int progress = 0;  // volatile: the stores stay in order around the fault
    EXPECT_TRUE(run_guarded("fine", [&] { progress = 1; }));
    EXPECT_FALSE(run_guarded("writer(3)", [&] {
        progress = 2;  // done before the fault: stays done
        write_through_null(nullptr);
        progress = 3;
    }));
    EXPECT_EQ(progress, 2);
    EXPECT_FALSE(run_guarded("trap", raise_fpe, nullptr));
    EXPECT_EQ(caught_fault_count(), before + 2);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMessage) + "writer(3)'");
    EXPECT_EQ(lines[1], std::string(kMessage) + "trap'");
}

TEST(FaultGuard, StackExhaustionIsCaughtAgainAndAgain) {
    LogCapture capture;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(run_guarded("down(0)", overflow_the_stack, nullptr));
    EXPECT_EQ(capture.lines().size(), 3u);
    // The thread's stack is whole again: ordinary calls work.
    EXPECT_TRUE(run_guarded("after", [] {}));
}

TEST(FaultGuard, NestedGuardsCatchAtTheInnermostAndTheOuterGoesOn) {
    LogCapture capture;
    bool outer_finished = false;
    EXPECT_TRUE(run_guarded("outer", [&] {
        EXPECT_FALSE(run_guarded("inner", write_through_null, nullptr));
        outer_finished = true;
    }));
    EXPECT_TRUE(outer_finished);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string(kMessage) + "inner'"});
}

TEST(FaultGuard, TheReportNamesTheLastNotedScriptPosition) {
    LogCapture capture;
    EXPECT_FALSE(run_guarded("main", [] {
        note_script_position("program.u", 12);
        write_through_null(nullptr);
    }));
    // A position noted in an earlier guarded call is not taken for this one's.
    EXPECT_FALSE(run_guarded("again", write_through_null, nullptr));
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMessage) + "main' at program.u(12)");
    EXPECT_EQ(lines[1], std::string(kMessage) + "again'");
}

TEST(FaultGuard, WorksOnOtherThreads) {
    LogCapture capture;
    bool caught = false;
    std::thread worker([&] {
        caught = !run_guarded("worker", overflow_the_stack, nullptr);
        caught = caught && !run_guarded("worker", write_through_null, nullptr);
    });
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(FaultGuard, ANativeCanFailTheGuardedCallAndOutsideEveryGuardItReturns) {
    LogCapture capture;
    volatile int progress = 0;
    EXPECT_FALSE(run_guarded("allocate(9)", [&] {
        progress = 1;
        fail_guarded_call();
        progress = 2;
    }));
    EXPECT_EQ(progress, 1);
    fail_guarded_call();  // no guard runs: nothing happens
    EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string(kMessage) + "allocate(9)'"});
}

TEST(FaultGuard, APauseLetsTheFaultPassTheGuardsAndEndsWithItsScope) {
    // Inside a pause a fault is outside every guard: the process ends as it would without them.
    EXPECT_DEATH(run_guarded("compile", [] {
        FaultGuardPause pause;
        write_through_null(nullptr);
    }), "");
    LogCapture capture;
    EXPECT_FALSE(run_guarded("after the pause", [] {
        { FaultGuardPause pause; }
        write_through_null(nullptr);
    }));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(FaultGuard, AGuardedThreadKeepsTheEndOfItsStackForNatives) {
    uintptr_t limit = 0, frame = 0;
    std::thread worker([&] {
        run_guarded("measure", [&] {
            asm volatile("movq %%fs:0x70, %0" : "=r"(limit));
            frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        });
    });
    worker.join();
    ASSERT_NE(limit, 0u) << "the stack-limit slot holds the limit generated code checks";
    EXPECT_LT(limit, frame);
    EXPECT_GT(frame - limit, 64u * 1024) << "the thread's stack is far from the limit at its start";
}
