// The 2D local transform: its shortcut for an object that is only placed gives the very elements of
// the whole chain (move by -origin, scale and skew, rotate, move by position).
#include "support/geometry/visual_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// The four factors applied one after the other, as the header describes the transform.
mat4 chain(vec2 origin, vec2 scale, vec2 skew, float angle, vec2 position) {
    mat4 scale_and_skew = mat4_scaling(scale.x, scale.y, 1);
    scale_and_skew.m[1] = skew.y;
    scale_and_skew.m[4] = skew.x;
    const mat4 factors[] = {mat4_translation(-origin.x, -origin.y, 0), scale_and_skew,
                            mat4_rotation_z(angle * kDegrees), mat4_translation(position.x, position.y, 0)};
    mat4 m = factors[0];
    for (size_t i = 1; i < std::size(factors); ++i) m = mat4_then(m, factors[i]);
    return m;
}

TEST(VisualLocalMatrix2d, GivesTheChainsElementsBitForBit) {
    struct Case {
        vec2 origin, scale, skew;
        float angle;
        vec2 position;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
            {{0, 0}, {1, 1}, {0, 0}, 0, {0, 0}},          // nothing moves: zeros of -origin kept
            {{-0.0f, 0}, {1, 1}, {0, 0}, 0, {0, 0}},      // a negative zero origin
            {{0, 0}, {1, 1}, {0, 0}, 0, {12.5f, -3}},     // only placed
            {{0, 0}, {1, 1}, {0, 0}, 0, {7, 0}},          // placed on one axis
            {{0, 0}, {1, 1}, {0, 0}, 0, {nan, 4}},        // a broken position stays broken
            {{2, 3}, {1, 1}, {0, 0}, 0, {10, 10}},        // an origin
            {{0, 0}, {2, 0.5f}, {0, 0}, 0, {10, 10}},     // scaled
            {{0, 0}, {1.0000001f, 1}, {0, 0}, 0, {1, 1}}, // scaled within the identity tolerance
            {{0, 0}, {1, 1}, {0.25f, 0}, 0, {1, 1}},      // skewed
            {{0, 0}, {1, 1}, {0, 0}, 30, {5, 6}},         // rotated
            {{0, 0}, {1, 1}, {0, 0}, nan, {5, 6}},        // a broken angle
    };
    for (const Case& c : cases) {
        const mat4 want = chain(c.origin, c.scale, c.skew, c.angle, c.position);
        const mat4 got = visual_local_matrix_2d(c.origin, c.scale, c.skew, c.angle, c.position);
        EXPECT_EQ(std::memcmp(want.m, got.m, sizeof want.m), 0)
                << "origin " << c.origin.x << "," << c.origin.y << " scale " << c.scale.x << "," << c.scale.y
                << " angle " << c.angle << " position " << c.position.x << "," << c.position.y;
    }
}

}  // namespace
