// The imaging kit's primitives against small hand-computed rectangles; resampling is compared with a
// tolerance of one level.
#include "support/images/imaging_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Expects every byte of actual within tolerance of expected.
void expect_near(const Bytes& actual, const Bytes& expected, int tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance) << "byte " << i;
    }
}

TEST(ImagingKit, MirrorsEachAxisForEachPixelSize) {
    // 3 x 2 grey: rows (1 2 3) and (4 5 6) in memory order.
    struct Case {
        int axis;
        Bytes expected;
    } cases[] = {
        {KIT_MIRROR_HORIZONTAL, {3, 2, 1, 6, 5, 4}},
        {KIT_MIRROR_VERTICAL, {4, 5, 6, 1, 2, 3}},
        {KIT_MIRROR_BOTH, {6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        Bytes grey = {1, 2, 3, 4, 5, 6};
        ASSERT_TRUE(mirror(grey.data(), 3, 1, 3, 2, c.axis));
        EXPECT_EQ(grey, c.expected) << "axis " << c.axis;
    }
    // A half turn of a 2 x 2 RGB array swaps the diagonal pixels.
    Bytes rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    ASSERT_TRUE(mirror(rgb.data(), 6, 3, 2, 2, KIT_MIRROR_BOTH));
    EXPECT_EQ(rgb, (Bytes{4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));
    // RGBA left to right keeps each pixel's bytes together; a padded step leaves the padding alone.
    Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 99};
    ASSERT_TRUE(mirror(rgba.data(), 9, 4, 2, 1, KIT_MIRROR_HORIZONTAL));
    EXPECT_EQ(rgba, (Bytes{5, 6, 7, 8, 1, 2, 3, 4, 99}));
    EXPECT_FALSE(mirror(rgba.data(), 9, 4, 2, 1, 7)) << "an unknown axis is a failure";
}

TEST(ImagingKit, CropCountsRowsFromTheTopOfThePicture) {
    // 4 x 3 grey holding its byte offsets; the last stored row (8..11) is the top row.
    Bytes grey(12);
    for (int i = 0; i < 12; ++i) grey[i] = static_cast<uint8_t>(i);
    Bytes out(2, 0);
    ASSERT_TRUE(crop(grey.data(), 4, 4, 3, 1, 1, 0, out.data(), 2, 2, 1));
    EXPECT_EQ(out, (Bytes{9, 10}));
    // 2 x 2 from (1, 1) of a 3 x 3 RGB array: stored rows 0 and 1, columns 1 and 2.
    Bytes rgb(27);
    for (int i = 0; i < 27; ++i) rgb[i] = static_cast<uint8_t>(i);
    Bytes part(12, 0);
    ASSERT_TRUE(crop(rgb.data(), 9, 3, 3, 3, 1, 1, part.data(), 6, 2, 2));
    EXPECT_EQ(part, (Bytes{3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17}));
}

TEST(ImagingKit, FillsCopiesAndChannelOrders) {
    Bytes grey(5, 0);  // 2 x 2 with a step of 3: the padding byte stays
    const uint8_t seven[4] = {7, 8, 9, 10};
    ASSERT_TRUE(set_channels(seven, grey.data(), 3, 2, 2, 1));
    EXPECT_EQ(grey, (Bytes{7, 7, 0, 7, 7}));
    Bytes rgb(6, 0);
    ASSERT_TRUE(set_channels(seven, rgb.data(), 6, 2, 1, 3));
    EXPECT_EQ(rgb, (Bytes{7, 8, 9, 7, 8, 9}));
    Bytes rgba(4, 0);
    ASSERT_TRUE(set_channels(seven, rgba.data(), 4, 1, 1, 4));
    EXPECT_EQ(rgba, (Bytes{7, 8, 9, 10}));
    Bytes odd(2, 5);
    EXPECT_TRUE(set_channels(seven, odd.data(), 2, 1, 1, 2)) << "other pixel sizes: nothing, true";
    EXPECT_EQ(odd, (Bytes{5, 5}));

    Bytes expanded(6, 0);
    const Bytes two = {10, 20};
    ASSERT_TRUE(greyscaleToRGB(two.data(), 2, 1, 2, expanded.data(), 6));
    EXPECT_EQ(expanded, (Bytes{10, 10, 10, 20, 20, 20}));

    // One channel into the third byte of each RGBA pixel (the pointer offset picks it).
    Bytes target = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(copy_1ChannelInto4Channel(two.data(), 2, target.data() + 2, 8, 2, 1));
    EXPECT_EQ(target, (Bytes{1, 2, 10, 4, 5, 6, 20, 8}));
    Bytes copied(8, 0);
    ASSERT_TRUE(copy_4Channel(target.data(), 8, copied.data(), 8, 2, 1));
    EXPECT_EQ(copied, target);

    const int reverse[4] = {3, 2, 1, 0};
    ASSERT_TRUE(swapChannels_4Channel(target.data(), 8, 2, 1, reverse));
    EXPECT_EQ(target, (Bytes{4, 10, 2, 1, 8, 20, 6, 5}));
    // BGR to RGBA with an opaque fill.
    const Bytes bgr = {1, 2, 3, 4, 5, 6};
    const int to_rgba[4] = {2, 1, 0, 3};
    Bytes out(8, 0);
    ASSERT_TRUE(swapChannels_3ChannelTo4Channel(bgr.data(), 6, 2, 1, to_rgba, 255, out.data(), 8));
    EXPECT_EQ(out, (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
}

TEST(ImagingKit, BordersRepeatTheEdgesOrTakeTheValue) {
    // A 16 x 16 RGBA region at (8, 8) of a 32 x 32 block: each pixel holds (x, y, 0, 255).
    Bytes region(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &region[(y * 16 + x) * 4];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 0, p[3] = 255;
        }
    }
    Bytes block(32 * 32 * 4, 77);
    ASSERT_TRUE(extendBorder_4Channel(region.data(), 64, 16, 16, block.data(), 128, 32, 32, 8, 8));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t* p = &block[(y * 32 + x) * 4];
            int sx = std::min(std::max(x - 8, 0), 15), sy = std::min(std::max(y - 8, 0), 15);
            ASSERT_EQ(p[0], sx) << x << "," << y;
            ASSERT_EQ(p[1], sy) << x << "," << y;
            ASSERT_EQ(p[3], 255);
        }
    }
    // RGB: a 1 x 1 source fills the whole 3 x 2 block with its pixel.
    const Bytes dot = {1, 2, 3};
    Bytes rgb(18, 0);
    ASSERT_TRUE(extendBorder_3Channel(dot.data(), 3, 1, 1, rgb.data(), 9, 3, 2, 1, 2));
    EXPECT_EQ(rgb, (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    // Grey with a constant border.
    const Bytes pair = {5, 6};
    Bytes grey(12, 9);
    ASSERT_TRUE(addBorder_1Channel(pair.data(), 2, 2, 1, grey.data(), 4, 4, 3, 1, 1, 0));
    EXPECT_EQ(grey, (Bytes{0, 0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(addBorder_1Channel(pair.data(), 2, 2, 1, grey.data(), 4, 4, 3, 1, 3, 0))
        << "a source that does not fit is a failure";
}

TEST(ImagingKit, ResizeResamplesWithTheChosenInterpolation) {
    // Linear enlargement of a two-pixel ramp, pixel centres aligned: 0, 25, 75, 100.
    const Bytes ramp = {0, 100};
    Bytes wide(4, 0);
    ASSERT_TRUE(resize(ramp.data(), 2, 1, 2, 1, wide.data(), 4, 1, 4, KIT_LINEAR));
    expect_near(wide, {0, 25, 75, 100}, 1);
    // Linear halving of a 4 x 4 plane v = 10x + 40y samples between pixel pairs: (5 + 20n) + ...
    Bytes plane(16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) plane[y * 4 + x] = static_cast<uint8_t>(10 * x + 40 * y);
    }
    Bytes half(4, 0);
    ASSERT_TRUE(resize(plane.data(), 4, 4, 4, 1, half.data(), 2, 2, 2, KIT_LINEAR));
    expect_near(half, {25, 45, 105, 125}, 1);
    // Nearest neighbour doubling of a 2 x 1 RGB array repeats each pixel; the padded step's byte stays.
    const Bytes rgb = {1, 2, 3, 4, 5, 6};
    Bytes doubled(13, 99);
    ASSERT_TRUE(resize(rgb.data(), 2, 1, 6, 3, doubled.data(), 4, 1, 13, KIT_NEAREST));
    EXPECT_EQ(doubled, (Bytes{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 99}));
    // RGBA shrinking of a flat colour keeps it in every channel.
    Bytes flat(3 * 3 * 4);
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<uint8_t>(10 + i % 4);
    Bytes small(4 * 2 * 1, 0);
    ASSERT_TRUE(resize(flat.data(), 3, 3, 12, 4, small.data(), 2, 1, 8, KIT_SUPER));
    expect_near(small, {10, 11, 12, 13, 10, 11, 12, 13}, 0);
    EXPECT_FALSE(resize(ramp.data(), 2, 1, 2, 1, wide.data(), 4, 1, 4, 3)) << "unknown interpolation";
}

TEST(ImagingKit, RotateTurnsRgbCounterClockwiseAndRefusesOtherSizes) {
    // 3 x 3 RGB, the right-middle pixel marked; a quarter turn about the centre takes it to the top middle.
    Bytes src(27, 0);
    src[(1 * 3 + 2) * 3] = 200;
    Bytes dst(27, 0);
    ASSERT_TRUE(rotate(src.data(), 3, 3, 9, 3, dst.data(), 3, 3, 9, 90.0, 1.0, 1.0, KIT_NEAREST));
    Bytes expected(27, 0);
    expected[(0 * 3 + 1) * 3] = 200;
    EXPECT_EQ(dst, expected);
    // Destination pixels that the rotated source does not cover keep their values.
    Bytes one = {9, 9, 9};
    Bytes wide(9, 55);
    ASSERT_TRUE(rotate(one.data(), 1, 1, 3, 3, wide.data(), 3, 1, 9, 0.0, 0.0, 0.0, KIT_NEAREST));
    EXPECT_EQ(wide, (Bytes{9, 9, 9, 55, 55, 55, 55, 55, 55}));
    // RGBA is refused and the destination left alone.
    Bytes rgba(16, 1), out(16, 2);
    EXPECT_FALSE(rotate(rgba.data(), 2, 2, 8, 4, out.data(), 2, 2, 8, 90.0, 1.0, 1.0, KIT_NEAREST));
    EXPECT_EQ(out, Bytes(16, 2));
}

}  // namespace
