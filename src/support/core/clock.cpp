#include "support/core/clock.h"

#include <time.h>

#include <atomic>

namespace {

std::atomic<int64_t> g_clock_base{-1};

int64_t clock_base() {
    int64_t base = g_clock_base.load(std::memory_order_acquire);
    if (base < 0) {
        int64_t now = performance_counter();
        int64_t expected = -1;
        if (g_clock_base.compare_exchange_strong(expected, now)) return now;
        return expected;
    }
    return base;
}

}  // namespace

int64_t performance_counter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t performance_frequency() { return 1000000000; }

uint32_t milliseconds() {
    int64_t base = clock_base();
    return static_cast<uint32_t>((performance_counter() - base) / 1000000);
}

double milliseconds_precise() {
    int64_t base = clock_base();
    return static_cast<double>(performance_counter() - base) / 1e6;
}

void sleep_ms(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
