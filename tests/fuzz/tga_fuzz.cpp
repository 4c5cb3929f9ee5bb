// Fuzz target: arbitrary bytes as a TGA file held in memory. Nothing may crash or read outside the
// input; a decoded image must be RGB or RGBA, with a byte length matching its size and no more pixels
// than the input's bytes could describe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image_fuzz_checks.h"
#include "support/images/tga_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageData* image = decode_tga(data, size, 0, 0);
    if (!image) return 0;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (static_cast<int64_t>(image->width) * image->height > static_cast<int64_t>(size) * 128) abort();
    check_and_release_image(image);
    return 0;
}
