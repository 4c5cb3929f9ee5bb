// Motions: bone linking and its warnings, rest matrices and poses of each kind, and the blend of two
// motions.
#include "support/motions/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "support/geometry/quat.h"
#include "support/values/string_utils.h"

namespace {

constexpr float kPi = 3.14159265358979f;

quat about_z(float radians) {
    quat q;
    quat_from_euler(&q, 0, 0, radians);
    return q;
}

std::string name_of(const bone* b) { return b ? string_to_utf8(b->name) : "(none)"; }

// The names along a sibling chain.
std::string chain(const bone* b) {
    std::string out;
    for (; b; b = b->sibling) out += (out.empty() ? "" : " ") + name_of(b);
    return out;
}

// The translation row of a matrix.
vec3 translation(const mat4& m) { return vec3{m.m[12], m.m[13], m.m[14]}; }

void expect_near(const vec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

// A kind 5 motion of a root at (1, 0, 0) and a child two units up it, each with one position key and
// one rotation key per frame as given.
struct TwoBones {
    Motion motion;
    bone* root;
    bone* child;

    TwoBones() {
        motion.kind = Motion::kKindOffsets;
        root = motion.add_bone(u"root", u"");
        child = motion.add_bone(u"child", u"root");
        root->position = {1, 0, 0};
        root->rotation = {0, 0, 0, 1};
        child->position = {0, 2, 0};
        child->rotation = {0, 0, 0, 1};
    }
    void keys(bone* b, std::vector<vec3_track> positions, std::vector<quat_track> rotations) {
        ASSERT_TRUE(motion.set_tracks(b, positions, rotations, nullptr));
        for (auto& k : positions) motion.length = std::max(motion.length, float(k.frame));
    }
};

}  // namespace

TEST(MotionLinking, RootsAndChildrenChainInReverseOrderWithoutMessages) {
    Motion motion;
    for (auto [name, parent] : {std::pair{u"a", u""}, {u"b", u"a"}, {u"c", u"a"}, {u"d", u""}, {u"e", u""}})
        motion.add_bone(name, parent);
    LogCapture log;
    motion.link_bones();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(chain(motion.root), "a e d");
    EXPECT_EQ(chain(motion.root->children), "c b");
    EXPECT_EQ(motion.root->children->parent, motion.root);
    EXPECT_EQ(motion.bone_map.size(), 5u);
    EXPECT_EQ(motion.find_bone(u"c"), motion.bones[2]);
}

TEST(MotionLinking, UnknownParentIsReportedAndTheBoneLeftOut) {
    Motion motion;
    motion.add_bone(u"hips", u"");
    motion.add_bone(u"arm", u"shoulder");
    LogCapture log;
    motion.link_bones();
    EXPECT_TRUE(log.contains("Bone 'shoulder' not found in motion."));
    EXPECT_TRUE(log.contains("Bone 'arm' not included in motion."));
    EXPECT_EQ(chain(motion.root), "hips");
    EXPECT_EQ(motion.root->children, nullptr);
}

TEST(MotionLinking, FirstOfTwoEqualNamesOwnsTheChildrenAndParentCyclesStayUnreached) {
    Motion motion;
    bone* first = motion.add_bone(u"x", u"");
    motion.add_bone(u"x", u"");
    bone* child = motion.add_bone(u"y", u"x");
    bone* loop_a = motion.add_bone(u"p", u"q");
    motion.add_bone(u"q", u"p");
    motion.add_bone(u"self", u"self");
    motion.link_bones();
    EXPECT_EQ(motion.find_bone(u"x"), first);
    EXPECT_EQ(child->parent, first);
    // Posing walks from the roots only, so the bones that name each other are never visited.
    motion.kind = Motion::kKindOffsets;
    loop_a->matrix.m[0] = 42;
    motion.pose_at_time(0, false);
    EXPECT_EQ(loop_a->matrix.m[0], 42);
    EXPECT_EQ(first->matrix.m[15], 1);
}

TEST(MotionLinking, FindBoneBeforeLinkingComparesExactly) {
    Motion motion;
    motion.add_bone(u"spine", u"");
    EXPECT_NE(motion.find_bone(u"spine"), nullptr);
    EXPECT_EQ(motion.find_bone(u"Spine"), nullptr);
    EXPECT_EQ(motion.find_bone(u"arm"), nullptr);
}

TEST(MotionPose, OffsetKindAddsTracksToTheRestPoseDownTheHierarchy) {
    TwoBones m;
    // The root turns a quarter about z at frame 1; the child moves one unit along x at frame 1.
    m.keys(m.root, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}, {{0, {0, 0, 0, 1}}, {1, about_z(kPi / 2)}});
    m.keys(m.child, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {});
    m.motion.link_bones();
    m.motion.compute_base_matrices();
    expect_near(translation(m.root->base_matrix), 1, 0, 0, "root at rest");
    expect_near(translation(m.child->base_matrix), 1, 2, 0, "child at rest");

    m.motion.pose_at_time(1, false);
    EXPECT_EQ(m.motion.time, 1);
    expect_near(translation(m.root->matrix), 1, 0, 0, "root posed");
    // The child's local origin (1, 2, 0) turned a quarter about z is (-2, 1, 0), then moved by the root.
    expect_near(translation(m.child->matrix), -1, 1, 0, "child posed");
    // Rest matrices stay as they were.
    expect_near(translation(m.child->base_matrix), 1, 2, 0, "child rest after posing");
}

