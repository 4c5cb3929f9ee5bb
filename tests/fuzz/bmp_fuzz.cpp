// Fuzz target: arbitrary bytes as a BMP file, with and without size limits. Nothing may crash, read
// outside the input or write outside the image; an image that comes back must be consistent and
// within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/images/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t limits[][2] = {{0, 0}, {16, 0}, {8, 8}};
    for (const auto& limit : limits) {
        ImageData* image = decode_bmp(data, size, limit[0], limit[1]);
        if (!image) continue;
        if (image->byte_length != image->width * image->height * image->bytes_per_pixel) abort();
        if (limit[0] > 0 && image->width > limit[0]) abort();
        if (limit[1] > 0 && image->height > limit[1]) abort();
        // Touch every byte so that a short array shows up under the address sanitizer.
        volatile uint8_t sum = 0;
        for (int32_t i = 0; i < image->byte_length; ++i) sum = static_cast<uint8_t>(sum + image->pixels[i]);
        image_data_destroy(image);
    }
    return 0;
}
