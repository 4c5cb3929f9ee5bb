// The box blurs against straightforward per-pixel references (every tap clamped or wrapped, one
// division per pixel), their edge cases (one-pixel images, radii far larger than the image, alpha
// left alone), and the normal-map filter on flat, stepped and tiled height fields.
#include "support/images/image_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "helpers/image_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes random_bytes(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(generator() & 0xFF);
    return out;
}

// The mean over columns c - r .. c + r of one channel of one row, each column clamped or wrapped.
uint8_t row_mean(const Bytes& in, int w, int size, int row, int column, int k, int r, bool wrap) {
    long long sum = 0;
    for (long long t = static_cast<long long>(column) - r; t <= static_cast<long long>(column) + r; ++t) {
        long long c = wrap ? ((t % w) + w) % w : std::clamp<long long>(t, 0, w - 1);
        sum += in[(static_cast<size_t>(row) * w + static_cast<size_t>(c)) * size + k];
    }
    return static_cast<uint8_t>(sum / (2LL * r + 1));
}

// The fast blur done the slow way: truncated row means, then truncated column means of those.
Bytes reference_fast_blur(const Bytes& in, int w, int h, int size, int r) {
    int channels = std::min(size, 3);
    Bytes across = in, out = in;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) across[(static_cast<size_t>(y) * w + x) * size + k] = row_mean(in, w, size, y, x, k, r, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < channels; ++k) {
                long long sum = 0;
                for (int t = y - r; t <= y + r; ++t) sum += across[(static_cast<size_t>(std::clamp(t, 0, h - 1)) * w + x) * size + k];
                out[(static_cast<size_t>(y) * w + x) * size + k] = static_cast<uint8_t>(sum / (2LL * r + 1));
            }
        }
    }
    return out;
}

TEST(ImageFilters, FastBlurMatchesTheClampedBoxMeanForEveryPixelSize) {
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {7, 5}, {1, 6}, {9, 1}, {4, 4}};
    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB, IMAGE_RGBA}) {
        for (const Size& s : sizes) {
            for (int r : {1, 2, 3, 10}) {
                int size = image_bytes_per_pixel(kind);
                Bytes before = random_bytes(static_cast<size_t>(s.w * s.h * size), static_cast<unsigned>(s.w * 31 + r));
                TestImage image(kind, s.w, s.h, before);
                std::string label = "kind " + std::to_string(kind) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " r " + std::to_string(r);
                ASSERT_TRUE(image_fast_blur(*image, r)) << label;
                EXPECT_EQ(image.bytes(), reference_fast_blur(before, s.w, s.h, size, r)) << label;
                EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, s.w, s.h})) << label;
            }
        }
    }
}

TEST(ImageFilters, FastBlurEdgeCases) {
    // One pixel: every tap clamps to it.
    TestImage one(IMAGE_RGBA, 1, 1, {10, 20, 30, 40});
    ASSERT_TRUE(image_fast_blur(*one, 1));
    EXPECT_EQ(one.bytes(), (Bytes{10, 20, 30, 40}));
    // A uniform image does not change, alpha stays whatever it is.
    Bytes uniform;
    for (int i = 0; i < 20; ++i) uniform.insert(uniform.end(), {90, 91, 92, static_cast<uint8_t>(i)});
    TestImage flat(IMAGE_RGBA, 5, 4, uniform);
    ASSERT_TRUE(image_fast_blur(*flat, 3));
    EXPECT_EQ(flat.bytes(), uniform);
    // A radius below 1 changes and marks nothing.
    for (int32_t r : {0, -1, INT_MIN}) {
        TestImage image(IMAGE_RGB, 2, 1, {0, 0, 0, 90, 90, 90});
        EXPECT_FALSE(image_fast_blur(*image, r));
        EXPECT_EQ(image.bytes(), (Bytes{0, 0, 0, 90, 90, 90}));
        EXPECT_TRUE(image.clean());
    }
    // A radius far beyond the image: the edge pixels weigh almost everything, no tap leaves the row.
    // Row 0, 0, 90: sums 90 (r - 1), 90 r, 90 (r + 1) over 2r + 1 taps.
    TestImage row(IMAGE_RGB, 3, 1, {0, 0, 0, 0, 0, 0, 90, 90, 90});
    ASSERT_TRUE(image_fast_blur(*row, INT_MAX));
    EXPECT_EQ(row.bytes(), (Bytes{44, 44, 44, 44, 44, 44, 45, 45, 45}));
}

