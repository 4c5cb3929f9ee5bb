// Checks shared by the image decoders' fuzz targets.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "support/images/image_data.h"

// Aborts unless the image's byte length matches its size and kind, and its size keeps within the
// limits (0: none); reads every pixel byte so that a short array shows up under AddressSanitizer.
// Then releases the image. Null does nothing.
inline void check_and_release_image(ImageData* image, int32_t max_width = 0, int32_t max_height = 0) {
    if (!image) return;
    if (image->bytes_per_pixel != image_bytes_per_pixel(image->kind)) abort();
    if (static_cast<int64_t>(image->byte_length) !=
        static_cast<int64_t>(image->width) * image->height * image->bytes_per_pixel)
        abort();
    if (max_width > 0 && image->width > max_width) abort();
    if (max_height > 0 && image->height > max_height) abort();
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum = static_cast<uint8_t>(sum + image->pixels[i]);
    image_data_destroy(image);
}
