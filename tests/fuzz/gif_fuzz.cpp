// Fuzz target: arbitrary bytes as a GIF file held in memory. Nothing may crash, read outside the
// input or leak; a decoded image must be RGB or RGBA with a byte length matching its size, and
// decoding with limits must give an image within them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/images/gif_decoder.h"
#include "support/images/image_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageData* image = decode_gif(data, size, 0, 0);
    if (!image) return 0;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (static_cast<int64_t>(image->byte_length) !=
        static_cast<int64_t>(image->width) * image->height * image->bytes_per_pixel)
        abort();
    // Touch every byte so a short array shows up under AddressSanitizer.
    uint32_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum += image->pixels[i];
    image_data_destroy(image);
    ImageData* small = decode_gif(data, size, 16, 16);
    if (!small || small->width > 16 || small->height > 16) abort();
    image_data_destroy(small);
    return sum == 0xFFFFFFFF ? 1 : 0;
}
