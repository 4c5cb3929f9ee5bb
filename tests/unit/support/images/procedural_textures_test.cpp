// Generated patterns: the seeded sequences they draw, the cells and points they paint, image_cell's
// distances (and its degenerate inputs), bricks, and rectangles reaching past the image.
#include "support/images/procedural_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/guarded_image.h"
#include "support/values/math_natives.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The first values the generator gives after seeding with 1.
const int kSeedOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962};

TEST(ProceduralTextures, NoiseDrawsColourBytesFromTheSeededSequence) {
    GuardedImage image(IMAGE_RGBA, 3, 2, 9);
    image_noise(image.image, 0, 0, 3, 2, 1);
    EXPECT_EQ(image.pixel(0, 0), (Bytes{41 >> 7, 18467 >> 7, 6334 >> 7, 9}));
    EXPECT_EQ(image.pixel(1, 0), (Bytes{26500 >> 7, 19169 >> 7, 15724 >> 7, 9}));
    EXPECT_TRUE(image.dirty_is(0, 0, 3, 2));
    GuardedImage again(IMAGE_RGBA, 3, 2, 9);
    random_next();  // whatever was drawn before, the seed restarts the sequence
    image_noise(again.image, 0, 0, 3, 2, 1);
    EXPECT_EQ(again.bytes(), image.bytes());

    GuardedImage grey(IMAGE_GREY, 4, 4, 7);
    image_noise(grey.image, 2, 3, 9, 9, 1);  // clipped to (2, 3, 2, 1): one byte per pixel
    EXPECT_EQ(grey.pixel(2, 3), Bytes{0});
    EXPECT_EQ(grey.pixel(3, 3), Bytes{18467 >> 7});
    EXPECT_EQ(grey.pixel(1, 3), Bytes{7});
    EXPECT_EQ(grey.pixel(2, 2), Bytes{7});
    EXPECT_TRUE(grey.dirty_is(2, 3, 2, 1));
    EXPECT_TRUE(grey.guards_intact());
}

TEST(ProceduralTextures, NoiseColorsPaintsWholeCellsAndLeavesTheRest) {
    GuardedImage image(IMAGE_RGB, 10, 2, 5);
    image_noise_colors(image.image, 0, 0, 10, 2, 1, 3, 1);  // cells 3 x 2
    for (int32_t cell = 0; cell < 3; ++cell) {
        Bytes colour = {static_cast<uint8_t>(kSeedOne[3 * cell] >> 7), static_cast<uint8_t>(kSeedOne[3 * cell + 1] >> 7),
                        static_cast<uint8_t>(kSeedOne[3 * cell + 2] >> 7)};
        for (int32_t c = 3 * cell; c < 3 * cell + 3; ++c) {
            EXPECT_EQ(image.pixel(c, 0), colour) << "column " << c;
            EXPECT_EQ(image.pixel(c, 1), colour) << "column " << c;
        }
    }
    EXPECT_EQ(image.pixel(9, 0), (Bytes{5, 5, 5})) << "beyond the last full cell";
    EXPECT_EQ(image.pixel(9, 1), (Bytes{5, 5, 5}));

    struct Case {
        uint32_t columns, rows;
    } nothing[] = {{11, 1}, {1, 3}, {0, 1}, {1, 0}, {UINT32_MAX, UINT32_MAX}};
    for (const Case& c : nothing) {
        GuardedImage untouched(IMAGE_RGBA, 10, 2, 5);
        image_noise_colors(untouched.image, 0, 0, 10, 2, 1, c.columns, c.rows);
        EXPECT_EQ(untouched.bytes(), Bytes(80, 5)) << c.columns << " x " << c.rows;
        EXPECT_TRUE(untouched.clean());
    }
}

