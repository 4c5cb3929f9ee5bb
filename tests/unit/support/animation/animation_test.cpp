#include "support/animation/animation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A straight-line segment from (x0, y0) to (x1, y1) with its control points on the line.
void straight_segment(vec2* p, float x0, float y0, float x1, float y1) {
    for (int k = 0; k < 4; ++k) p[k] = vec2{x0 + (x1 - x0) * k / 3, y0 + (y1 - y0) * k / 3};
}

}  // namespace

TEST(TrackSampling, InterpolatesClampsAndLoops) {
    vec3_track keys[] = {{0, {0, 0, 0}}, {1, {4, 8, -4}}};
    struct Case {
        float t;
        bool looping;
        float x;
    } cases[] = {
        {0.25f, false, 1},   // f runs from 0 to 1 between keys one frame apart
        {-3, false, 0},      // before the first key
        {1, false, 4},       // at the last key
        {7.5f, false, 4},    // beyond it without looping
        {2.5f, true, 2},     // wraps to 0.5 (period: span + 1 frame)
        {1.5f, true, 2},     // the frame after the last key runs back to the first
    };
    for (const Case& c : cases) {
        vec3 v = sample_vec3_track(keys, 2, c.t, c.looping);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.t << (c.looping ? " looping" : "");
        EXPECT_FLOAT_EQ(v.y, 2 * c.x);
    }
    vec3 none = sample_vec3_track(nullptr, 0, 1, true);
    EXPECT_TRUE((none.x == 0 && none.y == 0 && none.z == 0));
    vec3 one = sample_vec3_track(keys + 1, 1, 0.5f, true);
    EXPECT_EQ(one.x, 4);

    // The binary search finds the key below the time among many.
    vec3_track ramp[10];
    for (int k = 0; k < 10; ++k) ramp[k] = vec3_track{k * 2, {static_cast<float>(k), 0, 0}};
    EXPECT_FLOAT_EQ(sample_vec3_track(ramp, 10, 13.25f, false).x, 7.25f);  // key at 12, f = 1.25 (not scaled)
    EXPECT_FLOAT_EQ(sample_vec3_track(ramp, 10, 4.0f, false).x, 2.0f);
}

TEST(TrackSampling, RotationKeysSlerp) {
    float h = std::sqrt(0.5f);
    quat_track keys[] = {{0, {0, 0, 0, 1}}, {1, {0, 0, h, h}}};
    quat half = sample_quat_track(keys, 2, 0.5f, false);
    EXPECT_NEAR(half.z, std::sin(std::acos(-1.0) / 8), 1e-6);
    quat none = sample_quat_track(nullptr, 0, 0, false);
    EXPECT_TRUE((none.x == 0 && none.y == 0 && none.z == 0 && none.w == 1));
}

TEST(BezierCurve, SegmentsAndOutsideValues) {
    vec2 curve[8];
    straight_segment(curve, 10, 1, 20, 3);
    straight_segment(curve + 4, 20, 3, 30, -7);
    EXPECT_EQ(bezier_curve_value(2, curve, 5), 1);     // before the first segment: its first y
    EXPECT_NEAR(bezier_curve_value(2, curve, 15), 2, 1e-5);
    EXPECT_NEAR(bezier_curve_value(2, curve, 25), -2, 1e-5);
    EXPECT_EQ(bezier_curve_value(2, curve, 31), -7);   // past the end: the last y
    EXPECT_EQ(bezier_curve_value(0, curve, 15), 0);

    // An ease curve is flattened before it is read: the value at the middle is the curve's middle.
    vec2 ease[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    EXPECT_NEAR(bezier_curve_value(1, ease, 5), 5, 0.05);
    float quarter = bezier_curve_value(1, ease, 2.5f);
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, 5);

    vec2 upright[4] = {{4, 1}, {4, 2}, {4, 3}, {4, 4}};  // zero width: its start
    EXPECT_FALSE(std::isnan(bezier_curve_value(1, upright, 4)));
}

TEST(BonePose, CurvesWinOverTracks) {
    vec3_track positions[] = {{0, {1, 1, 1}}, {10, {11, 11, 11}}};
    vec2 x[4], y[4], z[4];
    straight_segment(x, 0, 0, 10, 100);
    straight_segment(y, 0, 0, 10, 200);
    straight_segment(z, 0, 0, 10, 300);
    bone b{};
    b.position_track = positions;
    b.position_track_count = 2;
    vec3 from_track = bone_position_at(&b, 0.5f, false);
    EXPECT_FLOAT_EQ(from_track.x, 6);

    b.position_bezier_x = x;
    b.position_bezier_x_count = 1;
    b.position_bezier_y = y;
    b.position_bezier_y_count = 1;
    vec3 partial = bone_position_at(&b, 0.5f, false);  // two curves are not enough
    EXPECT_FLOAT_EQ(partial.x, 6);
    b.position_bezier_z = z;
    b.position_bezier_z_count = 1;
    vec3 from_curves = bone_position_at(&b, 5, false);
    EXPECT_NEAR(from_curves.x, 50, 1e-4);
    EXPECT_NEAR(from_curves.z, 150, 1e-4);

    vec2 qx[4], qy[4], qz[4], qw[4];
    straight_segment(qx, 0, 0, 10, 0);
    straight_segment(qy, 0, 0, 10, 0);
    straight_segment(qz, 0, 2, 10, 2);
    straight_segment(qw, 0, 2, 10, 2);
    b.rotation_bezier_x = qx;
    b.rotation_bezier_y = qy;
    b.rotation_bezier_z = qz;
    b.rotation_bezier_w = qw;
    b.rotation_bezier_x_count = b.rotation_bezier_y_count = b.rotation_bezier_z_count = b.rotation_bezier_w_count = 1;
    quat r = bone_rotation_at(&b, 3, false);
    EXPECT_NEAR(r.z, std::sqrt(0.5), 1e-6);  // normalised
    EXPECT_NEAR(r.w, std::sqrt(0.5), 1e-6);
}
