// The collector's stress mode: a full collection every N allocations.
//
// Memory from new, malloc and the standard containers is not scanned, so a collected block kept
// only there can be freed while still in use; ordinarily that shows days later, if at all. Under the
// stress mode such a block is freed, and its memory reused, within a few allocations, so the tests
// run under it find the place. The mode is on when the environment names the period at start-up
// (QUOREL_GC_STRESS=N, read once by gc_startup) or the stress-gc switch is set (which means N = 1).
#pragma once

#include <cstdint>

// Counts one allocation and, every Nth, runs a full collection first. gc_alloc is such a point;
// the value pools call it when they hand out a recycled block, which is an allocation to their
// callers. Does nothing when the mode is off. Any thread registered with the collector.
void gc_stress_point();
// N, or 0 when the stress mode is off.
uint32_t gc_stress_period();
// Sets N (0: off) and starts the count again; gc_startup sets it from the environment, tests that
// look at the mode itself set it and restore it.
void gc_set_stress_period(uint32_t period);
