// Wall time for the benches that time work inside their own process.
#pragma once

#include <time.h>

namespace bench {

// Seconds on the monotonic clock, which no change of the system's time moves.
inline double monotonic_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
