// Colour limits and replacement: which colour part each byte meets, the two log lines of the sizes
// replacement does not handle, and rectangles clipped to the image.
#include "support/images/colour_limits.h"

#include <gtest/gtest.h>

#include <vector>

#include "helpers/guarded_image.h"
#include "helpers/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A byte below its low part or above its high part is changed, and a byte equal to either bound
// stays. Clamp moves it to the bound it passed, so red 0 becomes 20 and green 255 becomes 210.
// Cutoff sends it to the end of the byte range instead: 19 becomes 0, 211 becomes 255, while 20
// and 210 are kept.
TEST(ColourLimits, ClampAndCutoffPairEachByteWithItsColourPart) {
    // Low colour red 20, green 30, blue 40, alpha 50; high 200, 210, 220, 230.
    const uint32_t low = 0x141E2832u, high = 0xC8D2DCE6u;
    struct Case {
        void (*operation)(ImageData&, uint32_t, uint32_t);
        uint32_t kind;
        Bytes in, out;
    } cases[] = {
        {image_clamp, IMAGE_RGBA, {0, 255, 35, 40}, {20, 210, 40, 50}},
        {image_clamp, IMAGE_RGBA, {25, 35, 225, 240}, {25, 35, 220, 230}},
        {image_clamp, IMAGE_RGB, {0, 255, 100}, {20, 210, 100}},
        {image_clamp, IMAGE_GREY, {10}, {20}},   // grey meets the red parts
        {image_clamp, IMAGE_GREY, {205}, {200}},
        {image_cutoff, IMAGE_RGBA, {19, 211, 40, 231}, {0, 255, 40, 255}},
        {image_cutoff, IMAGE_RGBA, {20, 210, 39, 49}, {20, 210, 0, 0}},
        {image_cutoff, IMAGE_GREY, {19}, {0}},
        {image_cutoff, IMAGE_GREY, {201}, {255}},
    };
    for (const Case& c : cases) {
        GuardedImage image(c.kind, 1, 1);
        image.set_pixel(0, 0, c.in);
        c.operation(image.image, low, high);
        EXPECT_EQ(image.pixel(0, 0), c.out) << "kind " << c.kind << " first byte " << int(c.in[0]);
        EXPECT_TRUE(image.clean()) << "neither marks";
    }
}

TEST(ColourLimits, ReplaceColorChangesExactMatchesInsideTheClippedRectangle) {
    GuardedImage image(IMAGE_RGB, 4, 2);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 4; ++c) image.set_pixel(c, r, {10, 20, 30});
    image.set_pixel(1, 0, {10, 20, 31});  // a near match
    // The negative left edge moves to 0 but the width stays 2, so column 1 is still inside. The
    // near match placed there therefore tests the comparison and not the clipping.
    image_replace_color(image.image, -1, 0, 2, 1, 0x0A141EFFu, 0x010203FFu);  // clipped to (0, 0, 2, 1)
    EXPECT_EQ(image.pixel(0, 0), (Bytes{1, 2, 3}));
    EXPECT_EQ(image.pixel(1, 0), (Bytes{10, 20, 31}));
    EXPECT_EQ(image.pixel(2, 0), (Bytes{10, 20, 30})) << "outside the rectangle";
    EXPECT_EQ(image.pixel(0, 1), (Bytes{10, 20, 30}));
    // The mark covers the whole clipped rectangle, including column 1, whose pixel did not change.
    EXPECT_TRUE(image.dirty_is(0, 0, 2, 1));

    image_replace_color(image.image, 0, 0, 4, 2, 0x0A141E00u, 0x040506FFu);  // alpha parts play no part
    EXPECT_EQ(image.pixel(3, 1), (Bytes{4, 5, 6}));
    // Adding these extents to the origin would overflow 32 bits, since 2 + INT32_MAX does not fit.
    // The clip still has to reach the last column and row.
    image_replace_color(image.image, 2, 1, INT32_MAX, INT32_MAX, 0x040506FFu, 0x070809FFu);
    EXPECT_EQ(image.pixel(3, 1), (Bytes{7, 8, 9}));
    EXPECT_TRUE(image.guards_intact());
}

TEST(ColourLimits, ReplaceColorOnGreyAndRgbaLogsAndOnlyMarks) {
    struct Case {
        uint32_t kind;
        const char* line;
    } cases[] = {
        {IMAGE_GREY, "replace color not implemented for mono images"},
        {IMAGE_RGBA, "replace color not implemented for rgba images"},
    };
    for (const Case& c : cases) {
        GuardedImage image(c.kind, 3, 3, 0);
        LogCapture log;
        // The image is all zero and black is the colour sought, so a replacement that did run
        // would turn bytes to 255 and fail the check below. The 5 by 5 request starting at (1, 1)
        // is cut to the 2 by 2 corner of the 3 by 3 image.
        image_replace_color(image.image, 1, 1, 5, 5, 0x000000FFu, 0xFFFFFFFFu);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(image.bytes(), Bytes(9u * image.image.bytes_per_pixel, 0));
        EXPECT_TRUE(image.dirty_is(1, 1, 2, 2));
    }
}

}  // namespace
