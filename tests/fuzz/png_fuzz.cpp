// Fuzz target: arbitrary bytes as a PNG file held in memory. Nothing may crash, read outside the
// input, leak or let a libpng error escape; a decoded image must be RGB or RGBA with a byte length
// matching its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/images/image_data.h"
#include "support/images/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageData* image = decode_png(data, size, 0, 0);
    if (!image) return 0;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (static_cast<int64_t>(image->byte_length) !=
        static_cast<int64_t>(image->width) * image->height * image->bytes_per_pixel)
        abort();
    // Touch every byte so a short array shows up under AddressSanitizer.
    uint32_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum += image->pixels[i];
    image_data_destroy(image);
    return sum == 0xFFFFFFFF ? 1 : 0;
}
