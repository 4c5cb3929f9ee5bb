#include "host/layer/layer_projection.h"

#include <gtest/gtest.h>

namespace {

// Column-major matrix times (x, y, z, 1); returns the point after the perspective divide.
vec3 project(const mat4& m, float x, float y, float z) {
    float out[4];
    for (int row = 0; row < 4; ++row) out[row] = m.m[row] * x + m.m[4 + row] * y + m.m[8 + row] * z + m.m[12 + row];
    return vec3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

}  // namespace

// A 2D layer of 800 by 600 pixels with y growing downwards: its corners land on the clip-space
// corners, and depth runs from 0 at the near plane to 1 at the far plane.
TEST(LayerProjection, OrthographicMapsTheViewVolumeOntoClipSpace) {
    mat4 m;
    m.identity = 1;
    projection_orthographic(&m, 0, 800, 600, 0, 0, 100);
    EXPECT_EQ(m.identity, 0);
    struct Case {
        float x, y, z;
        float cx, cy, cz;
    } cases[] = {
        {0, 0, 0, -1, 1, 0}, {800, 600, 0, 1, -1, 0}, {400, 300, -100, 0, 0, 1}, {800, 0, -50, 1, 1, 0.5f},
    };
    for (auto& c : cases) {
        vec3 p = project(m, c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.cx, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.cy, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(p.z, c.cz, 1e-6) << c.z;
    }
}

TEST(LayerProjection, FrustumIsTheClassicPerspective) {
    mat4 m;
    projection_frustum(&m, -1, 1, -1, 1, 1, 10);
    EXPECT_EQ(m.m[11], -1);
    EXPECT_EQ(m.m[15], 0);
    // The near plane's corners land on the clip-space corners at depth -1, the far plane at depth 1.
    vec3 near_corner = project(m, 1, 1, -1);
    EXPECT_NEAR(near_corner.x, 1, 1e-6);
    EXPECT_NEAR(near_corner.y, 1, 1e-6);
    EXPECT_NEAR(near_corner.z, -1, 1e-6);
    vec3 far_centre = project(m, 0, 0, -10);
    EXPECT_NEAR(far_centre.z, 1, 1e-5);
    vec3 far_corner = project(m, -10, 10, -10);
    EXPECT_NEAR(far_corner.x, -1, 1e-5);
    EXPECT_NEAR(far_corner.y, 1, 1e-5);
}