TEST(MotionPose, SkeletonKindsCombineTracksAndRestAsTheirLayoutSays) {
    struct Case {
        int32_t kind;
        vec3 child_at_rest, child_posed;
    } cases[] = {
        // Kind 2: the track moves on top of the rest matrix: (0, 2, 0) + (1, 0, 0) under the root at (1, 0, 0)
        // and the root's own track (0, 0, 5).
        {Motion::kKindSkeletonLayout0, {1, 2, 0}, {2, 2, 5}},
        // Kind 3: the tracks alone; the rest is the pose at frame 0.
        {Motion::kKindSkeletonLayout1, {0, 0, 0}, {1, 0, 5}},
    };
    for (const Case& c : cases) {
        TwoBones m;
        m.motion.kind = c.kind;
        m.keys(m.root, {{0, {0, 0, 0}}, {1, {0, 0, 5}}}, {});
        m.keys(m.child, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {});
        m.motion.link_bones();
        m.motion.compute_base_matrices();
        vec3 rest = translation(m.child->base_matrix);
        expect_near(rest, c.child_at_rest.x, c.child_at_rest.y, c.child_at_rest.z, "rest");
        m.motion.pose_at_time(1, false);
        vec3 posed = translation(m.child->matrix);
        expect_near(posed, c.child_posed.x, c.child_posed.y, c.child_posed.z, "posed");
    }
}

TEST(MotionPose, KindsWithoutPosesLeaveEveryMatrix) {
    for (int32_t kind : {Motion::kKindUnknown, Motion::kKindNoBones, Motion::kKindMixed}) {
        TwoBones m;
        m.motion.kind = kind;
        m.keys(m.root, {{0, {3, 3, 3}}}, {});
        m.motion.link_bones();
        m.root->matrix.m[12] = 7;
        m.root->base_matrix.m[12] = 8;
        m.motion.compute_base_matrices();
        m.motion.pose_at_time(2, true);
        EXPECT_EQ(m.motion.time, 2) << kind;
        EXPECT_EQ(m.root->matrix.m[12], 7) << kind;
        EXPECT_EQ(m.root->base_matrix.m[12], 8) << kind;
    }
}

TEST(MotionBlend, WeightsOneToThreeMoveThreeQuartersOfTheWay) {
    TwoBones mine;
    TwoBones other;
    other.keys(other.root, {{0, {4, 0, 0}}}, {{0, about_z(kPi / 2)}});
    Motion lone_other;  // a motion without the child
    lone_other.kind = Motion::kKindOffsets;
    for (Motion* m : {&mine.motion, &other.motion}) m->link_bones();

    mine.motion.blend_with(other.motion, 1, 3);
    // Position: 1 + (5 - 1) × 3/4 = 4; rotation three quarters of the quarter turn about z.
    expect_near(translation(mine.root->matrix), 4, 0, 0, "blended root");
    quat expected = about_z(3 * kPi / 8);
    mat4 rotation;
    quat_to_mat4(&expected, &rotation);
    for (int k : {0, 1, 4, 5}) EXPECT_NEAR(mine.root->matrix.m[k], rotation.m[k], 1e-5) << k;

    // A bone the other motion lacks keeps this motion's pose; a + b = 0 counts as weight 0.
    mine.motion.blend_with(lone_other, 1, 3);
    expect_near(translation(mine.root->matrix), 1, 0, 0, "root alone");
    expect_near(translation(mine.child->matrix), 1, 2, 0, "child alone");
    mine.motion.blend_with(other.motion, 2, -2);
    expect_near(translation(mine.root->matrix), 1, 0, 0, "cancelling weights");
    EXPECT_FALSE(std::isnan(mine.child->matrix.m[0]));
}

TEST(MotionBlend, OnlyOffsetMotionsBlend) {
    TwoBones mine;
    TwoBones other;
    mine.motion.kind = Motion::kKindSkeletonLayout1;
    for (Motion* m : {&mine.motion, &other.motion}) m->link_bones();
    mine.root->matrix.m[12] = 9;
    mine.motion.blend_with(other.motion, 1, 1);
    EXPECT_EQ(mine.root->matrix.m[12], 9);
}

TEST(MotionOwnership, EveryRecordAndArrayIsCountedOnce) {
    TwoBones m;
    EXPECT_EQ(m.motion.owned_blocks(), 2u);
    m.keys(m.root, {{0, {0, 0, 0}}}, {{0, {0, 0, 0, 1}}});
    EXPECT_EQ(m.motion.owned_blocks(), 4u);
    // No keys give no arrays.
    m.keys(m.child, {}, {});
    EXPECT_EQ(m.motion.owned_blocks(), 4u);
    EXPECT_EQ(m.child->position_track, nullptr);
    EXPECT_NE(m.motion.make_curve_points(2), nullptr);
    EXPECT_EQ(m.motion.make_curve_points(0), nullptr);
    EXPECT_EQ(m.motion.owned_blocks(), 5u);
}
