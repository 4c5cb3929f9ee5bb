// The runtime's clock and sleeping.
//
// milliseconds() counts from the first reading in the process (the library takes it once at load),
// on a monotonic clock, truncated to 32 bits.
#pragma once

#include <cstdint>

uint32_t milliseconds();
double milliseconds_precise();
void sleep_ms(uint32_t ms);

// Monotonic high-resolution counter and its frequency (counts per second).
int64_t performance_counter();
int64_t performance_frequency();
