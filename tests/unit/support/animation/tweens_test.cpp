/*
 * Drives TweenList and its helpers with hand-picked clock values passed to run, so no test waits
 * on real time. A tween made here is handed to add, begins in a run at or after its start time,
 * writes its variable on later runs and is dropped once a run passes its end. The first tests
 * follow that path, the middle ones check the curve and write-back functions directly, and the
 * last two cover which variables are accepted and what becomes of dropped tweens.
 */
#include <thread>
#include "support/animation/tweens.h"

#include <gtest/gtest.h>

#include "support/core/counters.h"
#include "helpers/log_capture.h"
#include "support/core/gc.h"
#include "support/core/stat_counters.h"
#include "support/core/type_queries.h"

namespace {

// Tween variables must outlive the call that starts them: keep them in a collected block.
template <class T>
T* heap_var(T value) {
    // A plain local would not do as a tween variable: add refuses addresses on the calling
    // thread's stack.
    T* p = static_cast<T*>(gc_alloc(sizeof(T), __FILE__, __LINE__));
    *p = value;
    return p;
}

Tween* make(int32_t kind, int32_t type, void* var, double target, uint32_t start, uint32_t duration) {
    return tween_create(kind, type, var, target, start, duration);
}

}  // namespace

TEST(Tweens, LinearRealTweenReachesItsTargetExactlyAndIsRemoved) {
    TweenList list;
    float* v = heap_var(0.0f);
    list.add(make(TWEEN_LINEAR, TYPE_REAL32, v, 10, 100, 1000));
    list.run(50);
    EXPECT_EQ(*v, 0.0f);
    // The clock starts at 100, so 600 is half of the 1000 and gives 0 + 10 * 0.5 = 5.
    list.run(100);  // begins: captures 0
    list.run(600);
    EXPECT_FLOAT_EQ(*v, 5.0f);
    // The end, 100 + 1000, still belongs to the tween. Only a run past it, here 1101, removes it
    // from the list.
    list.run(1100);
    EXPECT_EQ(list.size(), 1u);
    list.run(1101);
    EXPECT_EQ(*v, 10.0f);
    EXPECT_EQ(list.size(), 0u);
}

TEST(Tweens, StartValueIsCapturedWhenTheTweenBegins) {
    TweenList list;
    double* v = heap_var(1.0);
    list.add(make(TWEEN_LINEAR, TYPE_REAL64, v, 3, 1000, 100));
    list.run(500);
    EXPECT_EQ(*v, 1.0);
    *v = 2.0;  // changed after the call, before the start
    // This run captures 2, so halfway at 1050 the value is 2 + (3 - 2) * 0.5 = 2.5. Had add
    // captured the 1, it would be 2.
    list.run(1000);
    list.run(1050);
    EXPECT_DOUBLE_EQ(*v, 2.5);
}

TEST(Tweens, SmallIntegersClampAndAnglesTurnTheShortWay) {
    TweenList list;
    int8_t* small = heap_var<int8_t>(0);
    float* angle = heap_var(350.0f);
    // Only the written value is clamped, not the target: a quarter of 300 is 75, while half is 150
    // and is stored as 127.
    list.add(make(TWEEN_LINEAR, TYPE_INT8, small, 300, 0, 1000));
    // From 350 to 10 the short way is +20 degrees: 355 at a quarter, 360 stored as 0 at half, 365
    // stored as 5 at three quarters.
    list.add(make(TWEEN_LINEAR, TYPE_ANGLE32, angle, 10, 0, 1000));
    list.run(0);
    list.run(250);
    EXPECT_EQ(*small, 75);
    EXPECT_FLOAT_EQ(*angle, 355.0f);
    list.run(500);
    EXPECT_EQ(*small, 127);
    EXPECT_NEAR(*angle, 0.0f, 1e-4);  // through 360/0, not back through 180
    list.run(750);
    EXPECT_FLOAT_EQ(*angle, 5.0f);
}