TEST(ImageFilters, HorizontalBlurWrapsOrClampsAlongRows) {
    struct Case {
        int32_t radius;
        bool wrap;
        Bytes row, expected;
    } cases[] = {
        {1, true, {0, 0, 90}, {30, 30, 30}},
        {1, false, {0, 0, 90}, {0, 30, 60}},
        {INT_MAX, true, {0, 0, 90}, {30, 30, 30}},    // 2^32 - 1 taps: whole turns of the row
        {INT_MAX, false, {0, 0, 90}, {44, 44, 45}},
        {4, true, {0, 0, 90}, {30, 30, 30}},          // 9 taps on a 3-wide row
        {2, true, {0, 0, 90}, {36, 36, 18}},          // 5 taps: the row once and two more
        {0, true, {0, 0, 90}, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        // Two rows of RGBA, the second the first reversed; alpha must stay.
        Bytes bytes;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 3; ++i) {
                uint8_t v = c.row[pass == 0 ? i : 2 - i];
                bytes.insert(bytes.end(), {v, v, v, static_cast<uint8_t>(7 + i)});
            }
        TestImage image(IMAGE_RGBA, 3, 2, bytes);
        EXPECT_EQ(image_horizontal_blur(*image, c.radius, c.wrap), c.radius >= 1);
        Bytes expected;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 3; ++i) {
                uint8_t v = c.expected[pass == 0 ? i : 2 - i];
                expected.insert(expected.end(), {v, v, v, static_cast<uint8_t>(7 + i)});
            }
        EXPECT_EQ(image.bytes(), expected) << "radius " << c.radius << (c.wrap ? " wrap" : " clamp");
    }
    // Against the per-pixel mean on random rows, both ways, radii below and above the width.
    for (bool wrap : {false, true}) {
        for (int r : {1, 3, 8, 20}) {
            Bytes before = random_bytes(7 * 3 * 3, static_cast<unsigned>(r));
            TestImage image(IMAGE_RGB, 7, 3, before);
            ASSERT_TRUE(image_horizontal_blur(*image, r, wrap));
            Bytes expected = before;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 7; ++x)
                    for (int k = 0; k < 3; ++k) expected[(static_cast<size_t>(y) * 7 + x) * 3 + k] = row_mean(before, 7, 3, y, x, k, r, wrap);
            EXPECT_EQ(image.bytes(), expected) << "r " << r << (wrap ? " wrap" : " clamp");
            EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, 7, 3}));
        }
    }
}

TEST(ImageFilters, NormalizeEncodesSlopesOfTheFirstByte) {
    // Flat: 128, 128, 255 everywhere, alpha kept.
    TestImage flat(IMAGE_RGBA, 3, 2, Bytes(24, 60));
    ASSERT_TRUE(image_normalize(*flat, false));
    Bytes normals = flat.bytes();
    for (size_t i = 0; i < 24; i += 4) EXPECT_EQ(Bytes(normals.begin() + i, normals.begin() + i + 4), (Bytes{128, 128, 255, 60}));
    EXPECT_EQ(flat.dirty(), (std::vector<int32_t>{0, 0, 3, 2}));

    // 2 x 2 heights, stored row 0: 0, 255; row 1: 100, 0 (only the first byte counts).
    const Bytes heights = {0, 9, 9, 255, 9, 9, 100, 9, 9, 0, 9, 9};
    struct Case {
        bool tile;
        Bytes expected;
    } cases[] = {
        // (0,0): right 255 -> dx -1 -> 0; up 100 -> dy -100/255 -> 77.
        // (1,0): right (tile: column 0 = 0; else the next stored pixel, 100); up 0 -> dy 1 -> 255 (a
        //        full slope stays 255 rather than wrapping to 0).
        // (0,1): right 0 -> dx 100/255 -> 178; up (row 0 again) 0 -> 178.
        // (1,1): right (tile: column 0 = 100 -> 77; else the first pixel, 0 -> 128); up 255 -> 0.
        {true, {77, 0, 255, 255, 255, 255, 178, 178, 255, 0, 77, 255}},
        {false, {77, 0, 255, 255, 205, 255, 178, 178, 255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        TestImage image(IMAGE_RGB, 2, 2, heights);
        ASSERT_TRUE(image_normalize(*image, c.tile));
        EXPECT_EQ(image.bytes(), c.expected) << (c.tile ? "tile" : "no tile");
    }

    // Grey images are left as they are, but marked all the same.
    TestImage grey(IMAGE_GREY, 2, 1, {5, 200});
    EXPECT_FALSE(image_normalize(*grey, true));
    EXPECT_EQ(grey.bytes(), (Bytes{5, 200}));
    EXPECT_EQ(grey.dirty(), (std::vector<int32_t>{0, 0, 2, 1}));
}

}  // namespace
