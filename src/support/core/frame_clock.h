// FrameClock: a layer's script time and per-frame time step.
// ScopeTimer: logs how long a named stretch of code took.
//
// The clock runs on real time, or on the stepped script time when a fixed step is set (clock.h):
// then its time is that script time, the same for every layer. While paused its time stands still and its delta is 0; after resuming,
// time continues from where it stopped (the paused stretch is added to paused_total).
#pragma once

#include <cstdint>

struct FrameClock {
    // Source of the clock's raw readings in seconds; tests install their own.
    using TimeSource = double (*)();

    uint8_t free_running;
    int32_t target_fps;
    uint8_t fixed_step;
    uint8_t paused;
    double last_reading;
    double time;
    double paused_total;
    double offset;
    double delta;
    double frame_time;
    int64_t base;
    TimeSource source;

    void init();
    // Seconds since the clock's first reading (which this call takes, the first time); with a fixed
    // step, the script time in seconds.
    double elapsed_seconds();
    // One frame step; returns the paused flag.
    bool tick();
};

class ScopeTimer {
public:
    explicit ScopeTimer(const char* name);
    ~ScopeTimer();
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    const char* name_;
    int64_t frequency_;
    int64_t start_;
};
