// Tone operations through lookup tables: inversion, posterization (levels decided by their stated
// results: levels 2 gives 0, 127 and 255), the automatic stretches, brightness and contrast, and
// colour temperature, each on small images whose results are worked out by hand.
#include "support/images/tone_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "helpers/guarded_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A grey image 256 x 1 holding every level once, so that its bytes are the table an operation used.
struct Ramp {
    GuardedImage guarded{IMAGE_GREY, 256, 1};
    Ramp() {
        for (int i = 0; i < 256; ++i) guarded.image.pixels[i] = static_cast<uint8_t>(i);
    }
    int at(int level) const { return guarded.image.pixels[level]; }
};

TEST(ToneCurves, LuminanceWeighsWithSinglePrecisionWeights) {
    EXPECT_EQ(image_luminance(255, 255, 255), 254);
    EXPECT_EQ(image_luminance(0, 0, 0), 0);
    EXPECT_EQ(image_luminance(100, 0, 0), 30);
    EXPECT_EQ(image_luminance(0, 100, 0), 60);
    EXPECT_EQ(image_luminance(0, 0, 100), 8);
}

TEST(ToneCurves, InvertFlipsColourBytesAndMarksAllForEverySize) {
    GuardedImage rgba(IMAGE_RGBA, 2, 1, 0);
    rgba.set_pixel(0, 0, {0, 100, 255, 7});
    image_invert(rgba.image);
    EXPECT_EQ(rgba.pixel(0, 0), (Bytes{255, 155, 0, 7}));
    EXPECT_TRUE(rgba.dirty_is(0, 0, 2, 1));

    GuardedImage grey(IMAGE_GREY, 2, 1, 40);
    image_invert(grey.image);
    EXPECT_EQ(grey.bytes(), (Bytes{215, 215}));

    ImageData unknown;
    ASSERT_TRUE(unknown.init(9, 3, 2));
    image_invert(unknown);
    EXPECT_EQ(unknown.dirty_max_x, 3) << "marks all whatever the size";
}

TEST(ToneCurves, PosterizeGivesLevelsPlusOneValuesEndingAt255) {
    struct Case {
        int32_t levels;
        std::vector<std::pair<int, int>> level_to_value;
    } cases[] = {
        {2, {{0, 0}, {100, 0}, {127, 0}, {128, 127}, {200, 127}, {254, 127}, {255, 255}}},
        {1, {{0, 0}, {200, 0}, {254, 0}, {255, 255}}},
        {3, {{84, 0}, {85, 85}, {169, 85}, {170, 170}, {255, 255}}},
        {-2, {{100, 0}, {200, 127}, {255, 255}}},  // a negative count acts as its magnitude
        {0, {{0, 0}, {128, 0}, {255, 0}}},          // an infinite step: everything to 0
        {256, {{0, 0}, {255, 255}}},
        {INT32_MIN, {{0, 0}, {255, 255}}},
    };
    for (const Case& c : cases) {
        Ramp ramp;
        image_posterize(ramp.guarded.image, c.levels);
        for (auto [level, value] : c.level_to_value) EXPECT_EQ(ramp.at(level), value) << c.levels << " levels at " << level;
        EXPECT_TRUE(ramp.guarded.dirty_is(0, 0, 256, 1));
    }
    GuardedImage rgb(IMAGE_RGB, 1, 1, 0);
    rgb.set_pixel(0, 0, {100, 200, 255});
    image_posterize(rgb.image, 2);
    EXPECT_EQ(rgb.pixel(0, 0), (Bytes{0, 127, 255}));
}

TEST(ToneCurves, AutoColorStretchesEachChannelBetweenItsOneAndNinetyNinePercentPoints) {
    // 100 pixels: byte 0 runs 0..99, byte 1 is 50 everywhere, byte 2 runs 100..199.
    GuardedImage image(IMAGE_RGBA, 100, 1, 9);
    for (int i = 0; i < 100; ++i) image.set_pixel(i, 0, {static_cast<uint8_t>(i), 50, static_cast<uint8_t>(100 + i), 9});
    image_auto_color(image.image);
    // Byte 0: low 0, high 98, entry i = i / 98 * 256.
    EXPECT_EQ(image.pixel(49, 0)[0], 128);
    EXPECT_EQ(image.pixel(10, 0)[0], 26);
    EXPECT_EQ(image.pixel(98, 0)[0], 255);
    EXPECT_EQ(image.pixel(99, 0)[0], 255);
    // Byte 1: low equals high at 50, so the value itself becomes 0.
    EXPECT_EQ(image.pixel(3, 0)[1], 0);
    // Byte 2: low 100, high 198.
    EXPECT_EQ(image.pixel(0, 0)[2], 0);
    EXPECT_EQ(image.pixel(49, 0)[2], 128);
    EXPECT_EQ(image.pixel(0, 0)[3], 9) << "alpha is never mapped";
    EXPECT_TRUE(image.dirty_is(0, 0, 100, 1));

    GuardedImage grey(IMAGE_GREY, 4, 1, 70);
    image_auto_color(grey.image);
    EXPECT_EQ(grey.bytes(), Bytes(4, 70));
    EXPECT_TRUE(grey.clean());
}

