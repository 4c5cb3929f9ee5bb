// Timer objects on layer time: firing, re-arming, stopping, leaving the tree and pausing.
#include "helpers/layer_fixture.h"
#include "objects/system/timer_object.h"

namespace {

std::vector<object*> g_fired;
extern "C" void timer_fired(object* self) { g_fired.push_back(self); }

class Timers : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_fired.clear();
        frame_at_ms(0);
        // On the base class: one-shot and periodic timers inherit it.
        add_method(layer->type_record(TYPE_TIMER), "on_timer", reinterpret_cast<void*>(&timer_fired), {});
    }

    // A timer of the class (its constructor run), in the tree, with the interval set.
    TIMER* make_timer(void (*constructor)(TIMER*), int32_t type, uint32_t interval) {
        auto* t = reinterpret_cast<TIMER*>(make_object(type, nullptr, sizeof(TIMER)));
        constructor(t);
        t->base.type = type;
        t->interval = interval;
        layer->tree_add(nullptr, &t->base);
        return t;
    }

    // One update pass at the given time: clock, delivery, then the timer step.
    size_t pass_at_ms(double ms) {
        g_fired.clear();
        frame_at_ms(ms);
        layer->dispatch_events();
        layer->run_timers();
        layer->dispatch_events();  // the next pass's delivery, so the test sees this pass's firings
        return g_fired.size();
    }
};

TEST_F(Timers, APeriodicTimerFiresOnceAfterALongFrameAndReArmsFromThatPass) {
    TIMER* t = make_timer(C1__v__PZ14timer_periodic, TYPE_TIMER_PERIODIC, 100);
    EXPECT_EQ(t->TIMER_TYPE, TIMER_PERIODIC);
    start__v__PZ5TIMER(t);
    EXPECT_EQ(t->trigger_time, 100u);
    EXPECT_EQ(pass_at_ms(16), 0u);
    EXPECT_EQ(pass_at_ms(516), 1u) << "500 ms late: fires once, not five times";
    EXPECT_EQ(g_fired[0], &t->base);
    EXPECT_EQ(t->trigger_time, 616u);
    EXPECT_EQ(pass_at_ms(600), 0u);
    EXPECT_EQ(pass_at_ms(616), 1u);
}

TEST_F(Timers, OneShotsStopPlainTimersRepeatAndIntervalZeroFiresEveryPass) {
    TIMER* once = make_timer(C1__v__PZ13timer_oneshot, TYPE_TIMER_ONESHOT, 0);
    TIMER* plain = make_timer(C1__v__PZ5TIMER, TYPE_TIMER, 50);
    TIMER* every = make_timer(C1__v__PZ14timer_periodic, TYPE_TIMER_PERIODIC, 0);
    for (TIMER* t : {once, plain, every}) start__v__PZ5TIMER(t);
    EXPECT_EQ(pass_at_ms(10), 2u) << "the one-shot and the interval-0 timer";
    EXPECT_EQ(once->state, TIMER_STOPPED);
    EXPECT_FALSE(layer->has_timer(once));
    EXPECT_EQ(pass_at_ms(60), 2u) << "plain (now due) and interval 0";
    EXPECT_EQ(pass_at_ms(61), 2u) << "a plain timer stays due";
    stop__v__PZ5TIMER(plain);
    EXPECT_EQ(pass_at_ms(62), 1u);
    EXPECT_EQ(layer->timer_count(), 1u);
}

TEST_F(Timers, StartingTwiceReArmsWithOneEntryAndIntervalChangesPostpone) {
    TIMER* t = make_timer(C1__v__PZ14timer_periodic, TYPE_TIMER_PERIODIC, 100);
    start__v__PZ5TIMER(t);
    frame_at_ms(80);
    start__v__PZ5TIMER(t);
    EXPECT_EQ(layer->timer_count(), 1u);
    EXPECT_EQ(t->trigger_time, 180u);
    t->interval = 300;
    on_set_interval__v__PZ5TIMER(t);
    EXPECT_EQ(t->trigger_time, 380u);
    EXPECT_EQ(pass_at_ms(200), 0u);
    EXPECT_EQ(pass_at_ms(380), 1u);

    stop__v__PZ5TIMER(t);
    t->interval = 10;
    on_set_interval__v__PZ5TIMER(t);
    EXPECT_EQ(t->state, TIMER_STOPPED) << "assigning the interval does not start a stopped timer";
    EXPECT_EQ(pass_at_ms(500), 0u);
}

TEST_F(Timers, ATimerThatLeftTheTreeStopsFiringAndLeavesTheList) {
    object* group = make_object(TYPE_OBJECT, "group");
    layer->tree_add(nullptr, group);
    TIMER* t = make_timer(C1__v__PZ14timer_periodic, TYPE_TIMER_PERIODIC, 10);
    layer->tree_add(group, &t->base);
    start__v__PZ5TIMER(t);
    EXPECT_EQ(pass_at_ms(20), 1u);
    layer->tree_remove(group);
    EXPECT_EQ(pass_at_ms(40), 0u);
    EXPECT_FALSE(layer->has_timer(t));

    TIMER* deleted = make_timer(C1__v__PZ14timer_periodic, TYPE_TIMER_PERIODIC, 10);
    start__v__PZ5TIMER(deleted);
    char* reference = reinterpret_cast<char*>(deleted);
    gcfree__v__PPc(&reference);  // a deleted object leaves the tree
    EXPECT_EQ(pass_at_ms(60), 0u);
    EXPECT_EQ(layer->timer_count(), 0u);
}

TEST_F(Timers, APausedLayerHoldsItsTimersUntilResumed) {
    TIMER* t = make_timer(C1__v__PZ13timer_oneshot, TYPE_TIMER_ONESHOT, 100);
    start__v__PZ5TIMER(t);
    layer->pause();
    EXPECT_EQ(pass_at_ms(4000), 0u);  // layer time stands still while paused
    EXPECT_EQ(layer->ticks_ms(), 0u);
    layer->resume();
    EXPECT_EQ(pass_at_ms(4062.5), 0u);
    EXPECT_EQ(layer->ticks_ms(), 62u);
    EXPECT_EQ(pass_at_ms(4125), 1u);
}

}  // namespace
