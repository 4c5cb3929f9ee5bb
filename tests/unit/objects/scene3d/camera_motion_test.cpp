// The camera's defaults and movements: moves along the view axes and on the ground plane, turns
// about the eye that keep the distance to the target, and the quaternion rotation they rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/scene3d/camera_object.h"

namespace {

// The tolerance is absolute. Floats near 20, the largest coordinates here, are about 2e-6 apart,
// so 1e-4 leaves room for the rounding of several chained rotations.
constexpr float kTolerance = 1e-4f;
// Both the sine and the cosine of 45 degrees. It therefore serves as the half-angle parts of a
// 90-degree quaternion and as the level share of a step taken at a 45-degree pitch.
const float kHalfRoot2 = std::sqrt(0.5f);

// The checks are non-fatal, so one failure still reports the other components. A failure is
// located inside this helper, so what has to identify the table row or value.
void expect_vec(const vec3& got, const vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
    EXPECT_NEAR(got.z, want.z, kTolerance) << what;
}

// The record is value-initialised before the constructor function runs, so a field which that
// function leaves alone does not hold an indeterminate value.
camera new_camera() {
    camera c{};
    C1__v__PZ6camera(&c);
    return c;
}

TEST(CameraObject, ConstructorDefaults) {
    camera c = new_camera();
    // Eye and target start 20 apart along z. The turn tests rely on that distance: a 90-degree yaw
    // has to put the target at (20, 0, 20).
    expect_vec(c.base.eye, {0, 0, 20}, "eye");
    expect_vec(c.base.look_at, {0, 0, 0}, "look_at");
    EXPECT_EQ(c.base.orientation.w, 1.0f) << "identity, unlike the plain visobj_camera's zero";
    EXPECT_EQ(c.base.orientation.x, 0.0f);
    EXPECT_EQ(c.lod, 40.0f);
    expect_vec(c.pov_offset, {0, 1, -3}, "pov_offset");
    // Compared as an integer because the same bits read as a float are a NaN, which is unequal
    // even to itself.
    EXPECT_EQ(c.fog_color, 0xFFFFFFFFu) << "the bits of white";
    EXPECT_EQ(c.fog_start, 50.0f);
    EXPECT_EQ(c.fog_end, 100.0f);
    EXPECT_FLOAT_EQ(c.fog_density, 0.01f);
    EXPECT_FALSE(c.fog_enabled);
    EXPECT_TRUE(c.linear_fog);
    EXPECT_FALSE(c.pixel_fog);
    EXPECT_FALSE(c.range_fog);
    EXPECT_NE(c.base.base.base.RENDER_CALLBACK, nullptr) << "the 3D sound listener step";
    EXPECT_EQ(c.base.base.base.mesh_component_count, 0);
}

TEST(CameraObject, QuaternionRotationMatchesKnownTurns) {
    struct Case {
        quat q;
        vec3 v, want;
        const char* what;
    };
    // Quaternions are listed x, y, z, w and hold the half angle: 90 degrees gives sin 45 and cos
    // 45, both kHalfRoot2, while 180 degrees gives sin 90 = 1 and cos 90 = 0, hence {0, 0, 1, 0}.
    const std::vector<Case> cases = {
        {{0, 0, 0, 1}, {1, 2, 3}, {1, 2, 3}, "identity"},
        {{0, kHalfRoot2, 0, kHalfRoot2}, {1, 0, 0}, {0, 0, -1}, "90 degrees about y takes x to -z"},
        {{kHalfRoot2, 0, 0, kHalfRoot2}, {0, 1, 0}, {0, 0, 1}, "90 degrees about x takes y to z"},
        {{0, 0, 1, 0}, {1, 1, 5}, {-1, -1, 5}, "180 degrees about z"},
    };
    for (const Case& c : cases) expect_vec(quat_rotate_vector(c.q, c.v), c.want, c.what);
}

// Each move of a camera that looks down -z from (0, 0, 20) shifts eye and target alike.
TEST(CameraObject, MovesAlongTheViewAxes) {
    struct Case {
        void (*move)(camera*, float);
        vec3 shift;
        const char* what;
    };
    // With the identity orientation the view axes are the world axes, so the horizontal moves give
    // the same shifts as the plain ones. The test with a pitched camera is what tells them apart.
    const std::vector<Case> cases = {
        {forward__v__PZ6cameraf, {0, 0, -10}, "forward"},
        {back__v__PZ6cameraf, {0, 0, 10}, "back"},
        {strafe_left__v__PZ6cameraf, {-10, 0, 0}, "strafe_left"},
        {strafe_right__v__PZ6cameraf, {10, 0, 0}, "strafe_right"},
        {strafe_up__v__PZ6cameraf, {0, 10, 0}, "strafe_up"},
        {strafe_down__v__PZ6cameraf, {0, -10, 0}, "strafe_down"},
        {horizontal_forward__v__PZ6cameraf, {0, 0, -10}, "horizontal_forward"},
        {horizontal_back__v__PZ6cameraf, {0, 0, 10}, "horizontal_back"},
        {horizontal_strafe_left__v__PZ6cameraf, {-10, 0, 0}, "horizontal_strafe_left"},
        {horizontal_strafe_right__v__PZ6cameraf, {10, 0, 0}, "horizontal_strafe_right"},
    };
    for (const Case& c : cases) {
        // A new camera for each row keeps the shifts from adding up.
        camera cam = new_camera();
        c.move(&cam, 10);
        // The target starts at the origin, so its expected place is the shift itself, while the
        // eye adds its starting z of 20. Forward by 10 gives an eye at z 10 and a target at z -10.
        expect_vec(cam.base.eye, {c.shift.x, c.shift.y, 20 + c.shift.z}, c.what);
        expect_vec(cam.base.look_at, c.shift, c.what);
        EXPECT_EQ(cam.base.orientation.w, 1.0f) << c.what << " does not turn";
    }
}

TEST(CameraObject, HorizontalMovesAfterPitchingKeepTheHeight) {
    camera cam = new_camera();
    // The target swings from the origin to about (0, -14.14, 5.86), still 20 from the eye.
    pitch__v__PZ6cameraf(&cam, 45);
    const vec3 look_before = cam.base.look_at;
    EXPECT_LT(look_before.y, -1) << "a positive pitch looks down";
    horizontal_forward__v__PZ6cameraf(&cam, 10);
    // Exact on purpose: a horizontal move has to leave the height as it was, whereas x and z
    // depend on a rotated axis and get the tolerance.
    EXPECT_EQ(cam.base.eye.y, 0.0f);
    EXPECT_NEAR(cam.base.eye.x, 0, kTolerance);
    // The step is not stretched back to its full length after its vertical part is dropped: 10 at
    // 45 degrees covers 7.07 of ground, so the eye ends at z 12.93.
    EXPECT_NEAR(cam.base.eye.z, 20 - 10 * kHalfRoot2, kTolerance) << "only the ground part of the move";
    EXPECT_EQ(cam.base.look_at.y, look_before.y);
    EXPECT_NEAR(cam.base.look_at.z, look_before.z - 10 * kHalfRoot2, kTolerance);
    // The plain forward follows the pitch down.
    forward__v__PZ6cameraf(&cam, 10);
    // The eye was still at height 0 before this step, so the whole drop of 7.07 comes from the
    // plain forward.
    EXPECT_NEAR(cam.base.eye.y, -10 * kHalfRoot2, kTolerance);
    // Turned right as well, the horizontal strafe runs along the turned x axis, still level.
    camera turned = new_camera();
    yaw__v__PZ6cameraf(&turned, 90);
    pitch__v__PZ6cameraf(&turned, 30);
    horizontal_strafe_right__v__PZ6cameraf(&turned, 4);
    EXPECT_EQ(turned.base.eye.y, 0.0f);
    // The sum of the absolute offsets shows that the eye left its place by more than 1 for a step
    // of 4, without fixing the direction.
    EXPECT_GT(std::fabs(turned.base.eye.z - 20) + std::fabs(turned.base.eye.x), 1) << "it moved on the ground";
}

TEST(CameraObject, TurnsAboutTheEyeKeepingTheDistance) {
    struct Case {
        void (*turn)(camera*, float);
        float degrees;
        vec3 look_at, up;
        const char* what;
    };
    // Each look_at is a position, the eye plus the turned view vector. Yaw by 90 turns (0, 0, -20)
    // into (20, 0, 0), and adding the eye (0, 0, 20) gives (20, 0, 20). Roll turns about the view
    // vector itself, so only up changes.
    const std::vector<Case> cases = {
        {yaw__v__PZ6cameraf, 90, {20, 0, 20}, {0, 1, 0}, "yaw right"},
        {yaw__v__PZ6cameraf, -90, {-20, 0, 20}, {0, 1, 0}, "yaw left"},
        {pitch__v__PZ6cameraf, 90, {0, -20, 20}, {0, 0, -1}, "pitch down"},
        {roll__v__PZ6cameraf, 90, {0, 0, 0}, {1, 0, 0}, "roll keeps the target"},
    };
    for (const Case& c : cases) {
        camera cam = new_camera();
        c.turn(&cam, c.degrees);
        expect_vec(cam.base.eye, {0, 0, 20}, c.what);
        expect_vec(cam.base.look_at, c.look_at, c.what);
        expect_vec(cam.base.up, c.up, c.what);
    }
}

TEST(CameraObject, OppositeTurnsRestoreTheView) {
    camera cam = new_camera();
    // A distance other than the default 20 shows that the turns measure it from the current
    // target: the first yaw passes through (15, 0, 20).
    cam.base.look_at = {0, 0, 5};  // a target at distance 15
    yaw__v__PZ6cameraf(&cam, 90);
    yaw__v__PZ6cameraf(&cam, -90);
    expect_vec(cam.base.look_at, {0, 0, 5}, "look_at");
    expect_vec(cam.base.up, {0, 1, 0}, "up");
    // A chain of turns undone in reverse order comes back as well.
    yaw__v__PZ6cameraf(&cam, 90);
    pitch__v__PZ6cameraf(&cam, 20);
    roll__v__PZ6cameraf(&cam, 35);
    expect_vec(cam.base.eye, {0, 0, 20}, "the eye never moves");
    // The last turn is undone first. Rotations about different axes do not commute, so undoing
    // them in the order they were made would not bring the view back.
    roll__v__PZ6cameraf(&cam, -35);
    pitch__v__PZ6cameraf(&cam, -20);
    yaw__v__PZ6cameraf(&cam, -90);
    expect_vec(cam.base.look_at, {0, 0, 5}, "look_at after yaw, pitch and roll");
    expect_vec(cam.base.up, {0, 1, 0}, "up after yaw, pitch and roll");
}

TEST(CameraObject, ADegenerateAxisOrNullCameraChangesNothing) {
    camera cam = new_camera();
    cam.base.look_at = {3, 4, 5};
    camera_turn(&cam, vec3{0, 0, 0}, 90);
    // Nothing turns; the target is put straight ahead at its old distance.
    EXPECT_EQ(cam.base.orientation.w, 1.0f);
    // The target lies (3, 4, -15) from the eye, a distance of sqrt(250) or about 15.81, so it
    // lands at z 4.19. A target set by hand off the view axis is thus moved even by a turn that
    // does not rotate.
    expect_vec(cam.base.look_at, {0, 0, 20 - std::sqrt(9.0f + 16 + 225)}, "ahead at the old distance");
    expect_vec(cam.base.up, {0, 1, 0}, "up");
    // These calls have no assertion of their own; returning without a crash is the expected
    // result.
    forward__v__PZ6cameraf(nullptr, 1);
    yaw__v__PZ6cameraf(nullptr, 1);
    C1__v__PZ6camera(nullptr);
    D1__v__PZ6camera(nullptr);
}

}  // namespace
