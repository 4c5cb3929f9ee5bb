#include "support/core/rw_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "helpers/log_capture.h"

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
