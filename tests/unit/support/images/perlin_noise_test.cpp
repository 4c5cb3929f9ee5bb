// Perlin-style noise: the value noise repeats with its period, tiled fields continue across their
// edges, fields follow the thread's random sequence, and degenerate arguments give defined bytes.
#include "support/images/perlin_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "helpers/guarded_image.h"
#include "helpers/log_capture.h"
#include "support/values/math_natives.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PerlinNoise, ValueNoiseRepeatsWithItsPeriod) {
    // The largest period still allows exact comparison: floats from 2^20 up to 2^21 are 1/8 apart,
    // and every x and y here is a multiple of 1/8, so adding the period loses no bits. A
    // coordinate such as 0.1 would be rounded and could miss the equality.
    for (int32_t period : {1, 2, 4, 16, 1 << 20}) {
        for (float x : {0.0f, 0.25f, 0.5f, 3.75f}) {
            for (float y : {0.0f, 0.5f, 2.125f}) {
                float p = static_cast<float>(period);
                float value = perlin_value_noise(x, y, period);
                EXPECT_EQ(perlin_value_noise(x + p, y, period), value) << period << " " << x << " " << y;
                EXPECT_EQ(perlin_value_noise(x, y + p, period), value) << period << " " << x << " " << y;
                EXPECT_GE(value, -1.0f);
                EXPECT_LE(value, 1.0f);
            }
        }
    }
    // A period of zero or less has no lattice to repeat, and the answer is a plain 0.
    EXPECT_EQ(perlin_value_noise(0.5f, 0.5f, 0), 0.0f);
    EXPECT_EQ(perlin_value_noise(0.5f, 0.5f, -4), 0.0f);
}

// The largest difference between neighbouring columns (or rows) of a grey image, and the largest
// between its last and first column (or row).
struct Steps {
    // Both are maxima that start at 0, so an image one column wide would report 0 for each in
    // column_steps.
    int inside = 0, across_edge = 0;
};

// Only the first channel is compared, which is the whole pixel for grey. The bytes widen to int
// before the subtraction, so a falling step such as 10 - 200 gives -190 and then 190.
Steps column_steps(const GuardedImage& image) {
    Steps steps;
    for (int32_t r = 0; r < image.image.height; ++r) {
        for (int32_t c = 0; c + 1 < image.image.width; ++c)
            steps.inside = std::max(steps.inside, std::abs(image.pixel(c, r)[0] - image.pixel(c + 1, r)[0]));
        steps.across_edge =
            std::max(steps.across_edge, std::abs(image.pixel(image.image.width - 1, r)[0] - image.pixel(0, r)[0]));
    }
    return steps;
}

// The same measure as column_steps with the axes exchanged; the last row is the top of the
// picture, as rows run from the bottom up.
Steps row_steps(const GuardedImage& image) {
    Steps steps;
    for (int32_t c = 0; c < image.image.width; ++c) {
        for (int32_t r = 0; r + 1 < image.image.height; ++r)
            steps.inside = std::max(steps.inside, std::abs(image.pixel(c, r)[0] - image.pixel(c, r + 1)[0]));
        steps.across_edge =
            std::max(steps.across_edge, std::abs(image.pixel(c, image.image.height - 1)[0] - image.pixel(c, 0)[0]));
    }
    return steps;
}

TEST(PerlinNoise, TiledFieldsContinueAcrossTheirEdges) {
    random_seed(11);
    GuardedImage image(IMAGE_GREY, 64, 48, 0);
    image_perlin(image.image, 0, 0, 64, 48, 2.0f, 0, 4, true);
    Bytes bytes = image.bytes();
    EXPECT_EQ(*std::min_element(bytes.begin(), bytes.end()), 0) << "normalised to the full range";
    // One level of slack allows for rounding at the upper end of the stretch, whereas the minimum
    // has to reach 0 exactly.
    EXPECT_GE(*std::max_element(bytes.begin(), bytes.end()), 254);
    Steps columns = column_steps(image), rows = row_steps(image);
    // A seam counts as continuous when it is no sharper than the steepest step between neighbours
    // elsewhere in the field.
    EXPECT_LE(columns.across_edge, columns.inside) << "right edge continues into the left";
    EXPECT_LE(rows.across_edge, rows.inside) << "top edge continues into the bottom";
    EXPECT_TRUE(image.dirty_is(0, 0, 64, 48));

    // Without tile the field does not wrap: its edges are as unrelated as any two distant columns.
    random_seed(11);
    // This second image starts from the same seed, so its result does not depend on how many draws
    // the tiled call made.
    GuardedImage open(IMAGE_GREY, 64, 48, 0);
    image_perlin(open.image, 0, 0, 64, 48, 1.0f, 2.0f, 4, false);
    EXPECT_GT(column_steps(open).across_edge, column_steps(open).inside);
}

