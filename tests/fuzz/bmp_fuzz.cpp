// Fuzz target: arbitrary bytes as a BMP file, with and without size limits. Nothing may crash, read
// outside the input or write outside the image; an image that comes back must be consistent and
// within the limits.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_checks.h"
#include "support/images/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t limits[][2] = {{0, 0}, {16, 0}, {8, 8}};
    for (const auto& limit : limits) {
        check_and_release_image(decode_bmp(data, size, limit[0], limit[1]), limit[0], limit[1]);
    }
    return 0;
}