TEST(ToneCurves, AutoContrastStretchesByLuminanceAndLeavesAFlatImageAlone) {
    GuardedImage flat(IMAGE_RGB, 5, 5, 90);
    image_auto_contrast(flat.image);
    EXPECT_EQ(flat.bytes(), Bytes(75, 90));
    EXPECT_TRUE(flat.clean()) << "high not above low: nothing marked";

    // Greys 50..149 have luminance 49..148: low 49, high 147, entry i = (i - 49) / 98 * 256.
    GuardedImage greys(IMAGE_RGB, 100, 1, 0);
    for (int i = 0; i < 100; ++i) {
        uint8_t v = static_cast<uint8_t>(50 + i);
        greys.set_pixel(i, 0, {v, v, v});
    }
    image_auto_contrast(greys.image);
    EXPECT_EQ(greys.pixel(0, 0), (Bytes{2, 2, 2}));     // 50: 1 / 98 * 256
    EXPECT_EQ(greys.pixel(48, 0), (Bytes{128, 128, 128}));  // 98
    EXPECT_EQ(greys.pixel(99, 0), (Bytes{255, 255, 255}));
    EXPECT_TRUE(greys.dirty_is(0, 0, 100, 1));
}

TEST(ToneCurves, BrightnessContrastFollowsItsFiveAdjustments) {
    struct Case {
        int32_t p1, p2, p3, p4, p5;
        std::vector<std::pair<int, int>> level_to_value;
    } cases[] = {
        {0, 0, 0, 0, 0, {{0, 0}, {1, 1}, {127, 127}, {200, 200}, {255, 255}}},
        {255, 0, 0, 0, 0, {{0, 219}, {100, 234}, {255, 255}}},       // + (e - 1) (256 - i) / 2
        {-255, 0, 0, 0, 0, {{0, 0}, {100, 36}, {255, 93}}},           // + (1/e - 1) i
        {0, 255, 0, 0, 0, {{127, 127}, {120, 107}, {137, 154}}},      // (i - 127) e + 127
        {0, 0, 255, 0, 0, {{255, 253}, {200, 103}, {0, 0}}},          // - (e - 1) (256 - i)
        {0, 0, -255, 0, 0, {{100, 163}, {0, 0}}},                     // + (1 - 1/e) i
        {0, 0, 0, 100, 0, {{85, 118}, {0, 0}, {255, 255}}},           // + 225 t (1 - t)^2
        {0, 0, 0, 0, 100, {{170, 203}, {0, 0}, {255, 255}}},          // + 225 t^2 (1 - t)
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, {}},  // infinite factors stay bytes
    };
    for (const Case& c : cases) {
        Ramp ramp;
        image_brightness_contrast(ramp.guarded.image, 0, 0, 256, 1, c.p1, c.p2, c.p3, c.p4, c.p5);
        for (auto [level, value] : c.level_to_value)
            EXPECT_EQ(ramp.at(level), value) << c.p1 << " " << c.p2 << " " << c.p3 << " " << c.p4 << " " << c.p5
                                             << " at " << level;
        EXPECT_TRUE(ramp.guarded.guards_intact());
    }
    GuardedImage part(IMAGE_RGB, 4, 4, 0);
    image_brightness_contrast(part.image, -2, 3, 1, 9, 255, 0, 0, 0, 0);  // clipped to (0, 3, 1, 1)
    EXPECT_EQ(part.pixel(0, 3), (Bytes{219, 219, 219}));
    EXPECT_EQ(part.pixel(1, 3), (Bytes{0, 0, 0}));
    EXPECT_EQ(part.pixel(0, 2), (Bytes{0, 0, 0}));
    EXPECT_TRUE(part.dirty_is(0, 3, 1, 1));
}

TEST(ToneCurves, TemperatureWarmsCoolsAndLeavesZeroAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float amount;
        Bytes dark, light;  // results for pixels (0, 128, 0) and (255, 128, 255)
    } cases[] = {
        {0, {0, 128, 0}, {255, 128, 255}},
        {nan, {0, 128, 0}, {255, 128, 255}},
        {1, {161, 128, 0}, {255, 128, 93}},  // c = 1/e
        {5, {161, 128, 0}, {255, 128, 93}},  // clamped to 1
        {-1, {0, 128, 0}, {255, 128, 255}},  // c = e: red entry 0 for i <= 161, blue saturates
        {0.5f, {100, 128, 0}, {255, 128, 154}},
    };
    for (const Case& c : cases) {
        GuardedImage image(IMAGE_RGB, 2, 1, 0);
        image.set_pixel(0, 0, {0, 128, 0});
        image.set_pixel(1, 0, {255, 128, 255});
        image_temperature(image.image, c.amount);
        EXPECT_EQ(image.pixel(0, 0), c.dark) << c.amount;
        EXPECT_EQ(image.pixel(1, 0), c.light) << c.amount;
        EXPECT_TRUE(image.dirty_is(0, 0, 2, 1));
    }
    Ramp cooled;  // grey images are not changed
    image_temperature(cooled.guarded.image, 1);
    EXPECT_EQ(cooled.at(0), 0);
    EXPECT_TRUE(cooled.guarded.clean());
}

}  // namespace
