// Dimples and the brush: the bump's centre and rim, saturation, depth limits, the brush's blend and
// the pixel sizes it skips, and circles reaching past the image or off it altogether.
#include "support/images/image_painting.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "helpers/guarded_image.h"
#include "helpers/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ImagePainting, DimpleRaisesTheCentreByDepthAndLeavesTheRim) {
    struct Case {
        uint32_t depth;
        uint8_t base;
        // Both fall out of the same curve. Depth 100 over base 0 leaves 100 - 100 * 0.248 = 75 at
        // half the radius. Over base 200 the sums are 300 at the centre and 275 half way, so both
        // end at 255.
        int centre, half_way;  // the bytes at the centre and at half the radius
    } cases[] = {
        {255, 0, 255, 191},   // 255 - 255 * (127 / 255)^2
        {300, 0, 255, 191},   // depth beyond 255 acts as 255
        {100, 0, 100, 75},
        {100, 200, 255, 255},  // saturates at 255
        {0, 9, 9, 9},
    };
    for (const Case& c : cases) {
        // With centre 10 and radius 10 on a 21-pixel side, column 15 lies at half the radius,
        // column 20 exactly on it, and the corner (20, 20) about 14.1 away.
        GuardedImage image(IMAGE_RGBA, 21, 21, c.base);
        image_dimple(image.image, 10, 10, 10.0f, c.depth);
        EXPECT_EQ(image.pixel(10, 10), Bytes(4, static_cast<uint8_t>(c.centre))) << c.depth << " alpha included";
        EXPECT_EQ(image.pixel(15, 10)[0], c.half_way) << c.depth;
        EXPECT_EQ(image.pixel(20, 10)[0], c.base) << "exactly at the radius: unchanged";
        EXPECT_EQ(image.pixel(20, 20)[0], c.base) << "outside the radius";
        EXPECT_TRUE(image.clean()) << "nothing is marked";
    }
}

TEST(ImagePainting, BrushBlendsTheColourOnRgbaOnly) {
    LogCapture log;
    GuardedImage image(IMAGE_RGBA, 21, 21, 0);
    // The colour is packed with red in the top byte: 0xC8, 0x64, 0x32, 0xFF are 200, 100, 50, 255.
    // Half way, blue comes to 50 * 0.752 = 37.6 and 37 is expected, so the blend truncates.
    image_brush(image.image, 10, 10, 10.0f, 0xC86432FFu);
    EXPECT_EQ(image.pixel(10, 10), (Bytes{200, 100, 50, 255})) << "the centre takes the colour";
    // Half the radius: e = (127 / 255)^2 = 0.248, so about three quarters of the colour.
    EXPECT_EQ(image.pixel(15, 10), (Bytes{150, 75, 37, 191}));
    EXPECT_EQ(image.pixel(20, 10), (Bytes{0, 0, 0, 0})) << "the rim itself is outside";
    EXPECT_TRUE(image.clean());
    EXPECT_TRUE(log.contains("Brush ;"));

    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB}) {
        GuardedImage other(kind, 5, 5, 9);
        // The corners are about 2.83 from the centre, inside radius 3, so a brush that painted
        // these kinds would change every pixel.
        image_brush(other.image, 2, 2, 3.0f, 0xFFFFFFFFu);
        EXPECT_EQ(other.bytes(), Bytes(25u * other.image.bytes_per_pixel, 9)) << "kind " << kind;
    }
}

TEST(ImagePainting, CirclesOffOrAroundTheImageTouchOnlyItsPixels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t x, y;
        float radius;
        // True when at least one pixel must change. From (-3, -3) the nearest pixel is 4.24 away,
        // inside radius 5; from (9, 8) it is (7, 6), 2.83 away, inside radius 4. A zero, negative
        // or NaN radius paints nothing, not even the centre pixel. With centres at the int32_t
        // limits, a pixel-to-centre difference can exceed 32 bits.
        bool paints;
    } cases[] = {
        {-3, -3, 5.0f, true},         {9, 8, 4.0f, true},   {2, 2, 1e30f, true},  {2, 2, inf, true},
        {INT32_MIN, INT32_MAX, 1e30f, true}, {-100, 2, 5.0f, false}, {2, 2, 0.0f, false},
        {2, 2, -4.0f, false},         {2, 2, nan, false},   {INT32_MAX, INT32_MIN, 3.0f, false},
    };
    for (const Case& c : cases) {
        // Both images start at zero, and the depth and colour are at their maximum, so even a
        // faint hit near the rim shows: the (-3, -3) circle still adds about 72 to the corner
        // pixel.
        GuardedImage dimpled(IMAGE_GREY, 8, 7, 0);
        image_dimple(dimpled.image, c.x, c.y, c.radius, 255);
        GuardedImage brushed(IMAGE_RGBA, 8, 7, 0);
        image_brush(brushed.image, c.x, c.y, c.radius, 0xFFFFFFFFu);
        EXPECT_TRUE(dimpled.guards_intact()) << c.x << "," << c.y << " " << c.radius;
        EXPECT_TRUE(brushed.guards_intact()) << c.x << "," << c.y << " " << c.radius;
        Bytes dimple_bytes = dimpled.bytes(), brush_bytes = brushed.bytes();
        bool dimple_painted = dimple_bytes != Bytes(dimple_bytes.size(), 0);
        bool brush_painted = brush_bytes != Bytes(brush_bytes.size(), 0);
        EXPECT_EQ(dimple_painted, c.paints) << c.x << "," << c.y << " " << c.radius;
        EXPECT_EQ(brush_painted, c.paints) << c.x << "," << c.y << " " << c.radius;
    }
}

}  // namespace
