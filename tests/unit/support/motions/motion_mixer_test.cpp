// The animation mixer's blend: mixed length and input times, weighted matrices by bone name, skipped
// inputs, weights without a length, and the reuse of its records frame after frame.
#include "support/motions/motion_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/values/string_utils.h"

namespace {

// A kind 5 motion whose bones, named as given, sit at x = offset + frame (one key per frame up to
// the length) under a root.
std::unique_ptr<Motion> walking(float offset, int32_t length, std::vector<std::u16string> names) {
    auto motion = std::make_unique<Motion>();
    motion->kind = Motion::kKindOffsets;
    std::u16string parent;
    for (const std::u16string& name : names) {
        bone* b = motion->add_bone(name, parent);
        b->rotation = {0, 0, 0, 1};
        std::vector<vec3_track> keys;
        for (int32_t f = 0; f <= length; ++f) keys.push_back({f, {parent.empty() ? offset + f : 0, 0, 0}});
        EXPECT_TRUE(motion->set_tracks(b, keys, {}, nullptr));
        if (parent.empty()) parent = name;
    }
    motion->length = static_cast<float>(length);
    motion->link_bones();
    motion->compute_base_matrices();
    return motion;
}

std::vector<std::string> names(const Motion& m) {
    std::vector<std::string> out;
    for (const bone* b : m.bones) out.push_back(string_to_utf8(b->name));
    return out;
}

}  // namespace

TEST(MotionMixer, OneFullInputIsCopied) {
    auto input = walking(0, 10, {u"hips", u"leg", u"foot"});
    MotionMixer mixer;
    MixerInput inputs[] = {{input.get(), 1.0f}};
    mixer.blend(inputs, 1, 4, 1);
    Motion& mixed = mixer.motion();
    EXPECT_EQ(mixed.kind, Motion::kKindMixed);
    EXPECT_EQ(mixed.length, 10);
    EXPECT_EQ(input->time, 4);
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"hips", "leg", "foot"}));
    EXPECT_EQ(mixed.root, mixed.bones[0]);
    for (size_t i = 0; i < 3; ++i)
        for (int k = 0; k < 16; ++k) EXPECT_EQ(mixed.bones[i]->matrix.m[k], input->bones[i]->matrix.m[k]) << i << " " << k;
    EXPECT_EQ(mixed.bones[0]->matrix.m[12], 4);
}

TEST(MotionMixer, InputsPlayTheSameFractionOfTheirLengths) {
    auto short_one = walking(0, 2, {u"hips"});
    auto long_one = walking(0, 4, {u"hips"});
    MotionMixer mixer;
    MixerInput inputs[] = {{short_one.get(), 0.5f}, {long_one.get(), 0.5f}};
    mixer.blend(inputs, 2, 1.5f, 1);
    EXPECT_FLOAT_EQ(mixer.motion().length, 3);
    EXPECT_FLOAT_EQ(short_one->time, 1);
    EXPECT_FLOAT_EQ(long_one->time, 2);
}

TEST(MotionMixer, WeightsOneToThreeGiveTheWeightedPose) {
    // Input a at x = frame, b at x = 100 + frame; both at frame 2: 0.25 × 2 + 0.75 × 102 = 77.
    auto a = walking(0, 4, {u"hips", u"arm"});
    auto b = walking(100, 4, {u"hips", u"tail"});
    MotionMixer mixer;
    MixerInput inputs[] = {{a.get(), 0.25f}, {nullptr, 5.0f}, {b.get(), 0.75f}};
    mixer.blend(inputs, 3, 2, 0);
    Motion& mixed = mixer.motion();
    // The empty input counts in neither the length nor the blend.
    EXPECT_FLOAT_EQ(mixed.length, 4);
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"hips", "arm", "tail"}));
    const mat4& hips = mixed.bones[0]->matrix;
    EXPECT_FLOAT_EQ(hips.m[12], 77);
    EXPECT_FLOAT_EQ(hips.m[0], 1);   // both rotations are the identity: 0.25 + 0.75
    EXPECT_FLOAT_EQ(hips.m[15], 1);
    EXPECT_EQ(hips.identity, 0);
    // A bone of one input only gets that input's weighted matrix.
    EXPECT_FLOAT_EQ(mixed.bones[1]->matrix.m[12], 0.25f * 2);
    EXPECT_FLOAT_EQ(mixed.bones[2]->matrix.m[15], 0.75f);
}

TEST(MotionMixer, WeightsWithoutALengthPoseTheInputsAtTheStart) {
    auto a = walking(0, 4, {u"hips"});
    auto b = walking(0, 4, {u"hips"});
    struct Case {
        float amount_a, amount_b;
    } cases[] = {{0, 0}, {1, -1}};
    for (const Case& c : cases) {
        MotionMixer mixer;
        MixerInput inputs[] = {{a.get(), c.amount_a}, {b.get(), c.amount_b}};
        mixer.blend(inputs, 2, 3, 1);
        EXPECT_EQ(mixer.motion().length, 0);
        EXPECT_EQ(a->time, 0) << c.amount_a;
        EXPECT_EQ(b->time, 0) << c.amount_b;
        for (int k = 0; k < 16; ++k) EXPECT_FALSE(std::isnan(mixer.motion().bones[0]->matrix.m[k])) << k;
    }
    // No inputs at all: an empty mixed motion.
    MotionMixer mixer;
    mixer.blend(nullptr, 0, 1, 1);
    EXPECT_TRUE(mixer.motion().bones.empty());
    EXPECT_EQ(mixer.motion().root, nullptr);
}

TEST(MotionMixer, BlendingFrameAfterFrameReusesItsRecords) {
    auto a = walking(0, 30, {u"hips", u"arm"});
    auto b = walking(5, 30, {u"hips", u"tail"});
    MotionMixer mixer;
    MixerInput both[] = {{a.get(), 0.5f}, {b.get(), 0.5f}};
    MixerInput first_only[] = {{a.get(), 1.0f}};
    mixer.blend(both, 2, 0, 1);
    std::vector<bone*> records = mixer.motion().bones;
    std::vector<string*> texts;
    for (bone* r : records) texts.push_back(r->name);
    size_t owned = mixer.motion().owned_blocks();
    EXPECT_EQ(mixer.bone_records(), 3u);

    for (int frame = 1; frame < 200; ++frame) {
        mixer.blend(frame % 3 ? both : first_only, frame % 3 ? 2 : 1, float(frame % 30), 1);
        ASSERT_EQ(mixer.motion().owned_blocks(), owned) << frame;
        ASSERT_EQ(mixer.motion().bones[0], records[0]) << frame;
        ASSERT_EQ(mixer.motion().bones[0]->name, texts[0]) << frame;
    }
    // The records keep their names when a blend leaves some out.
    mixer.blend(both, 2, 0, 1);
    EXPECT_EQ(mixer.motion().bones, records);
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]->name, texts[i]);
    EXPECT_EQ(mixer.bone_records(), 3u);
}

TEST(MotionMixer, ItsOwnMotionAsAnInputIsSkipped) {
    auto a = walking(0, 4, {u"hips"});
    MotionMixer mixer;
    MixerInput inputs[] = {{a.get(), 1.0f}, {&mixer.motion(), 1.0f}};
    mixer.blend(inputs, 2, 1, 1);
    mixer.blend(inputs, 2, 2, 1);
    EXPECT_EQ(mixer.motion().bones.size(), 1u);
    EXPECT_EQ(mixer.motion().length, 4);
}
