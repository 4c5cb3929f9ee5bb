// Worker threads and the plain thread starter.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/system/athread.h"
#include "support/core/clock.h"
#include "support/core/thread_slots.h"

namespace {

// Upper limit in milliseconds for every wait here; a condition that comes true ends the wait
// early, so the full time passes only when something hangs.
constexpr int kWaitMs = 20000;

// Loops on should_stop(10) and counts its passes; records whether its slot table was attached.
class LoopingThread : public AThread {
public:
    LoopingThread() : AThread("LoopingThread") {}
    // Stopping has to happen in this destructor: by the time the base destructor runs, the atomics
    // that run() writes are already gone.
    ~LoopingThread() override { stop(); }
    std::atomic<int> passes{0};
    std::atomic<bool> slots_attached{false};
    std::atomic<int> runs{0};

protected:
    int run() override {
        ++runs;
        // Stored before the first pass is counted, so a test that has seen passes above 0 can read
        // it without another wait.
        slots_attached = thread_slots_attached();
        while (!should_stop(10)) ++passes;
        return 0;
    }
};

bool wait_until(const std::function<bool()>& condition) {
    for (int waited = 0; waited < kWaitMs; waited += 5) {
        if (condition()) return true;
        sleep_ms(5);
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

}  // namespace

TEST(AThread, StartStopAndRestart) {
    LoopingThread thread;
    EXPECT_TRUE(thread.stop());  // never started: at once
    EXPECT_EQ(thread.thread_id(), 0xFFFFFFFFu);
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(wait_until([&] { return thread.passes > 0; }));
    EXPECT_TRUE(thread.start());  // running: nothing new
    EXPECT_TRUE(thread.running());
    EXPECT_TRUE(thread.slots_attached);
    EXPECT_NE(thread.thread_id(), 0xFFFFFFFFu);
    EXPECT_TRUE(thread.stop());
    EXPECT_FALSE(thread.running());
    // Still one run, which shows that the second start() did not launch another body.
    EXPECT_EQ(thread.runs, 1);
    EXPECT_EQ(thread.thread_id(), 0xFFFFFFFFu);

    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(wait_until([&] { return thread.runs == 2; }));
    EXPECT_TRUE(thread.stop());
}

TEST(AThread, AStopRequestStaysPendingUntilConsumed) {
    // Has no run() of its own, so the base class body is what returns by itself; poll_stop opens
    // the protected should_stop to the test.
    class Probe : public AThread {
    public:
        Probe() : AThread("Probe") {}
        bool poll_stop(uint32_t ms) { return should_stop(ms); }
    } probe;
    EXPECT_FALSE(probe.poll_stop(0));
    // A body that returns by itself: stop() afterwards finds it ended.
    ASSERT_TRUE(probe.start());
    EXPECT_TRUE(wait_until([&] { return !probe.running(); }));
    EXPECT_TRUE(probe.stop());
    EXPECT_FALSE(probe.poll_stop(0));
}

namespace {

struct PriorityProbe {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    // Outside the range of nice values (-20 to 19), so a probe that never ran cannot match an
    // expected result.
    int nice = 1000;
    bool slots = false;
};

void read_own_priority(void* raw) {
    auto* probe = static_cast<PriorityProbe*>(raw);
    errno = 0;
    // On Linux nice values belong to threads, so the thread id is passed to read this thread's
    // own.
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    std::lock_guard<std::mutex> hold(probe->lock);
    probe->nice = nice;
    probe->slots = thread_slots_attached();
    probe->finished = true;
    // Notified with the lock held: the waiter, whose stack holds the probe, cannot leave its wait
    // before the lock is released.
    probe->done.notify_all();
}

int nice_of_thread_started_with(int code) {
    PriorityProbe probe;
    EXPECT_TRUE(start_thread(&read_own_priority, &probe, code));
    std::unique_lock<std::mutex> hold(probe.lock);
    probe.done.wait_for(hold, std::chrono::milliseconds(kWaitMs), [&] { return probe.finished; });
    EXPECT_TRUE(probe.slots);
    return probe.nice;
}

}  // namespace

TEST(StartThread, PriorityCodes) {
    int base = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(nice_of_thread_started_with(0), base);
    EXPECT_EQ(nice_of_thread_started_with(7), base);  // unknown codes run at normal priority
    // Nice values stop at 19: a base of 0 gives 10, a base of 12 gives 19 and not 22.
    EXPECT_EQ(nice_of_thread_started_with(-2), std::min(base + 10, 19));
    // Raising priority normally needs privileges, so this is checked for root only; a base of 0
    // gives -20.
    if (geteuid() == 0) { EXPECT_EQ(nice_of_thread_started_with(3), std::max(base - 20, -20)); }
}
