// The quaternion helpers the motion code shares with the quat natives: Euler angles both ways, and slerp
// between the two signs of one rotation.
#include "support/geometry/quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

TEST(QuatEuler, ZeroAnglesAreTheIdentityBothWays) {
    quat q;
    quat_from_euler(&q, 0, 0, 0);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_EQ(q.w, 1);
    vec3 angles = quat_to_euler(&q);
    EXPECT_EQ(angles.x, 0);
    EXPECT_EQ(angles.y, 0);
    EXPECT_EQ(angles.z, 0);
}

TEST(QuatEuler, AnglesComeBackFromTheirQuaternion) {
    // Pitches stay inside ±90°, where the angles of a rotation are unique.
    const float cases[][3] = {
        {0.3f, 0, 0}, {0, 0.7f, 0}, {0, 0, -1.2f}, {0.5f, -0.4f, 2.5f}, {-2.9f, 1.2f, 0.1f}, {3.0f, -1.5f, -3.0f},
    };
    for (const auto& c : cases) {
        quat q;
        quat_from_euler(&q, c[0], c[1], c[2]);
        vec3 back = quat_to_euler(&q);
        EXPECT_NEAR(back.x, c[0], 2e-5) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_NEAR(back.y, c[1], 2e-5);
        EXPECT_NEAR(back.z, c[2], 2e-5);
    }
}

TEST(QuatEuler, RightAnglePitchesStayExact) {
    // Near ±90° the sine of the pitch is within a rounding step of 1; the angle must not lose 1e-4 to it.
    for (float pitch : {kPi / 2, -kPi / 2}) {
        quat q;
        quat_from_euler(&q, 0, pitch, 0);
        vec3 angles = quat_to_euler(&q);
        EXPECT_NEAR(angles.y, pitch, 1e-6) << pitch;
        EXPECT_NEAR(angles.x, 0, 1e-6) << pitch;
        EXPECT_NEAR(angles.z, 0, 1e-6) << pitch;
    }
    // Unnormalised quaternions (slerp answers them) give the angles of their rotation.
    quat twice;
    quat_from_euler(&twice, 0.2f, 0.9f, -0.4f);
    for (float* c : {&twice.x, &twice.y, &twice.z, &twice.w}) *c *= 2;
    vec3 angles = quat_to_euler(&twice);
    EXPECT_NEAR(angles.y, 0.9f, 2e-5);
    EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.z));
}

TEST(QuatSlerp, OppositeSignsOfOneRotationGiveItBack) {
    quat q;
    quat_from_euler(&q, 0.4f, -1.1f, 0.8f);
    quat minus{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        quat r;
        quat_slerp(&r, &q, &minus, t);
        EXPECT_NEAR(r.x, q.x, 1e-6) << t;
        EXPECT_NEAR(r.y, q.y, 1e-6) << t;
        EXPECT_NEAR(r.z, q.z, 1e-6) << t;
        EXPECT_NEAR(r.w, q.w, 1e-6) << t;
    }
}
