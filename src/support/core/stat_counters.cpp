/*
 * Keeps named counters in one map and turns them into aligned report lines for the log. A lookup
 * takes the registry's mutex to find or create an entry; updates and readings then go straight to
 * the counter under its own spin lock, so they do not contend for the registry. Printing all
 * counters first collects the names, then looks up and prints them one at a time.
 */
#include "support/core/stat_counters.h"

#include <map>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::u16string, StatCounter> counters;
};

// Made on first use and never destroyed: counters are updated by finalisers and threads that may
// still run while the process exits.
Registry& registry() {
    static Registry* made = new Registry();
    return *made;
}

std::u16string left_aligned(const std::u16string& text, size_t width) {
    std::u16string out = text;
    if (out.size() < width) out.append(width - out.size(), u' ');
    return out;
}

// Pads to six characters but cuts nothing: 42 is followed by four spaces, while a longer number
// runs straight into the next label.
std::u16string number_field(int32_t value) { return left_aligned(utf8_string_to_wide(std::to_string(value)), 6); }

}  // namespace

StatCounter::StatCounter(std::u16string n, std::u16string d) : name(std::move(n)), description(std::move(d)) {}

void StatCounter::update(int64_t delta) {
    std::lock_guard<SpinLock> hold(lock_);
    // Unsigned arithmetic makes an overflow wrap, 2147483647 plus 1 giving -2147483648, where
    // signed addition would be undefined.
    cur = static_cast<int32_t>(static_cast<uint32_t>(cur) + static_cast<uint32_t>(delta));
    updates = static_cast<int32_t>(static_cast<uint32_t>(updates) + 1u);
    // Only values after an update count, not the initial 0: a first increment sets both min and
    // max to 1.
    if (cur < min) min = cur;
    if (cur > max) max = cur;
    // The update count can wrap round to 0, hence the test before dividing. After three increments
    // and one decrement this is 2 / 4, so 0.
    average = updates != 0 ? cur / updates : 0;
}

std::u16string StatCounter::report_line() const {
    int32_t seen_cur, seen_min, seen_max, seen_average, seen_updates;
    {
        // One consistent reading; the text is made outside the lock, which is held only briefly.
        std::lock_guard<SpinLock> hold(lock_);
        seen_cur = cur, seen_min = min, seen_max = max, seen_average = average, seen_updates = updates;
    }
    std::u16string line = left_aligned(name, 25) + u':' + left_aligned(description, 50);
    if (seen_updates == 0) return line + u", Unset";
    return line + u", cur:" + number_field(seen_cur) + u"min:" + number_field(seen_min) +
           u"max:" + number_field(seen_max) + u"average:" + number_field(seen_average);
}

void StatCounter::print() const { log_wprintf(LOG_DEBUG1, u"%s", report_line().c_str()); }

StatCounter* stat_counter_lookup(const std::u16string& name, const std::u16string& description,
                                 std::vector<std::u16string>* names) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    if (names) {
        names->clear();
        for (auto& [key, counter] : r.counters) names->push_back(key);
        return nullptr;
    }
    auto it = r.counters.find(name);
    // The counter is built in place because its lock can be neither copied nor moved. Map nodes
    // keep their address when others are added, which keeps the returned pointers valid.
    if (it == r.counters.end())
        it = r.counters.emplace(std::piecewise_construct, std::forward_as_tuple(name),
                                std::forward_as_tuple(name, description)).first;
    return &it->second;
}

void stat_counters_print_all() {
    std::vector<std::u16string> names;
    // The registry lock is released again before the loop, whose lookups take it themselves; it is
    // not recursive.
    stat_counter_lookup(u"", u"", &names);
    for (auto& n : names) stat_counter_lookup(n, u"")->print();
}
