// Converting a bitmap of the windowing system into an image record.
//
// The system's bitmaps (X11 images, Qt's 32-bit images, icons) keep 32-bit pixels in memory as blue,
// green, red and a fourth byte, rows top first with a stride of their own. The image record keeps RGBA
// with the bottom row first; the fourth byte becomes alpha unchanged.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// A 32-bit bitmap the caller keeps: width x height pixels, rows top first, stride bytes apart.
struct NativeBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint8_t* bits = nullptr;
};

// A new owned RGBA image holding the bitmap's picture; null when the bitmap has no pixels, a size
// below 1, a stride shorter than a row, or a size the image record cannot hold. The bitmap stays the
// caller's.
ImageData* bitmap_to_image(const NativeBitmap& bitmap);
