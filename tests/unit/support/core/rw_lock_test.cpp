#include "support/core/rw_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "helpers/log_capture.h"
#include "support/core/stat_counters.h"

namespace {

// Runs fn on another thread and returns its result.
template <class F>
auto on_thread(F fn) {
    return std::async(std::launch::async, fn).get();
}

}  // namespace

TEST(ReaderWriterLock, ReadersShareAndAWriterWaitsForAllOfThem) {
    ReaderWriterLock lock;
    std::promise<void> r1_in, r2_in, release;
    std::shared_future<void> release_f = release.get_future().share();
    auto reader = [&](std::promise<void>& in) {
        EXPECT_TRUE(lock.read_lock(kLockTimeoutMs));
        in.set_value();
        release_f.wait();
        lock.read_unlock();
    };
    std::thread t1(reader, std::ref(r1_in));
    std::thread t2(reader, std::ref(r2_in));
    r1_in.get_future().wait();
    r2_in.get_future().wait();  // both readers hold the lock together

    std::atomic<bool> writer_in{false};
    std::thread w([&] {
        EXPECT_TRUE(lock.write_lock(kLockTimeoutMs));
        writer_in = true;
        lock.write_unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(writer_in.load());
    release.set_value();
    t1.join();
    t2.join();
    w.join();
    EXPECT_TRUE(writer_in.load());
}

TEST(ReaderWriterLock, ReadersArrivingWhileReadersAreInsideDoNotWait) {
    ReaderWriterLock lock;
    ASSERT_TRUE(lock.read_lock(kLockTimeoutMs));
    std::atomic<bool> writer_done{false};
    std::thread w([&] {
        if (lock.write_lock(kLockTimeoutMs)) lock.write_unlock();
        writer_done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A writer is waiting; another reader still enters at once.
    EXPECT_TRUE(on_thread([&] {
        bool ok = lock.read_lock(1);
        if (ok) lock.read_unlock();
        return ok;
    }));
    lock.read_unlock();
    w.join();
    EXPECT_TRUE(writer_done.load());
}

TEST(ReaderWriterLock, WriteLockIsNotReentrantAndStaysUsableAfterTimeOut) {
    ReaderWriterLock lock;
    LogCapture capture;
    ASSERT_TRUE(lock.write_lock(kLockTimeoutMs));
    EXPECT_FALSE(lock.write_lock(20));
    EXPECT_EQ(capture.lines().back(), "WARN\tTimeout waiting for mutex.");
    // Readers and writers elsewhere time out while it is held...
    EXPECT_FALSE(on_thread([&] { return lock.read_lock(20); }));
    EXPECT_EQ(capture.lines().back(), "WARN\tTimeout waiting for mutex.");
    EXPECT_FALSE(on_thread([&] { return lock.write_lock(20); }));
    EXPECT_EQ(capture.lines().back(), "WARN\tTimeout waiting for writer mutex.");
    lock.write_unlock();
    // ...and none of the failed attempts left anything behind.
    EXPECT_TRUE(on_thread([&] {
        bool ok = lock.write_lock(20);
        if (ok) lock.write_unlock();
        return ok;
    }));
    EXPECT_TRUE(on_thread([&] {
        bool ok = lock.read_lock(20);
        if (ok) lock.read_unlock();
        return ok;
    }));
}

TEST(ReaderWriterLock, WriterThatGaveUpOnReadersDoesNotKeepTheWriterMutex) {
    ReaderWriterLock lock;
    ASSERT_TRUE(lock.read_lock(kLockTimeoutMs));
    LogCapture capture;
    EXPECT_FALSE(on_thread([&] { return lock.write_lock(20); }));
    EXPECT_EQ(capture.lines().back(), "WARN\tTimeout waiting for mutex.");
    lock.read_unlock();
    EXPECT_TRUE(on_thread([&] {
        bool ok = lock.write_lock(20);
        if (ok) lock.write_unlock();
        return ok;
    }));
}

TEST(ReaderWriterLock, GuardsUnlockOnlyWhatTheyHold) {
    ReaderWriterLock lock;
    {
        WriteLockGuard hold(lock, kLockTimeoutMs);
        EXPECT_TRUE(hold.held());
        WriteLockGuard again(lock, 5);
        EXPECT_FALSE(again.held());
    }
    ReadLockGuard read(lock, 5);
    EXPECT_TRUE(read.held());
}

// Every wait that runs out is counted once and logged twice: a warning naming the lock and what was
// waited for, then the wait's own message.
TEST(ReaderWriterLock, EveryTimeOutIsCountedAndNamesTheLock) {
    ReaderWriterLock lock("test map");
    ASSERT_TRUE(lock.write_lock(kLockTimeoutMs));
    struct Case {
        const char* what;
        std::function<bool()> wait;
        const char* naming_line;
        const char* wait_line;
    };
    const Case cases[] = {
        {"read while written elsewhere", [&] { return on_thread([&] { return lock.read_lock(20); }); },
         "WARN\tLock time-out: test map, read lock not had within 20 ms.", "WARN\tTimeout waiting for mutex."},
        {"write while written elsewhere", [&] { return on_thread([&] { return lock.write_lock(20); }); },
         "WARN\tLock time-out: test map, write lock not had within 20 ms.",
         "WARN\tTimeout waiting for writer mutex."},
        {"write again on the writing thread", [&] { return lock.write_lock(30); },
         "WARN\tLock time-out: test map, write lock not had within 30 ms.", "WARN\tTimeout waiting for mutex."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t before = lock_timeout_counter()->cur;
        LogCapture capture;
        EXPECT_FALSE(c.wait());
        EXPECT_EQ(lock_timeout_counter()->cur, before + 1);
        auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.naming_line);
        EXPECT_EQ(lines[1], c.wait_line);
    }
    lock.write_unlock();
    EXPECT_EQ(wide_to_utf8_string(lock_timeout_counter()->name), "NumLockTimeouts");
}
