// Whole-image combinations: results on known pixels, and the size and format checks that must log
// their line and leave every image as it was.
#include "support/images/image_combining.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "helpers/image_fixture.h"
#include "helpers/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The difference is absolute, so the order of the sources does not matter: 10 against 30 gives 20
// and 200 against 100 gives 100. Alpha is subtracted like any other byte.
TEST(ImageCombining, DifferenceIsPerByteIncludingAlpha) {
    TestImage a(IMAGE_RGBA, 2, 1, {10, 200, 0, 255, 7, 7, 7, 7});
    TestImage b(IMAGE_RGBA, 2, 1, {30, 100, 0, 0, 7, 7, 7, 7});
    // Filled with 99, which is in neither expected result, so a byte the function skipped would
    // show.
    TestImage out(IMAGE_RGBA, 2, 1, Bytes(8, 99));
    ASSERT_TRUE(image_difference(*out, *a, *b));
    EXPECT_EQ(out.bytes(), (Bytes{20, 100, 0, 255, 0, 0, 0, 0}));
    ASSERT_TRUE(image_difference(*out, *a, *a));
    EXPECT_EQ(out.bytes(), Bytes(8, 0)) << "equal images give zeros, alpha included";
    EXPECT_TRUE(out.clean());
}

// Each refused combination logs its line and changes no image.
TEST(ImageCombining, SizeAndFormatChecksRefuseAndLog) {
    // Each image is filled with its own value from 5 to 10, so the checks at the end can tell
    // which one a refused call wrote to. Byte counts are width times height times pixel size, such
    // as 3 * 2 * 3 = 18 for wide.
    TestImage rgb(IMAGE_RGB, 2, 2, Bytes(12, 5));
    TestImage rgb2(IMAGE_RGB, 2, 2, Bytes(12, 6));
    TestImage rgba(IMAGE_RGBA, 2, 2, Bytes(16, 7));
    TestImage rgba2(IMAGE_RGBA, 2, 2, Bytes(16, 8));
    TestImage wide(IMAGE_RGB, 3, 2, Bytes(18, 9));
    TestImage tall_rgba(IMAGE_RGBA, 2, 3, Bytes(24, 10));
    struct Case {
        const char* logged;
        // A lambda without captures converts to a plain function pointer, so the images come in as
        // six parameters whose order must match the call in the loop below.
        bool (*run)(TestImage&, TestImage&, TestImage&, TestImage&, TestImage&, TestImage&);
    } cases[] = {
        {"RGB Difference failed, image sources are not the same dimensions",
         [](TestImage& rgb, TestImage&, TestImage&, TestImage&, TestImage& wide, TestImage&) { return image_difference(*rgb, *rgb, *wide); }},
        {"RGB Difference failed, images have different formats",
         [](TestImage& rgb, TestImage&, TestImage& rgba, TestImage&, TestImage&, TestImage&) { return image_difference(*rgb, *rgb, *rgba); }},
        {"Image lerp function only works on images with same dimensions",
         [](TestImage& rgb, TestImage& rgb2, TestImage& rgba, TestImage&, TestImage&, TestImage&) { return image_lerp(*rgb, *rgb2, *rgba, *rgb2); }},
        {"Image lerp function only works on images with same dimensions",
         [](TestImage& rgb, TestImage& rgb2, TestImage&, TestImage&, TestImage& wide, TestImage&) { return image_lerp(*rgb, *rgb2, *rgb2, *wide); }},
        {"Image lerp function only works on images with same dimensions",
         [](TestImage&, TestImage&, TestImage& rgba, TestImage&, TestImage&, TestImage& tall) { return image_transfer(*rgba, *tall, 0, 0, 5); }},
        {"Transfer must be done on rgba images",
         [](TestImage& rgb, TestImage&, TestImage& rgba, TestImage&, TestImage&, TestImage&) { return image_transfer(*rgb, *rgba, 0, 0, 5); }},
        {"Distort function currently requires all maps the same dimentions",
         [](TestImage& rgb, TestImage& rgb2, TestImage&, TestImage&, TestImage& wide, TestImage&) { return image_distort(*rgb, 0, 0, 2, 2, *wide, 1, *rgb2); }},
        {"Distort function only works on RGB images currently",
         [](TestImage& rgb, TestImage& rgb2, TestImage& rgba, TestImage&, TestImage&, TestImage&) { return image_distort(*rgb, 0, 0, 2, 2, *rgba, 1, *rgb2); }},
        {"Distort function requires a scale other than 0",
         [](TestImage& rgb, TestImage& rgb2, TestImage&, TestImage&, TestImage&, TestImage&) { return image_distort(*rgb, -1, -1, 5, 5, *rgb, 0, *rgb2); }},
        {"gradient_tint failed, image sources are not the same dimensions",
         [](TestImage& rgb, TestImage&, TestImage&, TestImage&, TestImage& wide, TestImage&) { return image_gradient_tint(*rgb, *wide, 0, ~0u); }},
        {"gradient_tint failed, images have different formats, RGB only supported",
         [](TestImage&, TestImage&, TestImage& rgba, TestImage& rgba2, TestImage&, TestImage&) { return image_gradient_tint(*rgba, *rgba2, 0, ~0u); }},
    };
    // The capture lives for one pass of the loop. Three cases expect the same lerp text, so with a
    // shared capture an earlier line could satisfy a later case.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.run(rgb, rgb2, rgba, rgba2, wide, tall_rgba)) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
    EXPECT_EQ(rgb.bytes(), Bytes(12, 5));
    EXPECT_EQ(rgb2.bytes(), Bytes(12, 6));
    EXPECT_EQ(rgba.bytes(), Bytes(16, 7));
    EXPECT_EQ(rgba2.bytes(), Bytes(16, 8));
    EXPECT_EQ(wide.bytes(), Bytes(18, 9));
    EXPECT_EQ(tall_rgba.bytes(), Bytes(24, 10));
}

