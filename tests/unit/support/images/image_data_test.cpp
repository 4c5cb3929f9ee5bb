// The image record: sizes per kind, ownership, the dirty rectangle, clipping, fills, grey to RGB,
// alpha and the reordering of interlaced rows.
#include "support/images/image_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "helpers/guarded_image.h"

namespace {

// An unknown kind or a zero width is valid but has no bytes and no array. A negative size is
// refused, and so is 40000 x 40000 RGBA: the 1.6 billion pixels still fit in int32, but four bytes
// for each make 6.4 billion, so the check has to cover the last multiplication too.
TEST(ImageData, InitSizesEachKindAndRefusesWhatDoesNotFit) {
    struct Case {
        uint32_t kind;
        int32_t width, height, bytes_per_pixel, byte_length;
        bool valid;
    } cases[] = {
        {IMAGE_GREY, 5, 3, 1, 15, true},   {IMAGE_RGB, 5, 3, 3, 45, true},
        {IMAGE_BGR, 2, 2, 3, 12, true},    {IMAGE_RGBA, 4, 1, 4, 16, true},
        {9, 4, 4, 0, 0, true},             {IMAGE_RGBA, 0, 7, 4, 0, true},
        {IMAGE_RGBA, -1, 7, 4, 0, false},  {IMAGE_RGBA, 40000, 40000, 4, 0, false},
    };
    for (const Case& c : cases) {
        ImageData image;
        EXPECT_EQ(image.init(c.kind, c.width, c.height), c.valid) << c.kind << " " << c.width << "x" << c.height;
        // The pixel size is set even when init refuses the dimensions, while the byte length stays
        // 0.
        EXPECT_EQ(image.bytes_per_pixel, c.bytes_per_pixel);
        EXPECT_EQ(image.byte_length, c.byte_length);
        EXPECT_EQ(image.owns_pixels, c.byte_length > 0 ? 1 : 0);
        EXPECT_EQ(image.pixels != nullptr, c.byte_length > 0);
        // The clean state is an inverted rectangle, with the minimum at the width and the maximum
        // at 0, so the first mark can be merged by plain minimum and maximum.
        EXPECT_EQ(image.dirty_min_x, image.width);
        EXPECT_EQ(image.dirty_max_y, 0);
        // Also called for records that hold no array, so releasing nothing has to work.
        image.release_pixels();
    }
    uint8_t outside[12] = {};
    ImageData over;
    ASSERT_TRUE(over.init(IMAGE_RGB, 2, 2, outside));
    EXPECT_EQ(over.pixels, outside);
    EXPECT_EQ(over.owns_pixels, 0) << "caller-supplied pixels stay the caller's";
    // The array is on the stack, so the release must go by owns_pixels and not try to free it.
    over.release_pixels();
}

// The first mark spans x 2 to 3 and y 3 to 4, the second x -5 to -3 and y 4 to 24. Their union
// reaches outside the 10 x 8 image at -5 and 24, so code that reads the rectangle cannot take it
// as valid pixel coordinates.
TEST(ImageData, DirtyRectangleIsAnUnclippedUnionAndClipRectCutsToTheImage) {
    ImageData image;
    ASSERT_TRUE(image.init(IMAGE_GREY, 10, 8));
    image.mark_dirty(2, 3, 1, 1);
    image.mark_dirty(-5, 4, 2, 20);
    EXPECT_EQ(image.dirty_min_x, -5);
    EXPECT_EQ(image.dirty_min_y, 3);
    EXPECT_EQ(image.dirty_max_x, 3);
    EXPECT_EQ(image.dirty_max_y, 24);

    struct Case {
        int32_t x, y, w, h, cx, cy, cw, ch;
    } cases[] = {
        {1, 1, 3, 3, 1, 1, 3, 3},
        {-2, -1, 5, 4, 0, 0, 5, 4},  // the corner moves, the size stays
        {8, 6, 5, 5, 8, 6, 2, 2},
    };
    for (const Case& c : cases) {
        // clip_rect changes its arguments through pointers, so it gets copies and the case stays
        // as written. For {8, 6, 5, 5} it leaves 10 - 8 = 2 columns and 8 - 6 = 2 rows.
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        image.clip_rect(&x, &y, &w, &h);
        EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{c.cx, c.cy, c.cw, c.ch}));
    }
    image.release_pixels();
}

// The colour is packed with red in the highest byte and alpha in the lowest. BGR gets the same
// byte order as RGB here: fill does not swap red and blue for it.
TEST(ImageData, FillTakesTheColourPartsEachPixelSizeHolds) {
    struct Case {
        uint32_t kind;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {IMAGE_GREY, {0x80}},  // grey takes the lowest (alpha) byte, not the red part
        {IMAGE_RGB, {0xFF, 0x22, 0x33}},
        {IMAGE_BGR, {0xFF, 0x22, 0x33}},
        {IMAGE_RGBA, {0xFF, 0x22, 0x33, 0x80}},
    };
    for (const Case& c : cases) {
        GuardedImage guarded(c.kind, 3, 2, 7);
        guarded.image.fill(0xFF223380u);
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t col = 0; col < 3; ++col) EXPECT_EQ(guarded.pixel(col, r), c.pixel) << "kind " << c.kind;
        EXPECT_TRUE(guarded.dirty_is(0, 0, 3, 2));
        EXPECT_TRUE(guarded.guards_intact());
    }
}

