#include "support/core/recursive_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/core/clock.h"

TEST(RecursiveMutex, OwnerMayReenterAndOthersWaitForItsLastGuard) {
    RecursiveMutex mutex;
    std::atomic<bool> entered{false};
    std::thread other;
    {
        MutexGuard outer(mutex);
        {
            MutexGuard inner(mutex);  // the owner takes it again without waiting
            other = std::thread([&] {
                MutexGuard hold(mutex);
                entered = true;
            });
        }
        // One of the owner's two holds is gone; the other thread must still be shut out.
        sleep_ms(20);
        EXPECT_FALSE(entered);
    }
    other.join();
    EXPECT_TRUE(entered);
}

// A read-modify-write with a yield in the middle loses updates unless every thread is shut out
// while another is inside: a lock that does nothing shows here.
TEST(RecursiveMutex, GuardedUpdatesFromManyThreadsAreNotLost) {
    RecursiveMutex mutex;
    int shared = 0;
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                MutexGuard hold(mutex);
                int seen = shared;
                std::this_thread::yield();
                shared = seen + 1;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shared, kThreads * kRounds);
}
