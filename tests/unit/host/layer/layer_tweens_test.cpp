// Layer time and tweens through the script natives: ticks, the `in` natives (start and duration),
// colours byte by byte, the declarations, and forgetting the tweens of a deleted object.
#include <set>

#include "builtins/native_groups.h"
#include "host/layer/layer_natives.h"
#include "helpers/layer_fixture.h"

namespace {

class LayerTweens : public LayerFixture {
protected:
    // A collected block holding the variables (tweens refuse stack variables).
    template <class T>
    T* collected_variable() {
        return reinterpret_cast<T*>(make_object(TYPE_OBJECT, nullptr, sizeof(object) + sizeof(T)) + 1);
    }

    void pass_at_ms(double ms) {
        frame_at_ms(ms);
        layer->run_tweens();
    }
};

TEST_F(LayerTweens, TicksFollowTheLayerClock) {
    frame_at_ms(1234.9);
    EXPECT_EQ(ticks__j__v(), 1234u);
    EXPECT_EQ(time__j__PZ6SYSTEM(nullptr), 1234u);
    set_current_layer(nullptr);
    EXPECT_EQ(ticks__j__v(), 0u);
    set_current_layer(layer);
}

TEST_F(LayerTweens, ALinearTweenEndsAtStartPlusDuration) {
    frame_at_ms(0);
    float* v = collected_variable<float>();
    in__v__iPffjj(TWEEN_LINEAR, v, 10.0f, ticks__j__v(), 1000);
    pass_at_ms(0);  // the first pass at or after the start captures the start value
    pass_at_ms(500);
    EXPECT_FLOAT_EQ(*v, 5.0f);
    pass_at_ms(1100);
    EXPECT_EQ(*v, 10.0f);
    EXPECT_EQ(layer->tweens().size(), 0u);

    // Starting later: untouched until the start, then from the value at that moment; the end is
    // start + duration (2000 + 100), not 2 * start + duration.
    *v = 1.0f;
    in__v__iPffjj(TWEEN_LINEAR, v, 3.0f, 2000, 100);
    pass_at_ms(1500);
    EXPECT_EQ(*v, 1.0f);
    *v = 2.0f;
    pass_at_ms(2000);
    pass_at_ms(2050);
    EXPECT_NEAR(*v, 2.5f, 0.02f);
    pass_at_ms(2150);
    EXPECT_EQ(*v, 3.0f);
}

TEST_F(LayerTweens, AColourTweenMovesEachByteOnItsOwn) {
    frame_at_ms(0);
    uint32_t* c = collected_variable<uint32_t>();
    *c = 0x000000FFu;  // opaque black
    in__v__iPZ5colorZ5colorjj(TWEEN_LINEAR, c, 0xFF0000FFu, 0, 100);
    EXPECT_EQ(layer->tweens().size(), 4u);
    pass_at_ms(0);
    pass_at_ms(50);
    EXPECT_EQ(*c & 0x00FFFFFFu, 0x000000FFu) << "green, blue and alpha stay";
    EXPECT_EQ(*c >> 24, 128u);
    pass_at_ms(150);
    EXPECT_EQ(*c, 0xFF0000FFu);
}

TEST_F(LayerTweens, DeletingAnObjectDropsTheTweensOfItsMembers) {
    frame_at_ms(0);
    object* owner = make_object(TYPE_OBJECT, "owner", sizeof(object) + 2 * sizeof(int32_t));
    auto* members = reinterpret_cast<int32_t*>(owner + 1);
    float* elsewhere = collected_variable<float>();
    in__v__iPiijj(TWEEN_LINEAR, members, 100, 0, 100);
    in__v__iPiijj(TWEEN_LINEAR, members + 1, 100, 0, 100);
    in__v__iPffjj(TWEEN_LINEAR, elsewhere, 100.0f, 0, 100);
    layer->tree_add(nullptr, owner);
    char* reference = reinterpret_cast<char*>(owner);
    gcfree__v__PPc(&reference);
    EXPECT_EQ(layer->tweens().size(), 1u);
    pass_at_ms(0);
    EXPECT_FALSE(layer->in_tree(owner));
    pass_at_ms(50);
    EXPECT_EQ(members[0], 0) << "no longer advanced";
    EXPECT_FLOAT_EQ(*elsewhere, 50.0f);
}

TEST_F(LayerTweens, TheDeclaredNativesCarryTheExportedNames) {
    declare_tween_functions(*layer);
    std::set<std::string> mangled;
    for (const char* name : {"in", "ticks"})
        for (int32_t id : layer->functions_named(name)) mangled.insert(layer->type_record(id)->mangled);
    EXPECT_EQ(mangled, (std::set<std::string>{
                           "in__v__iPbbjj", "in__v__iPccjj", "in__v__iPhhjj", "in__v__iPssjj", "in__v__iPttjj",
                           "in__v__iPiijj", "in__v__iPjjjj", "in__v__iPxxjj", "in__v__iPyyjj", "in__v__iPffjj",
                           "in__v__iPddjj", "in__v__iPZ7angle32Z7angle32jj", "in__v__iPZ5colorZ5colorjj", "ticks__j__v"}));
}

}  // namespace