TEST(ProceduralTextures, PointsBlackenPixelsOfTheClippedRectangleOnly) {
    GuardedImage none(IMAGE_RGBA, 4, 4, 9);
    image_points(none.image, 1, 1, 2, 2, 0, 3);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            bool inside = c >= 1 && c < 3 && r >= 1 && r < 3;
            EXPECT_EQ(none.pixel(c, r), inside ? (Bytes{255, 255, 255, 255}) : (Bytes{9, 9, 9, 9}));
        }
    EXPECT_TRUE(none.dirty_is(1, 1, 2, 2));

    // Many points in the image's last corner: every draw, the largest included, stays inside.
    GuardedImage corner(IMAGE_RGB, 5, 5, 9);
    image_points(corner.image, 3, 3, 10, 10, 100000, 7);
    int black = 0;
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            Bytes pixel = corner.pixel(c, r);
            if (c < 3 || r < 3) {
                EXPECT_EQ(pixel, (Bytes{9, 9, 9})) << c << "," << r;
            } else {
                black += pixel == Bytes{0, 0, 0};
            }
        }
    EXPECT_EQ(black, 4);
    EXPECT_TRUE(corner.guards_intact());

    // The point of seed 1 on a 100 x 100 grey image: column trunc(100 * 41 / 32767), row trunc(100 *
    // 18467 / 32767).
    GuardedImage one(IMAGE_GREY, 100, 100, 9);
    image_points(one.image, 0, 0, 100, 100, 1, 1);
    EXPECT_EQ(one.pixel(0, 56), Bytes{0});
    Bytes bytes = one.bytes();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 1);
}

// The seeded point of a one-point cell pattern on a width x height image.
std::pair<int32_t, int32_t> first_cell_point(uint32_t seed, int32_t width, int32_t height) {
    random_seed(seed);
    int32_t px = static_cast<int32_t>(random_next() / 32767.0 * width);
    int32_t py = static_cast<int32_t>(random_next() / 32767.0 * height);
    return {px, py};
}

// What a pixel at distance d becomes when the largest distance is largest and a point lies on a
// pixel: the whole part of d stretched by the (possibly fractional) largest.
int stretched(float d, float largest) { return static_cast<int>(255 * std::floor(d) / largest); }

TEST(ProceduralTextures, CellStretchesDistancesFromZeroOnAPoint) {
    const int32_t size = 9;
    auto [px, py] = first_cell_point(4, size, size);
    GuardedImage image(IMAGE_RGBA, size, size, 1);
    image_cell(image.image, 1, 4, false);
    EXPECT_EQ(image.pixel(px, py), (Bytes{0, 0, 0, 255}));
    float largest = 0;
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c)
            largest = std::max(largest, std::sqrt(static_cast<float>((c - px) * (c - px) + (r - py) * (r - py))));
    ASSERT_NE(largest, std::floor(largest));
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c) {
            float d = std::sqrt(static_cast<float>((c - px) * (c - px) + (r - py) * (r - py)));
            uint8_t v = static_cast<uint8_t>(stretched(d, largest));
            ASSERT_EQ(image.pixel(c, r), (Bytes{v, v, v, 255})) << c << "," << r;
        }
    EXPECT_TRUE(image.dirty_is(0, 0, size, size));
}

TEST(ProceduralTextures, CellReachesFullWhiteOnlyAtAWholeLargestDistance) {
    // One row: every distance is whole, so the farthest pixel becomes 255.
    auto [px, py] = first_cell_point(2, 40, 1);
    GuardedImage row(IMAGE_GREY, 40, 1, 1);
    image_cell(row.image, 1, 2, false);
    int32_t far = std::max(px, 39 - px);
    EXPECT_EQ(row.pixel(px, 0)[0], 0);
    EXPECT_EQ(row.pixel(px >= 20 ? 0 : 39, 0)[0], 255);
    EXPECT_EQ(row.pixel(px >= 20 ? 1 : 38, 0)[0], stretched(static_cast<float>(far - 1), static_cast<float>(far)));

    // With tile the distances wrap: across a 9 x 9 tile the farthest is sqrt(4^2 + 4^2), on both
    // diagonal sides of the point.
    auto [tx, ty] = first_cell_point(4, 9, 9);
    GuardedImage tiled(IMAGE_GREY, 9, 9, 1);
    image_cell(tiled.image, 1, 4, true);
    float largest = std::sqrt(32.0f);
    EXPECT_EQ(tiled.pixel(tx, ty)[0], 0);
    EXPECT_EQ(tiled.pixel((tx + 4) % 9, (ty + 4) % 9)[0], stretched(largest, largest));
    EXPECT_EQ(tiled.pixel((tx + 5) % 9, (ty + 5) % 9)[0], stretched(largest, largest));
    EXPECT_EQ(tiled.pixel((tx + 8) % 9, ty)[0], stretched(1, largest)) << "one step the other way round";
}