// A mask byte of 255 picks the first argument and 0 the second, byte by byte and not per pixel. In
// pixel 0 the mask 0, 255, 0 takes 100 from a, 200 from b and 100 from a.
TEST(ImageCombining, LerpFollowsTheMaskPerByte) {
    TestImage b(IMAGE_RGB, 2, 1, {200, 200, 200, 10, 10, 10});
    TestImage a(IMAGE_RGB, 2, 1, {100, 100, 100, 250, 250, 250});
    TestImage mask(IMAGE_RGB, 2, 1, {0, 255, 0, 255, 0, 255});
    TestImage out(IMAGE_RGB, 2, 1);
    ASSERT_TRUE(image_lerp(*b, *a, *mask, *out));
    EXPECT_EQ(out.bytes(), (Bytes{100, 200, 100, 10, 250, 10}));
}

TEST(ImageCombining, TransferFadesInsideTheRadiusWhereTheSourceShows) {
    // 3 x 1 RGBA. Pixel 0: the centre, source alpha 0: untouched. Pixel 1: distance 1 of radius 2:
    // t = 0.5. Pixel 2: distance 2, not inside the radius: untouched.
    TestImage source(IMAGE_RGBA, 3, 1, {200, 200, 200, 0, 200, 100, 0, 90, 200, 200, 200, 255});
    // Pixel 1 moves halfway to the source: 100 to 150, 100 to 100 and 100 to 50. Its alpha becomes
    // the source's 90, not the halfway value 65. Pixel 0 shows that a source alpha of 0 blocks the
    // transfer even at the centre, where the fade is strongest.
    TestImage destination(IMAGE_RGBA, 3, 1, {10, 20, 30, 40, 100, 100, 100, 40, 50, 60, 70, 80});
    ASSERT_TRUE(image_transfer(*source, *destination, 0, 0, 2.0f));
    EXPECT_EQ(destination.bytes(), (Bytes{10, 20, 30, 40, 150, 100, 50, 90, 50, 60, 70, 80}));
    // At the centre itself the source replaces the destination.
    TestImage source2(IMAGE_RGBA, 1, 1, {1, 2, 3, 4});
    // The result alpha is 4 although the destination had 9, so the larger alpha is not what is
    // kept.
    TestImage destination2(IMAGE_RGBA, 1, 1, {9, 9, 9, 9});
    ASSERT_TRUE(image_transfer(*source2, *destination2, 0, 0, 0.5f));
    EXPECT_EQ(destination2.bytes(), (Bytes{1, 2, 3, 4}));
    // A radius of 0 or below reaches no pixel; coordinates far outside are harmless.
    ASSERT_TRUE(image_transfer(*source2, *destination2, 0, 0, 0.0f));
    // With a centre at INT_MIN, the offset 0 - INT_MIN does not fit in 32 bits, so distances need
    // a wider type.
    ASSERT_TRUE(image_transfer(*source2, *destination2, INT_MIN, INT_MAX, 1e30f));
    // The first transfer rewrote this pixel, yet the image is still clean: the function changes
    // bytes without marking them dirty.
    EXPECT_TRUE(destination2.clean());
}

