// The timer natives; the timer list and the firing belong to the layer.
#include "objects/system/timer_object.h"

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"

namespace {

void timer_init(TIMER* self, int32_t type) {
    object_construct(&self->base);
    self->TIMER_TYPE = type;
    self->state = TIMER_STOPPED;
    self->interval = 0;
    self->trigger_time = 0;
}

uint32_t now_of(const TIMER* self) { return self->base.LAYER ? self->base.LAYER->ticks_ms() : 0; }

}  // namespace

extern "C" {

void C1__v__PZ5TIMER(TIMER* self) {
    if (self) timer_init(self, TIMER_PLAIN);
}

void C1__v__PZ13timer_oneshot(TIMER* self) {
    if (self) timer_init(self, TIMER_ONESHOT);
}

void C1__v__PZ14timer_periodic(TIMER* self) {
    if (self) timer_init(self, TIMER_PERIODIC);
}

void start__v__PZ5TIMER(TIMER* self) {
    if (!self) return;
    self->state = TIMER_STARTED;
    // The due time is set before the timer is listed, so the layer cannot find it there with an
    // old one. Starting it again counts anew: at tick 5000 with interval 200 it is due at 5200.
    self->trigger_time = now_of(self) + self->interval;
    if (self->base.LAYER) self->base.LAYER->add_timer(self);
}

void stop__v__PZ5TIMER(TIMER* self) {
    if (!self) return;
    self->state = TIMER_STOPPED;
    if (self->base.LAYER) self->base.LAYER->remove_timer(self);
}

void on_set_interval__v__PZ5TIMER(TIMER* self) {
    // Counts from the moment of assignment, not from the start: a timer started at 5000 with
    // interval 1000 and given 200 at 5400 becomes due at 5600.
    if (self) self->trigger_time = now_of(self) + self->interval;
}

}  // extern "C"
