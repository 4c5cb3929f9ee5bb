// The runtime's clock and sleeping.
//
// milliseconds() counts from the first reading in the process (the library takes it once at load),
// on a monotonic clock, truncated to 32 bits.
#pragma once

#include <cstdint>

uint32_t milliseconds();
double milliseconds_precise();
void sleep_ms(uint32_t ms);

// Script time: what uptime, the layers' clocks and through them timers and tweens read. In real time
// it is milliseconds() above. With a fixed step (a test clock) it starts at 0 and moves only when
// the frame loop steps it, by the step each frame, so that what a program does over its frames does
// not depend on how fast the machine runs them. Written at start-up, read from any thread.
void script_clock_set_fixed_step(double step_ms);  // not above 0: real time
double script_clock_fixed_step();                   // 0 in real time
// The fixed step QUOREL_FIXED_STEP asks for, in milliseconds (a positive decimal number, fractions
// allowed); 0 when it is unset or not such a number.
double script_clock_step_from_environment();
// One frame's step: script time moves on by the fixed step; nothing in real time.
void script_clock_step();
double script_milliseconds_precise();
uint32_t script_milliseconds();

// Monotonic high-resolution counter and its frequency (counts per second).
int64_t performance_counter();
int64_t performance_frequency();