TEST(ImageCombining, DistortDisplacesInsideTheWindowAndWraps) {
    // 4 x 2 RGB source, pixel (j, r) red = 10 r + j. The map moves one column right (129 / 1) and one
    // row up (129) everywhere; the window x < j <= x + w, y < r < y + h.
    Bytes source_bytes(24);
    // Only red is set; green and blue stay 0. Row 1, column 2 gets 12 at byte (1 * 4 + 2) * 3 =
    // 18.
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 4; ++j) source_bytes[(r * 4 + j) * 3] = static_cast<uint8_t>(10 * r + j);
    Bytes map_bytes(24);
    // A map byte of 128 stands for no shift, so 129 is a shift of 1 before the division by the
    // scale.
    for (size_t i = 0; i < 24; i += 3) map_bytes[i] = map_bytes[i + 1] = 129;
    auto reds = [](const TestImage& image) {
        Bytes out;
        Bytes all = image.bytes();
        for (size_t i = 0; i < all.size(); i += 3) out.push_back(all[i]);
        return out;
    };
    // In the first case output pixel (0, 0) reads source (1, 1), which is 11, and column 3 wraps
    // to column 0, giving 10. Scale -1 reverses the shift, so (0, 0) reads (3, 1), which is 13.
    // Adding two INT_MAX values overflows int32, so the window's far edges need wider arithmetic.
    struct Case {
        int32_t x, y, w, h, scale;
        Bytes expected;
    } cases[] = {
        {-1, -1, 4, 3, 1, {11, 12, 13, 10, 1, 2, 3, 0}},        // everywhere: shifted and wrapped
        {0, -1, 2, 3, 1, {0, 12, 13, 3, 10, 2, 3, 13}},         // columns 1 and 2 only
        {-1, 0, 4, 2, 1, {0, 1, 2, 3, 1, 2, 3, 0}},             // row 1 only (row 0 is not above y)
        {-1, -1, 4, 3, 2, {0, 1, 2, 3, 10, 11, 12, 13}},        // 1 / 2 is 0: no displacement
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, {0, 1, 2, 3, 10, 11, 12, 13}},
        {-5, -5, INT_MAX, INT_MAX, -1, {13, 10, 11, 12, 3, 0, 1, 2}},
    };
    // Pixels outside the window are expected to equal the source, so the function has to fill the
    // whole output and not just the window.
    for (const Case& c : cases) {
        TestImage source(IMAGE_RGB, 4, 2, source_bytes);
        TestImage map(IMAGE_RGB, 4, 2, map_bytes);
        TestImage out(IMAGE_RGB, 4, 2);
        ASSERT_TRUE(image_distort(*source, c.x, c.y, c.w, c.h, *map, c.scale, *out));
        EXPECT_EQ(reds(out), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h << " scale " << c.scale;
    }
}

TEST(ImageCombining, GradientTintMapsTheDriverBetweenTwoColours) {
    // Red from 200 to 100, green from 0 to 255, blue from 50 to 50; alpha parts are ignored.
    const uint32_t from = 0xC8003211, to = 0x64FF3222;
    // A driver byte of 0 gives the first colour and 255 the second. For 128 red is 200 - 100 * 128
    // / 255 = 149.8, stored as 149, so the fraction is dropped.
    TestImage driver(IMAGE_RGB, 3, 1, {255, 255, 255, 0, 0, 0, 128, 128, 128});
    TestImage destination(IMAGE_RGB, 3, 1);
    ASSERT_TRUE(image_gradient_tint(*destination, *driver, from, to));
    EXPECT_EQ(destination.bytes(), (Bytes{100, 255, 50, 200, 0, 50, 149, 128, 50}));
    EXPECT_TRUE(destination.clean());
}

// Alpha counts like the other bytes: 1 to 7 add up to 28, and 255 more makes 283.
TEST(ImageCombining, SumAddsEveryByteAndWrapsAt32Bits) {
    TestImage small(IMAGE_RGBA, 2, 1, {1, 2, 3, 4, 5, 6, 7, 255});
    EXPECT_EQ(image_sum(*small), 283);
    // 4096 x 4096 RGBA of 255s: 255 * 2^26 wraps to -2^26.
    TestImage big(IMAGE_RGBA, 4096, 4096, {});
    std::fill(big->pixels, big->pixels + big->byte_length, 255);
    // The exact sum is 2^34 - 2^26. Since 2^34 is a multiple of 2^32, the low 32 bits read as
    // signed are -2^26. Signed overflow is undefined in C++, so the adding cannot rely on a plain
    // int32 total.
    EXPECT_EQ(image_sum(*big), -(1 << 26));
}

}  // namespace
