// The collector and the threads made through its thread wrapper (<gc/gc.h> with GC_THREADS turns
// pthread_create and pthread_join into the collector's own, as for AThread): a thread that has ended
// keeps its record in the collector's table until it is joined, and the collections in between must
// find that record intact when they stop the world.
#include <gc/gc.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/core/clock.h"
#include "support/core/gc.h"

namespace {

constexpr int kEndedThreads = 8;
constexpr int kWaitMs = 20000;

// A thread's body: writes its kernel thread id into the slot and ends.
void* note_kernel_id(void* slot) {
    static_cast<std::atomic<long>*>(slot)->store(syscall(SYS_gettid));
    return nullptr;
}

// True once the kernel thread is gone, which it is only after the collector's exit handler ran.
bool kernel_thread_gone(long id) {
    return access(("/proc/self/task/" + std::to_string(id)).c_str(), F_OK) != 0;
}

// Waits (bounded) until the thread that writes the slot has written it and is gone. Past the bound
// the thread may still be ending, and the test shows less, but it fails nothing.
void wait_until_ended(const std::atomic<long>& slot) {
    for (int waited = 0; waited < kWaitMs; waited += 5) {
        long id = slot.load();
        if (id != 0 && kernel_thread_gone(id)) return;
        sleep_ms(5);
    }
}

// Starts threads through the collector's wrapper, lets each end, then collects many times while
// allocating blocks of every small size, so that a record the collector took back is swept,
// cleared and handed out again, and joins the threads only after that, as the process object joins
// a completion watch at the next open. Exits 0 when every collection and join went through; a
// record taken back makes a collection signal thread 0 or a stale thread, which ends the process.
[[noreturn]] void collect_between_end_and_join() {
    pthread_t threads[kEndedThreads];
    std::atomic<long> ids[kEndedThreads] = {};
    for (int i = 0; i < kEndedThreads; ++i)
        if (pthread_create(&threads[i], nullptr, note_kernel_id, &ids[i]) != 0) std::exit(2);
    for (const std::atomic<long>& id : ids) wait_until_ended(id);
    for (int round = 0; round < 100; ++round) {
        gc_collect_full(__FILE__, __LINE__);
        for (size_t size = 16; size <= 2048; size += 16) std::memset(GC_MALLOC(size), 0x5A, size);
    }
    for (pthread_t thread : threads)
        if (pthread_join(thread, nullptr) != 0) std::exit(3);
    gc_collect_full(__FILE__, __LINE__);
    std::exit(0);
}

}  // namespace

// Run in a child process of its own, so that a collection that crashes fails this test alone.
TEST(GcThreadsDeathTest, ThreadsEndedAndNotYetJoinedSurviveCollections) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(collect_between_end_and_join(), testing::ExitedWithCode(0), "");
}
