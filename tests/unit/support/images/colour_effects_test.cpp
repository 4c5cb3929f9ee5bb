// Rainbow colorize and red-eye reduction: the rainbow's stops, the weighted value of white, the
// red-eye hue and saturation weights at and between their thresholds, RGBA kept whole, clipping.
#include "support/images/colour_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "helpers/guarded_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ColourEffects, RainbowRunsFromVioletThroughTheStopsToRed) {
    EXPECT_EQ(rainbow_colour(0), 0xEE82EEFFu);    // violet
    EXPECT_EQ(rainbow_colour(85), 0x0000FFFFu);   // blue at one third
    EXPECT_EQ(rainbow_colour(170), 0xFFFF00FFu);  // yellow at two thirds
    EXPECT_EQ(rainbow_colour(255), 0xFF0000FFu);  // red
    EXPECT_EQ(rainbow_colour(254), 0xFF0300FFu);  // 165 - 0.976 * 165, truncated
}

TEST(ColourEffects, ColorizeMapsTheWeightedValueThroughTheRainbow) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {{0, 0, 0}, {238, 130, 238}},
        {{255, 255, 255}, {255, 3, 0}},  // white weighs 254 with single-precision weights
        {{0, 124, 0}, {0, 0, 255}},      // 0.686 * 124 = 85.06: blue
    };
    for (const Case& c : cases) {
        GuardedImage image(IMAGE_RGB, 1, 1);
        image.set_pixel(0, 0, c.in);
        image_colorize(image.image);
        EXPECT_EQ(image.pixel(0, 0), c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
        EXPECT_TRUE(image.dirty_is(0, 0, 1, 1));
    }
    GuardedImage rgba(IMAGE_RGBA, 2, 1, 0);
    image_colorize(rgba.image);
    EXPECT_EQ(rgba.bytes(), Bytes(8, 0)) << "RGB only";
    EXPECT_TRUE(rgba.dirty_is(0, 0, 2, 1)) << "but marks all whatever the size";
}

TEST(ColourEffects, RedeyeWeighsHueAndSaturationAgainstTheThreshold) {
    struct Case {
        Bytes in;
        int32_t threshold;
        Bytes out;
    } cases[] = {
        {{255, 0, 0}, 0, {0, 0, 0}},        // hue weight 1, saturation weight 1: red takes green
        {{255, 0, 0}, 40, {255, 0, 0}},     // saturation 70 below threshold + 40
        {{255, 0, 0}, 25, {102, 0, 0}},     // 70 between threshold + 39 and + 50: weight 0.6
        {{255, 0, 85}, 0, {38, 0, 85}},     // hue 340 degrees: shifted to 17, weight 0.85
        {{255, 128, 0}, 0, {255, 128, 0}},  // orange: shifted hue 67, weight 0
        {{200, 200, 200}, 0, {200, 200, 200}},  // grey: no saturation
        {{0, 0, 0}, -1000, {0, 0, 0}},
        {{255, 0, 0}, INT32_MAX, {255, 0, 0}},
        {{255, 0, 0}, INT32_MIN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GuardedImage image(IMAGE_RGB, 1, 1);
        image.set_pixel(0, 0, c.in);
        image_redeye(image.image, 0, 0, 1, 1, c.threshold);
        EXPECT_EQ(image.pixel(0, 0), c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << " threshold "
                                            << c.threshold;
        EXPECT_TRUE(image.dirty_is(0, 0, 1, 1));
    }
}

TEST(ColourEffects, RedeyeTreatsRgbaLikeRgbWithinTheClippedRectangle) {
    GuardedImage image(IMAGE_RGBA, 3, 2, 0);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) image.set_pixel(c, r, {255, 10, 0, 200});
    image_redeye(image.image, 1, -4, 10, 1, 0);  // clipped to (1, 0, 2, 1)
    EXPECT_EQ(image.pixel(1, 0), (Bytes{10, 10, 0, 200})) << "alpha kept, red replaced";
    EXPECT_EQ(image.pixel(2, 0), (Bytes{10, 10, 0, 200}));
    EXPECT_EQ(image.pixel(0, 0), (Bytes{255, 10, 0, 200}));
    EXPECT_EQ(image.pixel(1, 1), (Bytes{255, 10, 0, 200}));
    EXPECT_TRUE(image.dirty_is(1, 0, 2, 1));
    EXPECT_TRUE(image.guards_intact());

    GuardedImage grey(IMAGE_GREY, 2, 2, 255);
    image_redeye(grey.image, 0, 0, 2, 2, 0);
    EXPECT_EQ(grey.bytes(), Bytes(4, 255));
    EXPECT_TRUE(grey.clean());
}

}  // namespace
