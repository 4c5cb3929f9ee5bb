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

// True when some thread holds the lock's writer mutex, that is, a writer is inside write_lock waiting
// for the readers to leave (in these tests readers hold the lock meanwhile). A probing writer that
// gives up at once says so: its time-out names the writer mutex only when another writer has it.
bool writer_is_waiting(ReaderWriterLock& lock) {
    LogCapture capture;
    bool got_in = on_thread([&] {
        bool ok = lock.write_lock(1);
        if (ok) lock.write_unlock();
        return ok;
    });
    return !got_in && capture.contains("Timeout waiting for writer mutex.");
}

// Polls until pred holds; false if it still does not after a bound far beyond any scheduling delay.
template <class P>
bool eventually(P pred) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(ReaderWriterLock, ReadersShareAndAWriterWaitsForAllOfThem) {
    ReaderWriterLock lock;
    std::promise<void> r1_in, r2_in, r1_leave, r2_leave;
    auto reader = [&](std::promise<void>& in, std::promise<void>& leave) {
        EXPECT_TRUE(lock.read_lock(kLockTimeoutMs));
        in.set_value();
        leave.get_future().wait();
        lock.read_unlock();
    };
    std::thread t1(reader, std::ref(r1_in), std::ref(r1_leave));
    std::thread t2(reader, std::ref(r2_in), std::ref(r2_leave));
    r1_in.get_future().wait();
    r2_in.get_future().wait();  // both readers hold the lock together

    std::atomic<bool> writer_in{false};
    std::thread w([&] {
        EXPECT_TRUE(lock.write_lock(kLockTimeoutMs));
        writer_in = true;
        lock.write_unlock();
    });
    EXPECT_TRUE(eventually([&] { return writer_is_waiting(lock); }));
    EXPECT_FALSE(writer_in.load());
    // One reader leaving is not enough: the writer still waits for the other.
    r1_leave.set_value();
    t1.join();
    EXPECT_TRUE(writer_is_waiting(lock));
    EXPECT_FALSE(writer_in.load());
    r2_leave.set_value();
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
    // Once the writer waits for the reader inside, another reader still enters at once.
    EXPECT_TRUE(eventually([&] { return writer_is_waiting(lock); }));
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
