// Timer objects: timer (fires on every pass once due), timer_oneshot (fires once) and
// timer_periodic (fires again and again), counting in milliseconds of their layer's clock.
//
// Invariant: a started timer is listed (once) in its layer's timer list until it is stopped, fires as
// a one-shot or leaves the object tree; the layer's update pass posts on_timer for every listed timer
// that is due. The same zeroing constructor serves PROGRAM and UNIFORM, whose first four members
// after the header are likewise zeroed.
#pragma once

#include <cstdint>

#include "host/layer/timer_record.h"

extern "C" {
// Header for the current layer, the four members zeroed.
void C1__v__PZ5TIMER(TIMER* self);
void C1__v__PZ13timer_oneshot(TIMER* self);
void C1__v__PZ14timer_periodic(TIMER* self);
// Started, due at now + interval, listed in its layer.
void start__v__PZ5TIMER(TIMER* self);
// Stopped and unlisted.
void stop__v__PZ5TIMER(TIMER* self);
// After `interval` was assigned: due at now + the new interval; the state is kept.
void on_set_interval__v__PZ5TIMER(TIMER* self);
}