TEST(PerlinNoise, GradientFieldsFollowTheThreadsSequenceWithoutSeedingIt) {
    // The fill of 7 is what the alpha check further down expects to find untouched.
    GuardedImage first(IMAGE_RGBA, 20, 20, 7), second(IMAGE_RGBA, 20, 20, 7), third(IMAGE_RGBA, 20, 20, 7);
    random_seed(3);
    image_perlin(first.image, 0, 0, 20, 20, 1.5f, 2.0f, 3, false);
    // Seeding again rewinds the sequence, so the second field must equal the first. The third call
    // has no seed before it and therefore continues with later draws.
    random_seed(3);
    image_perlin(second.image, 0, 0, 20, 20, 1.5f, 2.0f, 3, false);
    image_perlin(third.image, 0, 0, 20, 20, 1.5f, 2.0f, 3, false);  // the sequence goes on
    EXPECT_EQ(first.bytes(), second.bytes());
    EXPECT_NE(second.bytes(), third.bytes());
    EXPECT_EQ(first.pixel(5, 5)[3], 7) << "alpha unchanged";
    // Red and blue agree because one noise value goes to the colour channels of a pixel.
    EXPECT_EQ(first.pixel(5, 5)[0], first.pixel(5, 5)[2]);
}

TEST(PerlinNoise, TiledFieldsAreTheSameWhateverTheSequence) {
    // The random lattice offsets are whole periods of every octave, so they move nothing.
    random_seed(4);
    // Two draws are thrown away and the third is remembered. After the tiled call from the same
    // seed, the next draw must be that third one, which proves that exactly two were used.
    random_next();
    random_next();
    int after_offsets = random_next();
    GuardedImage first(IMAGE_GREY, 20, 20, 7), second(IMAGE_GREY, 20, 20, 7);
    // The two fields get different seeds on purpose, the reverse of the gradient test above.
    random_seed(3);
    image_perlin(first.image, 0, 0, 20, 20, 1.5f, 0, 3, true);
    random_seed(4);
    image_perlin(second.image, 0, 0, 20, 20, 1.5f, 0, 3, true);
    EXPECT_EQ(first.bytes(), second.bytes());
    EXPECT_EQ(random_next(), after_offsets) << "the offsets still take two draws";
}

TEST(PerlinNoise, NonTilingModeLogsItsArguments) {
    LogCapture log;
    GuardedImage image(IMAGE_GREY, 4, 4);
    image_perlin(image.image, 0, 0, 4, 4, 0.5f, 2.0f, 3, false);
    // Both floats appear with six decimals, and the space at the end is part of the expected text.
    EXPECT_TRUE(log.contains("Using non tiling perlin noise 0.500000 2.000000 3 "));
}

TEST(PerlinNoise, DegenerateArgumentsGiveDefinedBytesInsideTheImage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        int32_t octaves;
        bool tile;
        bool all_zero;  // no range to stretch over
    } cases[] = {
        {2, 2, 0, true, true},        {2, 2, 0, false, true},  {2, 2, -3, false, true},
        {nan, 2, 3, true, true},      {2, nan, 3, false, true}, {0, 2, 3, true, false},
        {2, 0, 3, false, false},      {1, inf, 3, false, true}, {1, 2, 1000, false, false},
        {1, 2, INT32_MAX, true, false},
    };
    for (const Case& c : cases) {
        // Seeding inside the loop gives each case the same sequence, however many draws the case
        // before it used.
        random_seed(5);
        GuardedImage image(IMAGE_RGB, 6, 5, 200);
        image_perlin(image.image, -2, 1, 4, 10, c.a, c.b, c.octaves, c.tile);  // clipped to (0, 1, 4, 4)
        // Columns 0 to 3 of rows 1 to 4 may change. Row 0 and columns 4 and 5 lie outside the
        // clipped area and must keep the fill of 200.
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t col = 0; col < 6; ++col)
                if (r == 0 || col >= 4) {
                    EXPECT_EQ(image.pixel(col, r), (Bytes{200, 200, 200})) << col << "," << r;
                }
        // Pixel (1, 2) lies inside the clipped area and stands for it. Cases without the flag have
        // no fixed values, so they are held only to the bounds, the dirty area and the guards.
        if (c.all_zero) {
            EXPECT_EQ(image.pixel(1, 2), (Bytes{0, 0, 0})) << c.a << " " << c.b << " " << c.octaves;
        }
        EXPECT_TRUE(image.dirty_is(0, 1, 4, 4));
        EXPECT_TRUE(image.guards_intact());
    }
}

}  // namespace
