// Fuzz target: arbitrary bytes as an APT1 stream. Nothing may crash, read or write outside the input
// and the working buffer, or leak; a decoded image must be grey, RGB or RGBA with a byte length
// matching its size. Streams whose header asks for more than a million padded samples are skipped
// to keep each run fast (the size limits themselves are checked by the unit tests).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/images/apt1_codec.h"
#include "support/images/image_data.h"

namespace {

uint32_t big_endian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 18) {
        uint64_t height = big_endian(data + 10), width = big_endian(data + 14);
        if (((width + 127) / 128 * 128) * ((height + 63) / 64 * 64) > (uint64_t{1} << 20)) return 0;
    }
    float quality = -1;
    ImageData* image = apt_decode(data, size, &quality);
    if (!image) return 0;
    if (image->kind != IMAGE_GREY && image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (static_cast<int64_t>(image->byte_length) !=
        static_cast<int64_t>(image->width) * image->height * image->bytes_per_pixel)
        abort();
    if (quality < 0.0f || quality > 2.56f) abort();
    // Touch every byte so a short array shows up under AddressSanitizer.
    uint32_t sum = 0;
    for (int32_t i = 0; i < image->byte_length; ++i) sum += image->pixels[i];
    image_data_destroy(image);
    return sum == 0xFFFFFFFF ? 1 : 0;
}