TEST(ProceduralTextures, CellWithoutRangeWritesZeroAndLargeCountsStayBounded) {
    struct Case {
        int32_t count;
        int32_t width, height;
    } cases[] = {
        {0, 6, 4},        // no points: one distance everywhere
        {-5, 6, 4},
        {1000000, 1, 1},  // one pixel: always on its point
    };
    for (const Case& c : cases) {
        GuardedImage image(IMAGE_RGB, c.width, c.height, 77);
        image_cell(image.image, c.count, 1, true);
        EXPECT_EQ(image.bytes(), Bytes(static_cast<size_t>(c.width * c.height * 3), 0)) << c.count;
        EXPECT_TRUE(image.dirty_is(0, 0, c.width, c.height));
        EXPECT_TRUE(image.guards_intact());
    }
    // Far more points than places: each place is kept once, and every pixel is near one.
    GuardedImage dense(IMAGE_GREY, 8, 8, 77);
    image_cell(dense.image, 200000, 3, false);
    Bytes bytes = dense.bytes();
    EXPECT_EQ(*std::min_element(bytes.begin(), bytes.end()), 0);
    EXPECT_TRUE(dense.guards_intact());
}

TEST(ProceduralTextures, BrickPaintsMortarBandsAndShiftsOddCourses) {
    GuardedImage image(IMAGE_RGB, 100, 100, 9);
    image_brick(image.image, 2, 2, 2);
    const Bytes white = {255, 255, 255}, black = {0, 0, 0};
    auto is_mortar = [](int32_t c, int32_t r) {
        if (r < 2 || (r >= 50 && r < 52)) return true;                       // horizontal bands
        int32_t first = r <= 50 ? 0 : 25;                                    // courses: 0..50, 50..100
        return (c >= first && c < first + 2) || (c >= first + 50 && c < first + 52);
    };
    for (int32_t r = 0; r < 100; ++r)
        for (int32_t c = 0; c < 100; ++c)
            ASSERT_EQ(image.pixel(c, r), is_mortar(c, r) ? white : black) << c << "," << r;
    EXPECT_TRUE(image.dirty_is(0, 0, 100, 100));

    GuardedImage rgba(IMAGE_RGBA, 4, 4, 9);
    image_brick(rgba.image, 1, 1, 0);  // no mortar: opaque black everywhere
    EXPECT_EQ(rgba.pixel(2, 2), (Bytes{0, 0, 0, 255}));
    GuardedImage grey(IMAGE_GREY, 4, 4, 9);
    image_brick(grey.image, 1, 1, 0);
    EXPECT_EQ(grey.pixel(2, 2), Bytes{255}) << "grey takes the fill colour's lowest byte";
}

TEST(ProceduralTextures, BrickWithoutCoursesDoesNothingAndHugeCountsEndQuickly) {
    for (uint32_t rows : {0u, 1u}) {
        GuardedImage image(IMAGE_RGB, 6, 6, 9);
        image_brick(image.image, rows, rows == 0 ? 3 : 0, 1);
        EXPECT_EQ(image.bytes(), Bytes(108, 9));
        EXPECT_TRUE(image.clean());
    }
    // More courses than rows and bricks than columns: mortar on every pixel.
    GuardedImage image(IMAGE_RGB, 6, 6, 9);
    image_brick(image.image, UINT32_MAX, UINT32_MAX, UINT32_MAX);
    EXPECT_EQ(image.bytes(), Bytes(108, 255));
    EXPECT_TRUE(image.guards_intact());
}

}  // namespace
