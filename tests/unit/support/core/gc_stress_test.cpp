// The collector's stress mode: every Nth allocation runs a full collection first.
#include "support/core/gc_stress.h"

#include <gc/gc.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/core/gc.h"
#include "support/core/runtime_switches.h"
#include "support/core/type_queries.h"
#include "support/values/string_utils.h"
#include "support/values/var_utils.h"

namespace {

// Puts the mode back as the run had it (the whole suite may run under QUOREL_GC_STRESS).
class GcStress : public ::testing::Test {
protected:
    void SetUp() override {
        saved_switch_ = runtime_switches().stress_gc;
        runtime_switches().stress_gc = 0;
        saved_period_ = gc_stress_period();
    }
    void TearDown() override {
        runtime_switches().stress_gc = saved_switch_;
        gc_set_stress_period(saved_period_);
    }

    // Collections the collector ran during count calls of allocate.
    static GC_word collections_during(int count, const std::function<void()>& allocate) {
        GC_word before = GC_get_gc_no();
        for (int i = 0; i < count; ++i) allocate();
        return GC_get_gc_no() - before;
    }

private:
    uint8_t saved_switch_ = 0;
    uint32_t saved_period_ = 0;
};

// A block taken from the pool after one was given back: the pools' recycled path.
void recycled_string() { string_release(string_alloc()); }
void recycled_variant() { var_release(var_alloc(TYPE_INT32)); }
void fresh_block() { gc_alloc(16, __FILE__, __LINE__); }

TEST_F(GcStress, EveryNthAllocationCollectsWhetherFreshOrRecycled) {
    // The collector may also collect on its own now and then (its heap is not expanded while a
    // collection can free something): one more than the stress mode's count is allowed.
    const struct {
        const char* kind;
        void (*allocate)();
    } kinds[] = {{"fresh block", fresh_block}, {"recycled string", recycled_string}, {"recycled variant", recycled_variant}};
    for (const auto& kind : kinds) {
        kind.allocate();  // a first round fills the pool
        for (uint32_t period : {1u, 4u}) {
            gc_set_stress_period(period);
            GC_word ran = collections_during(24, kind.allocate);
            EXPECT_GE(ran, 24 / period) << kind.kind << ", period " << period;
            EXPECT_LE(ran, 24 / period + 1) << kind.kind << ", period " << period;
        }
        gc_set_stress_period(0);
        EXPECT_LE(collections_during(24, kind.allocate), 1u) << kind.kind << ", off";
    }
}

TEST_F(GcStress, TheStressSwitchMeansEveryAllocation) {
    gc_set_stress_period(0);
    runtime_switches().stress_gc = 1;
    EXPECT_EQ(gc_stress_period(), 1u);
    EXPECT_GE(collections_during(8, fresh_block), 8u);
}

}  // namespace
