// The colour matrix: sepia and monochrome on known colours, clamping, alpha and the sizes it skips.
#include "support/images/colour_matrix.h"

#include <gtest/gtest.h>

#include <vector>

#include "helpers/guarded_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Results are truncated, not rounded: white's blue is 0.937 * 255 = 238.9 and is expected as 238.
// Alpha passes through unchanged.
TEST(ColourMatrix, SepiaAndMonochromeOfKnownColours) {
    struct Case {
        void (*operation)(ImageData&);
        Bytes in, out;
    } cases[] = {
        {image_sepia, {255, 255, 255, 40}, {255, 255, 238, 40}},  // 1.351, 1.203, 0.937 of 255 before clamping
        {image_sepia, {10, 20, 30, 40}, {24, 22, 17, 40}},
        {image_sepia, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {image_monochrome, {255, 255, 255, 1}, {255, 255, 255, 1}},
        {image_monochrome, {100, 0, 0, 1}, {30, 30, 30, 1}},
        {image_monochrome, {0, 100, 210, 1}, {82, 82, 82, 1}},
    };
    for (const Case& c : cases) {
        GuardedImage rgba(IMAGE_RGBA, 1, 1);
        rgba.set_pixel(0, 0, c.in);
        c.operation(rgba.image);
        EXPECT_EQ(rgba.pixel(0, 0), c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
        EXPECT_TRUE(rgba.dirty_is(0, 0, 1, 1));

        // The same colours run again without alpha, so only the first three expected bytes are
        // compared.
        GuardedImage rgb(IMAGE_RGB, 1, 1);
        rgb.set_pixel(0, 0, c.in);
        c.operation(rgb.image);
        EXPECT_EQ(rgb.pixel(0, 0), Bytes(c.out.begin(), c.out.begin() + 3));
    }
}

TEST(ColourMatrix, OffsetsClampAndGreyIsSkipped) {
    // Swap red and blue, add 100 to green, subtract 50 from blue.
    const double m[16] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 100, -50, 0};
    GuardedImage rgb(IMAGE_RGB, 2, 1);
    rgb.set_pixel(0, 0, {10, 200, 30});
    rgb.set_pixel(1, 0, {255, 100, 0});
    // The last row of the matrix holds the offsets, and sums are clamped to 0..255. For {10, 200,
    // 30}, red takes 30, green is 200 + 100 = 300 and clamps to 255, and blue is 10 - 50 = -40 and
    // clamps to 0. The second pixel's blue, 255 - 50 = 205, needs no clamping.
    apply_colour_matrix(rgb.image, m);
    EXPECT_EQ(rgb.pixel(0, 0), (Bytes{30, 255, 0}));
    EXPECT_EQ(rgb.pixel(1, 0), (Bytes{0, 200, 205}));

    // A skipped image keeps its bytes and is not marked dirty either.
    GuardedImage grey(IMAGE_GREY, 2, 1, 77);
    image_sepia(grey.image);
    EXPECT_EQ(grey.bytes(), (Bytes{77, 77}));
    EXPECT_TRUE(grey.clean());
}

}  // namespace
