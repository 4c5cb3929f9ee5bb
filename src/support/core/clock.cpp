/*
 * Keeps two timelines in nanoseconds. Real time counts the monotonic clock from a base set by the
 * first reading; script time is the sum of the steps taken while a fixed step is set, and real
 * time otherwise. The shared values are atomics, so readers take no lock.
 */
#include "support/core/clock.h"

#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<int64_t> g_clock_base{-1};

int64_t clock_base() {
    int64_t base = g_clock_base.load(std::memory_order_acquire);
    if (base < 0) {
        int64_t now = performance_counter();
        int64_t expected = -1;
        // When two threads race to set the base, the failed exchange loads the winner's value into
        // expected, so both count from the same start.
        if (g_clock_base.compare_exchange_strong(expected, now)) return now;
        return expected;
    }
    return base;
}

// The fixed step and the stepped time, in nanoseconds; a step of 0 is real time.
std::atomic<int64_t> g_fixed_step_ns{0};
std::atomic<int64_t> g_stepped_ns{0};

}  // namespace

int64_t performance_counter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t performance_frequency() { return 1000000000; }

uint32_t milliseconds() {
    // The base is fetched before the counter is read, so the difference cannot be negative.
    int64_t base = clock_base();
    return static_cast<uint32_t>((performance_counter() - base) / 1000000);
}

double milliseconds_precise() {
    int64_t base = clock_base();
    return static_cast<double>(performance_counter() - base) / 1e6;
}

void sleep_ms(uint32_t ms) {
    // 1500 ms becomes 1 s and 500000000 ns. A signal cuts nanosleep short and leaves the remaining
    // time in ts, which the loop then sleeps.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void script_clock_set_fixed_step(double step_ms) {
    const bool valid = step_ms > 0 && std::isfinite(step_ms) && step_ms < 3.6e6;
    // 16.5 ms is stored as 16500000.
    g_fixed_step_ns.store(valid ? static_cast<int64_t>(std::llround(step_ms * 1e6)) : 0);
    g_stepped_ns.store(0);
}

double script_clock_fixed_step() { return static_cast<double>(g_fixed_step_ns.load()) / 1e6; }

double script_clock_step_from_environment() {
    const char* text = std::getenv("QUOREL_FIXED_STEP");
    if (!text || !*text) return 0;
    char* end = nullptr;
    double step = std::strtod(text, &end);
    // Text left after the number, as in "16ms", gives 0.
    return *end == '\0' && step > 0 && std::isfinite(step) ? step : 0;
}

void script_clock_step() {
    const int64_t step = g_fixed_step_ns.load();
    if (step > 0) g_stepped_ns.fetch_add(step);
}

double script_milliseconds_precise() {
    if (g_fixed_step_ns.load() > 0) return static_cast<double>(g_stepped_ns.load()) / 1e6;
    return milliseconds_precise();
}

uint32_t script_milliseconds() {
    if (g_fixed_step_ns.load() > 0) return static_cast<uint32_t>(g_stepped_ns.load() / 1000000);
    return milliseconds();
}
