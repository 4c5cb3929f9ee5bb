// The check the image decoders' fuzz targets make of every image decoded: RGB or RGBA with a byte
// length matching its size, every byte readable (a short array shows up under AddressSanitizer).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "support/images/image_data.h"

// Aborts when the image breaks the rule above; otherwise releases it and answers the sum of its bytes
// (so the reads cannot be optimised away). Null answers 0.
inline uint32_t check_decoded_image(ImageData* image) {
    if (!image) return 0;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (static_cast<int64_t>(image->byte_length) !=
        static_cast<int64_t>(image->width) * image->height * image->bytes_per_pixel)
        abort();
    uint32_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum += image->pixels[i];
    image_data_destroy(image);
    return sum;
}
