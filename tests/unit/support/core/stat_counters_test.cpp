/*
 * Checks named counters: how each update changes the current value, minimum, maximum and average,
 * how they are reported, and how lookup finds or lists them. Looking up a name again gives the
 * same counter with its values kept, so each test uses names of its own.
 */
#include "support/core/stat_counters.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "helpers/log_capture.h"
#include "support/core/text_codecs.h"

namespace {

// Fresh only while the name has not been looked up before; a reused name brings its earlier values
// along.
StatCounter* fresh(const char16_t* name) { return stat_counter_lookup(name, u"test counter"); }

std::string line_of(const StatCounter* c) { return wide_to_utf8_string(c->report_line()); }

}  // namespace

TEST(StatCounters, UpdatesTrackMinMaxAndAverageOfCurrentValue) {
    StatCounter* c = fresh(u"TestIncDec");
    c->increment();
    c->increment();
    c->increment();
    c->decrement();
    EXPECT_EQ(c->cur, 2);
    // The values after the updates are 1, 2, 3 and 2. The initial 0 is not counted, so the minimum
    // is 1.
    EXPECT_EQ(c->min, 1);
    EXPECT_EQ(c->max, 3);
    EXPECT_EQ(c->updates, 4);
    // The average is the current value divided by the number of updates, not the mean of the
    // values passed through, which would be 2 here.
    EXPECT_EQ(c->average, 0);  // 2 / 4

    StatCounter* d = fresh(u"TestSubtract");
    d->add(5);
    d->subtract(12);
    EXPECT_EQ(d->cur, -7);
    EXPECT_EQ(d->min, -7);
    EXPECT_EQ(d->max, 5);
    EXPECT_EQ(d->average, -3);  // -7 / 2 truncates toward zero
}

TEST(StatCounters, UpdatesFromManyThreadsAreNeverLost) {
    StatCounter* c = fresh(u"TestThreads");
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([c] {
            for (int i = 0; i < 100000; ++i) {
                c->increment();
                c->decrement();
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(c->cur, 0);
    EXPECT_EQ(c->updates, 800000);
    // Each thread has at most one increment not yet undone, so four threads can reach 4 at most.
    // Each decrement follows its own thread's increment, so the value cannot drop below 0.
    EXPECT_LE(c->max, 4);
    EXPECT_GE(c->min, 0);
}

TEST(StatCounters, ReportLineLayout) {
    StatCounter* unset = fresh(u"TestUnset");
    // A counter without updates shows a word in place of its four numbers.
    EXPECT_EQ(line_of(unset), "TestUnset                :test counter                                      , Unset");

    StatCounter* c = fresh(u"TestReport");
    c->add(1234567);  // six digits or more run straight into the next label
    // Leaves 2 after two updates: the minimum is 2, the maximum stays at 1234567 and the average
    // is 2 / 2 = 1.
    c->subtract(1234565);
    EXPECT_EQ(line_of(c),
              "TestReport               :test counter                                      , "
              "cur:2     min:2     max:1234567average:1     ");

    LogCapture capture;
    c->print();
    EXPECT_EQ(capture.lines().back(), "DEBUG1\t" + line_of(c));
}

TEST(StatCounters, LookupKeepsTheFirstDescription) {
    StatCounter* a = stat_counter_lookup(u"TestKeep", u"first");
    a->increment();
    StatCounter* b = stat_counter_lookup(u"TestKeep", u"second");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->description, u"first");
    EXPECT_EQ(b->cur, 1);
}

TEST(StatCounters, NamesListInCodeUnitOrderAndLookupWithListCreatesNothing) {
    std::vector<std::u16string> names;
    // Passing a list turns the lookup into a query: it fills in the known names and returns null
    // for an unknown one instead of creating it.
    EXPECT_EQ(stat_counter_lookup(u"NotCreated", u"", &names), nullptr);
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::find(names.begin(), names.end(), u"NotCreated"), names.end());
    // Every counter the library builds at load is there, the Bytes ones before the Num ones.
    const char16_t* built[] = {u"BytesAllocatedObjects", u"BytesFreedObjects", u"BytesLeakedObjects",
                               u"NumAllocatedEvents", u"NumAllocatedObjects", u"NumAllocatedStrings",
                               u"NumAllocatedTweens", u"NumAllocatedVars", u"NumFinalizedObjects",
                               u"NumFinalizedStrings", u"NumFinalizedVars", u"NumFreedEvents",
                               u"NumFreedObjects", u"NumFreedTweens", u"NumFreedVars", u"NumLeakedEvents",
                               u"NumLeakedTweens", u"NumRecycledStrings", u"NumRecycledVars"};
    size_t last = 0;
    for (auto* name : built) {
        auto it = std::find(names.begin(), names.end(), name);
        ASSERT_NE(it, names.end()) << wide_to_utf8_string(name);
        // Positions only have to rise, not be adjacent, since counters made by other tests may be
        // listed in between.
        EXPECT_GE(static_cast<size_t>(it - names.begin()), last);
        last = it - names.begin();
    }
}
