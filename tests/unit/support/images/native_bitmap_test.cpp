// Bitmaps of the windowing system become RGBA images with the bottom row first.
#include <gtest/gtest.h>

#include <vector>

#include "support/images/native_bitmap.h"

namespace {

TEST(NativeBitmap, PixelsBecomeRgbaAndRowsTurnOver) {
    // 2 x 2, rows top first, 4 spare bytes after each row; pixels are blue, green, red, fourth.
    std::vector<uint8_t> bits = {
        1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE,
        9, 10, 11, 0, 13, 14, 15, 255, 0xEE, 0xEE, 0xEE, 0xEE,
    };
    ImageData* image = bitmap_to_image({2, 2, 12, bits.data()});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, IMAGE_RGBA);
    std::vector<uint8_t> pixels(image->pixels, image->pixels + image->byte_length);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{11, 10, 9, 0, 15, 14, 13, 255, 3, 2, 1, 4, 7, 6, 5, 8}));
    image_data_destroy(image);
}

TEST(NativeBitmap, BitmapsWithoutAUsableLayoutGiveNone) {
    std::vector<uint8_t> bits(64, 0);
    NativeBitmap cases[] = {
        {2, 2, 8, nullptr},     // no pixels
        {0, 2, 8, bits.data()},  // no width
        {2, -1, 8, bits.data()}, // negative height
        {2, 2, 7, bits.data()},  // stride shorter than a row
    };
    for (const NativeBitmap& bitmap : cases) EXPECT_EQ(bitmap_to_image(bitmap), nullptr);
}

}  // namespace
