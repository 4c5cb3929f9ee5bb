// Event objects: the kind table, the counters, and pointer positions mapped into the target's space.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/core/event_kinds.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/object.h"
#include "host/layer/quorel_event.h"
#include "support/core/counters.h"
#include "support/core/stat_counters.h"

namespace {

TEST(EventKinds, TheTableNamesEveryKindAndNothingBeyond) {
    const std::pair<uint32_t, const char*> samples[] = {
        {EV_ACTIVATE, "on_activate"}, {EV_DROP, "on_drop"}, {EV_GET, "on_get"}, {EV_KEY_PRESS, "on_key_press"},
        {EV_MOUSE_CLICK, "on_mouse_click"}, {EV_NETWORK_ERROR, "on_network_error"}, {EV_RECEIVE, "on_receive"},
        {EV_SECURE, "on_secure"}, {EV_SCROLL, "on_scroll"}, {EV_TIMER, "on_timer"},
        {EV_WEB_REQUEST, "on_web_request"},
    };
    for (auto& [kind, name] : samples) EXPECT_STREQ(event_handler_name(kind), name) << kind;
    for (uint32_t k = 0; k < kEventKindCount; ++k) {
        ASSERT_NE(event_handler_name(k), nullptr);
        EXPECT_EQ(std::strncmp(event_handler_name(k), "on_", 3), 0);
    }
    EXPECT_EQ(event_handler_name(kEventKindCount), nullptr);
}

TEST(Events, ConstructionAndDestructionAreCounted) {
    int64_t live = counters::NumLeakedEvents->cur;
    int64_t freed = counters::NumFreedEvents->cur;
    {
        QuorelKeyboardEvent a(EV_KEY_UP, 1, 2);
        QuorelSystemEvent b(EV_TICK, nullptr, "");
        EXPECT_EQ(counters::NumLeakedEvents->cur, live + 2);
    }
    EXPECT_EQ(counters::NumLeakedEvents->cur, live);
    EXPECT_EQ(counters::NumFreedEvents->cur, freed + 2);
}

// A stand-in for the visual objects: objects of type 1 are 2D visual objects whose world matrix
// translates by (100, 50) and whose view matrix scales by 2.
bool fake_mapper(const object* target, PointerSpace space, float* x, float* y, float* w, float* h) {
    if (target->type != 1) return false;
    float scale = space == PointerSpace::VIEW_AND_WORLD ? 2.0f : 1.0f;
    *x = (*x / scale) - 100;
    *y = (*y / scale) - 50;
    if (w) *w /= scale;
    if (h) *h /= scale;
    return true;
}

class EventMapping : public ::testing::Test {
protected:
    void SetUp() override { set_pointer_mapper(fake_mapper); }
    void TearDown() override { wire_runtime(); }  // back to the wired pointer mapping
    object visual{-1, nullptr, 1};
    object plain{-1, nullptr, TYPE_OBJECT};
};

TEST_F(EventMapping, PositionsAreMappedOnlyForVisualTargets) {
    QuorelMouseEvent on_plain(EV_MOUSE_DOWN, &plain, 130, 70, 1, 0);
    EXPECT_EQ(on_plain.x, 130);
    EXPECT_EQ(on_plain.y, 70);
    QuorelMouseEvent untargeted(EV_MOUSE_DOWN, nullptr, 130, 70, 1, 0);
    EXPECT_EQ(untargeted.x, 130);

    QuorelMouseEvent mouse(EV_MOUSE_DOWN, &visual, 260, 140, 1, 0);  // through view and world
    EXPECT_EQ(mouse.x, 30);
    EXPECT_EQ(mouse.y, 20);
    QuorelPenEvent pen(EV_PEN_DOWN, &visual, 130, 70, 0.5f, 0);  // world only
    EXPECT_EQ(pen.x, 30);
    EXPECT_EQ(pen.y, 20);
    QuorelTouchEvent touch(EV_TOUCH_DOWN, &visual, 130, 70, 40, 30, 7);
    EXPECT_EQ(touch.x, 30);
    EXPECT_EQ(touch.width, 40) << "the size is a vector: no translation";
    EXPECT_EQ(touch.id, 7);
    QuorelDropEvent drop(EV_DROP, &visual, 130, 70, "f", "c");
    EXPECT_EQ(drop.x, 130) << "drops are not mapped";
}

TEST_F(EventMapping, LocalCoordinatesTruncateTowardZero) {
    // -0.7 and 0.7 after mapping both become 0.
    auto probe = [](const object*, PointerSpace, float* x, float* y, float*, float*) {
        *x = -0.7f;
        *y = 0.7f;
        return true;
    };
    set_pointer_mapper(probe);
    QuorelPenEvent pen(EV_PEN_MOVE, &visual, 5, 5, 0, 0);
    EXPECT_EQ(pen.x, 0);
    EXPECT_EQ(pen.y, 0);
    auto degenerate = [](const object*, PointerSpace, float* x, float* y, float*, float*) {
        *x = 1.0f / 0.0f;
        *y = std::nanf("");
        return true;
    };
    set_pointer_mapper(degenerate);
    QuorelMouseEvent mouse(EV_MOUSE_MOVE, &visual, 5, 5, 0, 0);
    EXPECT_EQ(mouse.x, INT32_MAX) << "a degenerate matrix saturates";
    EXPECT_EQ(mouse.y, 0);
}

}  // namespace
