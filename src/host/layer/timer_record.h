// The record of a timer object as the layer's update pass reads it: the layer lists started timers
// and posts on_timer for each one that is due (the natives are in objects/system/timer_object.h).
#pragma once

#include <cstdint>

#include "support/core/object.h"

enum TimerType : int32_t { TIMER_PLAIN = 0, TIMER_ONESHOT = 1, TIMER_PERIODIC = 2 };
enum TimerState : int32_t { TIMER_STOPPED = 0, TIMER_STARTED = 1 };

struct TIMER {
    object base;
    int32_t TIMER_TYPE;     // TimerType, set by the constructor
    int32_t state;          // TimerState
    uint32_t interval;      // milliseconds
    uint32_t trigger_time;  // layer time at which the timer is next due
};