TEST(Tweens, LaterTweenChainsAndNoLaterOneCancels) {
    TweenList list;
    int32_t* v = heap_var(0);
    list.add(make(TWEEN_LINEAR, TYPE_INT32, v, 100, 0, 1000));
    list.add(make(TWEEN_LINEAR, TYPE_INT32, v, 200, 0, 2000));  // ends later: starts at 1000 from 100
    EXPECT_EQ(list.size(), 2u);
    list.run(0);
    // One run past 1000 both finishes the first tween at 100 and lets the second begin from there;
    // at 1500 the second is halfway from 100 to 200.
    list.run(1001);
    EXPECT_EQ(*v, 100);
    list.run(1500);
    EXPECT_EQ(*v, 150);
    // A tween ending no later than the running one cancels it; the variable keeps its value.
    list.add(make(TWEEN_LINEAR, TYPE_INT32, v, -50, 1500, 500));
    // The new tween ends at 1500 + 500 = 2000, the same time as the running one, and a tie
    // cancels. The one left in the list is the new tween, which has not begun.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(*v, 150);
}

TEST(Tweens, ZeroDurationSetsTheTargetAtOnceAndCancels) {
    TweenList list;
    double* v = heap_var(0.0);
    list.add(make(TWEEN_LINEAR, TYPE_REAL64, v, 10, 0, 1000));
    list.run(0);
    list.run(100);
    // With no duration, add itself writes 42 and keeps nothing in the list. The later run at 500
    // would show 5 if the old tween had survived.
    list.add(make(TWEEN_LINEAR, TYPE_REAL64, v, 42, 100, 0));
    EXPECT_EQ(*v, 42.0);
    EXPECT_EQ(list.size(), 0u);
    list.run(500);
    EXPECT_EQ(*v, 42.0);
}

TEST(Tweens, JumpWritesOnlyAtBeginningAndEnd) {
    TweenList list;
    int32_t* v = heap_var(5);
    list.add(make(TWEEN_NONE, TYPE_INT32, v, 9, 0, 100));
    list.run(0);
    *v = 7;  // nothing is written between the ends
    list.run(50);
    EXPECT_EQ(*v, 7);
    list.run(101);
    EXPECT_EQ(*v, 9);
}

TEST(Tweens, EveryCurveStartsAtStartAndEndsAtEnd) {
    for (int32_t kind = 0; kind <= 16; ++kind) {
        // Declared inside the loop so that each kind has to set the flag itself; a value left by
        // the previous kind cannot pass the check.
        bool write = false;
        EXPECT_NEAR(tween_ease(kind, 0, 2, 12, 1000, &write), 2, 1e-9) << kind;
        EXPECT_TRUE(write);
        EXPECT_NEAR(tween_ease(kind, 1, 2, 12, 1000, &write), 12, 1e-9) << kind;
    }
    bool write = false;
    // Ease-in follows the square of the progress, 0.5 * 0.5 = 1/4 of the way from 2 to 12.
    // Ease-out mirrors it: 1 - 1/4 = 0.75.
    EXPECT_DOUBLE_EQ(tween_ease(TWEEN_EASE_IN, 0.5, 2, 12, 1000, &write), 2 + 10.0 / 4);
    EXPECT_DOUBLE_EQ(tween_ease(TWEEN_EASE_OUT, 0.5, 0, 1, 1000, &write), 0.75);
    // On the second arc of the usual bounce curve: 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.765625.
    EXPECT_DOUBLE_EQ(tween_ease(TWEEN_BOUNCE_OUT, 0.5, 0, 1, 1000, &write), 0.765625);
    EXPECT_LT(tween_ease(TWEEN_BACK_IN, 0.2, 0, 1, 1000, &write), 0);   // overshoots backwards
    EXPECT_GT(tween_ease(TWEEN_BACK_OUT, 0.8, 0, 1, 1000, &write), 1);  // overshoots forwards
    tween_ease(TWEEN_NONE, 0.5, 0, 1, 1000, &write);
    EXPECT_FALSE(write);
}

