/*
 * Derives script time from one raw reading per tick, taken from the installed source, else the
 * stepped script clock, else the performance counter; init must run before the first tick.
 */
#include "support/core/frame_clock.h"

#include "support/core/clock.h"
#include "support/core/error_log.h"

void FrameClock::init() {
    free_running = 1;
    target_fps = 0;
    fixed_step = 0;
    paused = 0;
    last_reading = time = paused_total = offset = delta = frame_time = 0;
    base = 0;
    source = nullptr;
}

double FrameClock::elapsed_seconds() {
    if (source) return source();
    // The test clock: every layer reads the one stepped script time.
    if (script_clock_fixed_step() > 0) return script_milliseconds_precise() / 1000.0;
    int64_t now = performance_counter();
    if (base == 0) base = now;
    return static_cast<double>(now - base) / static_cast<double>(performance_frequency());
}

bool FrameClock::tick() {
    double now = elapsed_seconds();
    frame_time = now - last_reading;
    last_reading = now;
    if (paused) paused_total += frame_time;
    double previous = time;
    // The paused step was added to paused_total first, so it cancels here: now going from 10 to 12
    // while paused gives 12 - 2, still 10.
    time = now + offset - paused_total;
    delta = paused ? 0 : time - previous;
    return paused != 0;
}

// Only the pointer is kept, so the name must outlive the timer.
ScopeTimer::ScopeTimer(const char* name)
    : name_(name), frequency_(performance_frequency()), start_(performance_counter()) {}

ScopeTimer::~ScopeTimer() {
    int64_t end = performance_counter();
    log_printf(LOG_INFO, "%s ; %.3fms", name_, static_cast<double>(end - start_) * 1000.0 / static_cast<double>(frequency_));
}
