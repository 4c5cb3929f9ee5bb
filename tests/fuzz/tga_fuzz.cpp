// Fuzz target: arbitrary bytes as a TGA file held in memory. Nothing may crash or read outside the
// input; a decoded image must be RGB or RGBA, with a byte length matching its size and no more pixels
// than the input's bytes could describe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/images/image_data.h"
#include "support/images/tga_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageData* image = decode_tga(data, size, 0, 0);
    if (!image) return 0;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    int64_t pixels = static_cast<int64_t>(image->width) * image->height;
    if (image->byte_length != pixels * image->bytes_per_pixel) abort();
    if (pixels > static_cast<int64_t>(size) * 128) abort();
    uint32_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum += image->pixels[i];
    image_data_destroy(image);
    return sum == 0xFFFFFFFF ? 1 : 0;
}
