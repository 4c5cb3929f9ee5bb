// Fuzz target: arbitrary bytes as a PNG file held in memory. Nothing may crash, read outside the
// input, leak or let a libpng error escape; a decoded image must be RGB or RGBA with a byte length
// matching its size.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_checks.h"
#include "support/images/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageData* image = decode_png(data, size, 0, 0);
    if (image && image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    check_and_release_image(image);
    return 0;
}
