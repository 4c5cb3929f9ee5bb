// Lookup tables over images: which bytes each pixel size maps, rectangles clipped to the image, what
// is marked, and the clamped byte of a computed entry.
#include "support/images/image_luts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "helpers/guarded_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A table that adds delta to every byte (wrapping), so each mapped byte shows which table it went through.
struct AddTable {
    uint8_t entries[256];
    explicit AddTable(int delta) {
        for (int i = 0; i < 256; ++i) entries[i] = static_cast<uint8_t>(i + delta);
    }
};

TEST(ImageLuts, ClampToByteTruncatesInsideAndSaturatesOutside) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {-1, 0}, {0, 0}, {0.99, 0}, {1, 1}, {254.99, 254}, {255, 255}, {1e300, 255},
        {inf, 255}, {-inf, 0}, {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(clamp_to_byte(c.value), c.expected) << c.value;
}

TEST(ImageLuts, ApplyLutMapsColourBytesAndLeavesAlpha) {
    AddTable plus_one(1);
    struct Case {
        uint32_t kind;
        Bytes expected_pixel;
        bool marked;
    } cases[] = {
        {IMAGE_GREY, {11}, true},
        {IMAGE_RGB, {11, 11, 11}, true},
        {IMAGE_RGBA, {11, 11, 11, 10}, true},
    };
    for (const Case& c : cases) {
        GuardedImage guarded(c.kind, 2, 2, 10);
        apply_lut(guarded.image, plus_one.entries);
        EXPECT_EQ(guarded.pixel(1, 1), c.expected_pixel) << "kind " << c.kind;
        EXPECT_TRUE(guarded.dirty_is(0, 0, 2, 2));
    }
    ImageData unknown;  // a kind without a pixel size: nothing, not even marking
    ASSERT_TRUE(unknown.init(9, 2, 2));
    apply_lut(unknown, plus_one.entries);
    EXPECT_EQ(unknown.dirty_max_x, 0);
}

TEST(ImageLuts, ApplyLutRectMapsOnlyTheClippedRectangle) {
    AddTable plus_one(1);
    GuardedImage guarded(IMAGE_RGBA, 4, 3, 10);
    apply_lut_rect(guarded.image, 2, -1, 10, 2, plus_one.entries);  // clipped to (2, 0, 2, 2)
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            bool inside = c >= 2 && r < 2;
            EXPECT_EQ(guarded.pixel(c, r), inside ? (Bytes{11, 11, 11, 10}) : (Bytes{10, 10, 10, 10})) << c << "," << r;
        }
    EXPECT_TRUE(guarded.dirty_is(2, 0, 2, 2));
    EXPECT_TRUE(guarded.guards_intact());

    GuardedImage untouched(IMAGE_GREY, 4, 3, 10);
    apply_lut_rect(untouched.image, 4, 0, 5, 5, plus_one.entries);  // wholly to the right
    apply_lut_rect(untouched.image, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, plus_one.entries);
    EXPECT_EQ(untouched.bytes(), Bytes(12, 10));
    EXPECT_TRUE(untouched.clean());
    EXPECT_TRUE(untouched.guards_intact());
}

TEST(ImageLuts, ApplyLutsTakesOneTablePerColourByteOnRgbAndRgbaOnly) {
    AddTable plus_one(1), plus_two(2), plus_three(3);
    GuardedImage rgba(IMAGE_RGBA, 2, 1, 10);
    apply_luts(rgba.image, plus_one.entries, plus_two.entries, plus_three.entries);
    EXPECT_EQ(rgba.bytes(), (Bytes{11, 12, 13, 10, 11, 12, 13, 10}));
    EXPECT_TRUE(rgba.dirty_is(0, 0, 2, 1));

    GuardedImage grey(IMAGE_GREY, 2, 1, 10);
    apply_luts(grey.image, plus_one.entries, plus_two.entries, plus_three.entries);
    EXPECT_EQ(grey.bytes(), (Bytes{10, 10}));
    EXPECT_TRUE(grey.clean());
}

}  // namespace