TEST(ImageData, FillRectClipsToTheImageAndMarksWhatItFilled) {
    struct Case {
        int32_t x, y, w, h;
        int32_t cx, cy, cw, ch;  // the filled (and marked) rectangle; cw 0 for none
    } cases[] = {
        {1, 1, 2, 2, 1, 1, 2, 2},
        {-2, -1, 4, 3, 0, 0, 4, 3},           // the corner moves to 0, the size stays
        {3, 2, 10, 10, 3, 2, 2, 2},           // cut at the right and top edges
        {5, 0, 2, 2, 0, 0, 0, 0},             // wholly to the right
        {0, 4, 2, 2, 0, 0, 0, 0},             // wholly above
        {1, 1, -3, 2, 0, 0, 0, 0},            // a negative size has no area
        {INT32_MAX, 1, 10, 1, 0, 0, 0, 0},    // corner plus size past the int32 range
        {1, INT32_MAX - 1, 2, INT32_MAX, 0, 0, 0, 0},
        {-5, -5, INT32_MAX, INT32_MAX, 0, 0, 5, 4},
    };
    // INT32_MAX + 10 does not fit in int32. If the sum wrapped to a negative number, a rectangle
    // far to the right could pass for one that overlaps the image.
    for (const Case& c : cases) {
        GuardedImage guarded(IMAGE_RGB, 5, 4, 0);
        guarded.image.fill_rect(c.x, c.y, c.w, c.h, 0x102030FFu);
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t col = 0; col < 5; ++col) {
                // The far edges are exclusive, so {3, 2, 2, 2} covers columns 3 and 4 and rows 2
                // and 3. With cw 0 no column qualifies, and the whole image is expected to stay 0.
                bool inside = col >= c.cx && col < c.cx + c.cw && r >= c.cy && r < c.cy + c.ch;
                EXPECT_EQ(guarded.pixel(col, r), inside ? (std::vector<uint8_t>{0x10, 0x20, 0x30})
                                                        : (std::vector<uint8_t>{0, 0, 0}))
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << col << "," << r;
            }
        if (c.cw > 0) {
            EXPECT_TRUE(guarded.dirty_is(c.cx, c.cy, c.cw, c.ch)) << c.x << "," << c.y;
        } else {
            EXPECT_TRUE(guarded.clean()) << "nothing filled, nothing marked: " << c.x << "," << c.y;
        }
        EXPECT_TRUE(guarded.guards_intact());
    }
}

// Each grey value is repeated three times, so the record grows from 3 to 9 bytes and its kind,
// length and dirty rectangle change with it.
TEST(ImageData, GreyBecomesRgbAndAlphaIsSetOnRgbaOnly) {
    ImageData grey;
    ASSERT_TRUE(grey.init(IMAGE_GREY, 3, 1));
    grey.pixels[0] = 0;
    grey.pixels[1] = 100;
    grey.pixels[2] = 255;
    grey.grey_to_rgb();
    EXPECT_EQ(grey.kind, IMAGE_RGB);
    EXPECT_EQ(grey.byte_length, 9);
    EXPECT_EQ(std::vector<uint8_t>(grey.pixels, grey.pixels + 9), (std::vector<uint8_t>{0, 0, 0, 100, 100, 100, 255, 255, 255}));
    EXPECT_EQ(grey.dirty_max_x, 3);
    grey.set_alpha(7);  // not RGBA: nothing, not even marking
    // Byte 3 is where the first alpha would be if the RGB data were treated as 4-byte pixels, so a
    // wrong write would show here.
    EXPECT_EQ(grey.pixels[3], 100);
    grey.release_pixels();

    ImageData rgba;
    ASSERT_TRUE(rgba.init(IMAGE_RGBA, 2, 1));
    std::fill(rgba.pixels, rgba.pixels + 8, 1);
    rgba.set_alpha(200);
    EXPECT_EQ(std::vector<uint8_t>(rgba.pixels, rgba.pixels + 8), (std::vector<uint8_t>{1, 1, 1, 200, 1, 1, 1, 200}));
    // The clone has its own pixel array, so the two are freed separately: the clone by
    // image_data_destroy, the local record by release_pixels.
    ImageData* copy = image_data_clone(rgba);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pixels, rgba.pixels);
    EXPECT_EQ(copy->dirty_max_x, 0) << "a clone starts clean";
    EXPECT_EQ(copy->pixels[7], 200);
    image_data_destroy(copy);
    rgba.release_pixels();
}

// Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1. For height 10 the targets are 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so decoded row 1
// belongs in row 8.
TEST(ImageData, DeinterlacingPlacesEveryDecodedRowOnceForEveryHeight) {
    // Heights up to 4 have no rows in the second pass, and height 1 has none after the first, so
    // empty passes are covered as well as partly filled ones.
    for (int32_t height = 1; height <= 20; ++height) {
        ImageData image;
        ASSERT_TRUE(image.init(IMAGE_RGB, 1, height));
        // The red byte carries the decoded row number, so a row can be recognised after the move.
        for (int32_t r = 0; r < height; ++r) image.pixels[3 * r] = static_cast<uint8_t>(r);  // decoded order
        image.deinterlace_rows();
        std::vector<int32_t> expected;  // the decoded row each target row receives
        std::vector<int32_t> order;
        for (int32_t y = 0; y < height; y += 8) order.push_back(y);
        for (int32_t y = 4; y < height; y += 8) order.push_back(y);
        for (int32_t y = 2; y < height; y += 4) order.push_back(y);
        for (int32_t y = 1; y < height; y += 2) order.push_back(y);
        // A pixel byte cannot equal -1, so a target row that no pass reached would fail the
        // comparison.
        expected.assign(static_cast<size_t>(height), -1);
        // This inverts the order: order gives the target of each decoded row, expected the decoded
        // row for each target.
        for (size_t k = 0; k < order.size(); ++k) expected[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
        for (int32_t y = 0; y < height; ++y) EXPECT_EQ(image.pixels[3 * y], expected[static_cast<size_t>(y)]) << "height " << height << " row " << y;
        image.release_pixels();
    }
}

}  // namespace

namespace {

// A limit of 0 means no limit on that side. With both set, the tighter one decides: 400 x 100 in
// 200 x 200 is halved to 200 x 50. A side that would shrink below one pixel stays at 1, as with
// 1000 x 1 in 10 x 10.
TEST(ImageData, FitWithinShrinksToTheLimitsKeepingTheRatioAndNeverEnlarges) {
    struct Case {
        int32_t width, height, max_width, max_height, fitted_width, fitted_height;
    } cases[] = {
        {200, 50, 100, 0, 100, 25}, {50, 200, 0, 400, 50, 200},  {400, 100, 200, 200, 200, 50},
        {400, 100, 500, 500, 400, 100}, {100, 400, 200, 200, 50, 200}, {300, 300, 0, 0, 300, 300},
        {300, 300, 0, 30, 30, 30},  {1000, 1, 10, 10, 10, 1},
    };
    for (const Case& c : cases) {
        ImageData image;
        ASSERT_TRUE(image.init(IMAGE_RGB, c.width, c.height));
        // Averaging equal values returns the same value, so a last byte other than 90 would mean
        // that the resampling read or weighted something wrongly.
        std::fill(image.pixels, image.pixels + image.byte_length, uint8_t{90});
        // True is also expected when the image already fits and keeps its size.
        EXPECT_TRUE(image.fit_within(c.max_width, c.max_height));
        EXPECT_EQ(image.width, c.fitted_width) << c.width << "x" << c.height << " in " << c.max_width << "x" << c.max_height;
        EXPECT_EQ(image.height, c.fitted_height) << c.width << "x" << c.height << " in " << c.max_width << "x" << c.max_height;
        EXPECT_EQ(image.byte_length, image.width * image.height * 3);
        EXPECT_EQ(image.pixels[image.byte_length - 1], 90) << "a flat colour stays flat";
        image.release_pixels();
    }
}

// The first 2 x 2 block averages (0 + 20 + 80 + 100) / 4 = 50, the second (40 + 60 + 120 + 140) /
// 4 = 90. The tolerance of 1 leaves room for rounding in the resampler.
TEST(ImageData, FitWithinResamplesIntoAnOwnedArrayAndMarksAll) {
    uint8_t outside[4 * 2] = {0, 20, 40, 60, 80, 100, 120, 140};  // 4 x 2 grey over caller pixels
    ImageData image;
    ASSERT_TRUE(image.init(IMAGE_GREY, 4, 2, outside));
    ASSERT_TRUE(image.fit_within(2, 0));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    // Shrinking moves the record from the caller's array to one of its own, so the release at the
    // end now has something to free.
    EXPECT_EQ(image.owns_pixels, 1);
    EXPECT_NE(image.pixels, outside);
    EXPECT_NEAR(image.pixels[0], 50, 1);  // the mean of each 2 x 2 block under linear halving
    EXPECT_NEAR(image.pixels[1], 90, 1);
    // The dirty rectangle is in the new size, 2 x 1, not the old 4 x 2.
    EXPECT_EQ(image.dirty_min_x, 0);
    EXPECT_EQ(image.dirty_max_x, 2);
    EXPECT_EQ(image.dirty_max_y, 1);
    image.release_pixels();
}

}  // namespace