// The integer cases fit adding 0.5 and then cutting toward zero: 2.5 gives 3, -2.5 gives -2, and
// -2.6 becomes -2.1 and so -2, where a floor would give -3.
TEST(Tweens, WriteBackRoundsHalfUpAndClamps) {
    struct Case {
        int32_t type;
        double value;
        int64_t expected;
    } cases[] = {
        {TYPE_INT32, 2.5, 3}, {TYPE_INT32, -2.5, -2}, {TYPE_INT32, -2.6, -2}, {TYPE_INT8, -200, -128},
        {TYPE_UINT8, 300, 255}, {TYPE_UINT8, -4, 0}, {TYPE_INT16, 40000, 32767}, {TYPE_UINT16, 70000, 65535},
        {TYPE_BOOL, 0.2, 0}, {TYPE_BOOL, 0.6, 1},
    };
    for (auto& c : cases) {
        // Eight zeroed bytes hold any of the types. The casts below read the low bytes, which are
        // the ones at the slot's address on a little-endian machine; TYPE_BOOL takes the last
        // branch.
        int64_t slot = 0;
        tween_write(&slot, c.type, c.value);
        int64_t got = c.type == TYPE_INT32 ? static_cast<int32_t>(slot)
                    : c.type == TYPE_INT8 ? static_cast<int8_t>(slot)
                    : c.type == TYPE_INT16 ? static_cast<int16_t>(slot)
                    : c.type == TYPE_UINT16 ? static_cast<uint16_t>(slot)
                                     : static_cast<uint8_t>(slot);
        EXPECT_EQ(got, c.expected) << c.type << " " << c.value;
    }
    float angle = 0;
    tween_write(&angle, TYPE_ANGLE32, -30);
    EXPECT_FLOAT_EQ(angle, 330);
}

TEST(Tweens, StackVariablesAreRefusedAndFreedObjectsForgotten) {
    int32_t before = counters::NumLeakedTweens->cur;
    {
        TweenList list;
        LogCapture capture;
        int32_t local = 0;
        EXPECT_FALSE(list.add(make(TWEEN_LINEAR, TYPE_INT32, &local, 5, 0, 100)));
        EXPECT_TRUE(capture.contains("tween refused"));

        char* block = static_cast<char*>(gc_alloc(64, __FILE__, __LINE__));
        // Both variables lie inside the 64-byte block, at offsets 8 and 16, so forget_range drops
        // both and leaves the tween on the separate variable to finish.
        list.add(make(TWEEN_LINEAR, TYPE_INT32, block + 8, 5, 0, 100));
        list.add(make(TWEEN_LINEAR, TYPE_REAL64, block + 16, 5, 0, 100));
        double* other = heap_var(0.0);
        list.add(make(TWEEN_LINEAR, TYPE_REAL64, other, 5, 0, 100));
        list.forget_range(block, 64);
        EXPECT_EQ(list.size(), 1u);
        list.run(0);
        list.run(200);
        EXPECT_EQ(*other, 5.0);
    }
    // Compared after the scope has destroyed the list. The test frees no tween itself, not even
    // the refused one, so add has to dispose of what it turns down.
    EXPECT_EQ(counters::NumLeakedTweens->cur, before);
}

// Each thread answers for its own stack: a local of another thread is refused there, and the same
// thread's locals are refused again after the first answer, while heap variables pass.
TEST(Tweens, EachThreadRefusesItsOwnLocals) {
    LogCapture capture;
    TweenList list;
    int32_t main_local = 0;
    EXPECT_FALSE(list.add(make(TWEEN_LINEAR, TYPE_INT32, &main_local, 5, 0, 100)));
    bool refused_there = false;
    bool second_refused_there = false;
    bool heap_taken_there = false;
    double* shared = heap_var(0.0);
    std::thread other([&] {
        // Declared first, so it is destroyed last, after the list this thread uses.
        GcThreadScope collected;
        TweenList own;
        int32_t local = 0;
        refused_there = !own.add(make(TWEEN_LINEAR, TYPE_INT32, &local, 5, 0, 100));
        int64_t second = 0;
        second_refused_there = !own.add(make(TWEEN_LINEAR, TYPE_INT64, &second, 5, 0, 100));
        heap_taken_there = own.add(make(TWEEN_LINEAR, TYPE_REAL64, shared, 5, 0, 100));
    });
    // The join makes the three flags readable here without a lock, and the other thread's list is
    // gone before the shared variable is tweened again below.
    other.join();
    EXPECT_TRUE(refused_there);
    EXPECT_TRUE(second_refused_there);
    EXPECT_TRUE(heap_taken_there);
    // Asked again after the other thread had its answers: what was learned about that stack must
    // not replace what holds for this one.
    int32_t again = 0;
    EXPECT_FALSE(list.add(make(TWEEN_LINEAR, TYPE_INT32, &again, 5, 0, 100)));
    EXPECT_TRUE(list.add(make(TWEEN_LINEAR, TYPE_REAL64, shared, 5, 0, 100)));
}
