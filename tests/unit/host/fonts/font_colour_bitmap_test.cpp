// Colour glyph bitmaps: premultiplied BGRA from FreeType to straight RGBA for the texture pages.
#include "host/fonts/font_colour_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FontColourBitmap, ScalesPremultipliedAndStraightensAlpha) {
    // One opaque orange texel among three transparent ones, premultiplied BGRA.
    const uint8_t bgra[] = {0x20, 0x80, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(colour_bitmap_to_rgba(bgra, 2, 2, 8, 2, 2, &rgba));
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<uint8_t>{0xFF, 0x80, 0x20, 0xFF}));
    // Halved: a quarter covered, still orange (averaging straight colours would darken it).
    ASSERT_TRUE(colour_bitmap_to_rgba(bgra, 2, 2, 8, 1, 1, &rgba));
    ASSERT_EQ(rgba.size(), 4u);
    EXPECT_NEAR(rgba[3], 0x40, 1);
    EXPECT_NEAR(rgba[0], 0xFF, 2);
    EXPECT_NEAR(rgba[1], 0x80, 4);
    EXPECT_NEAR(rgba[2], 0x20, 4);
    EXPECT_FALSE(colour_bitmap_to_rgba(bgra, 2, 2, 8, 0, 1, &rgba));
}

}  // namespace
