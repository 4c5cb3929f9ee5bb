// Statistics counters: named counters of the life cycle of pooled and collected values.
//
// All counters live in one registry ordered by name (UTF-16 code-unit order); entries are never
// removed, so the pointers handed out stay valid for the life of the process. Each counter keeps its
// current value, the lowest and highest value reached after an update, the number of updates and
// `average` = cur / updates (truncated). Updates are serialised per counter.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/core/spin_lock.h"

class StatCounter {
public:
    StatCounter(std::u16string name, std::u16string description);

    void increment() { update(1); }
    void decrement() { update(-1); }
    void add(int32_t value) { update(value); }
    void subtract(int32_t value) { update(-static_cast<int64_t>(value)); }

    // Writes the report line to the log at level 0.
    void print() const;
    // The report line (without the level field).
    std::u16string report_line() const;

    const std::u16string name;
    const std::u16string description;
    int32_t cur = 0;
    int32_t min = INT32_MAX;
    int32_t max = INT32_MIN;
    int32_t average = 0;
    int32_t updates = 0;

private:
    void update(int64_t delta);
    mutable SpinLock lock_;  // counters are updated for every pooled value made or dropped
};

// Without a list: the counter of that name, created with the description when it does not exist
// (an existing counter keeps its description). With a list: fills it with every counter name in
// registry order, creates nothing and returns null.
StatCounter* stat_counter_lookup(const std::u16string& name, const std::u16string& description,
                                 std::vector<std::u16string>* names = nullptr);

// Writes every counter's report line, in name order.
void stat_counters_print_all();
