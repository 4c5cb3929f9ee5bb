// Fuzz target: arbitrary bytes as a GIF file held in memory, with and without size limits. Nothing
// may crash, read outside the input or leak; a decoded image must be RGB or RGBA, consistent and
// within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image_fuzz_checks.h"
#include "support/images/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t limits[][2] = {{0, 0}, {16, 16}};
    for (const auto& limit : limits) {
        ImageData* image = decode_gif(data, size, limit[0], limit[1]);
        if (image && image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
        check_and_release_image(image, limit[0], limit[1]);
    }
    return 0;
}
