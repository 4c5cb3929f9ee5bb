// Bitmap to image: a byte shuffle and a vertical flip in one pass.
#include "support/images/native_bitmap.h"

#include <cstddef>

// Rejects unusable bitmaps before allocating, then fills a fresh image row by row; the caller
// releases it with image_data_destroy.
ImageData* bitmap_to_image(const NativeBitmap& bitmap) {
    if (!bitmap.bits || bitmap.width < 1 || bitmap.height < 1) return nullptr;
    // In 64 bits, since width * 4 overflows int32 from 536870912 pixels; negative strides fail
    // here too.
    if (static_cast<int64_t>(bitmap.stride) < static_cast<int64_t>(bitmap.width) * 4) return nullptr;
    auto* image = new ImageData;
    if (!image->init(IMAGE_RGBA, bitmap.width, bitmap.height) || !image->pixels) {
        image_data_destroy(image);
        return nullptr;
    }
    for (int32_t row = 0; row < bitmap.height; ++row) {
        const uint8_t* in = bitmap.bits + static_cast<size_t>(row) * static_cast<size_t>(bitmap.stride);
        // With height 3, input rows 0, 1, 2 land in stored rows 2, 1, 0, packed without stride
        // padding.
        uint8_t* out = image->pixels + static_cast<size_t>(bitmap.height - 1 - row) * bitmap.width * 4;
        for (int32_t x = 0; x < bitmap.width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    return image;
}
