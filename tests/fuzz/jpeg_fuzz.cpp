// Fuzz target: arbitrary bytes as a JPEG file held in memory, decoded at full size and within small
// limits (which makes libjpeg decode reduced). Nothing may crash, read outside the input, leak or let a
// libjpeg error escape; a decoded image must be RGB or RGBA with a byte length matching its size.
//
// Inputs with a frame header of more than kMaxFuzzPixels are skipped: a few bytes can describe a huge
// picture that decodes correctly (truncated data read as the end of the image), and each such decode
// would only slow the fuzzer down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image_fuzz_checks.h"
#include "support/images/image_data.h"
#include "support/images/jpeg_codec.h"

namespace {

constexpr uint64_t kMaxFuzzPixels = 4u << 20;

// True when some start-of-frame marker (FF C0 to FF CF but for C4, C8 and CC) in the bytes declares
// more than kMaxFuzzPixels.
bool declares_huge_frame(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 9 <= size; ++i) {
        if (data[i] != 0xFF || (data[i + 1] & 0xF0) != 0xC0) continue;
        uint8_t marker = data[i + 1];
        if (marker == 0xC4 || marker == 0xC8 || marker == 0xCC) continue;
        uint64_t height = static_cast<uint64_t>(data[i + 5]) << 8 | data[i + 6];
        uint64_t width = static_cast<uint64_t>(data[i + 7]) << 8 | data[i + 8];
        if (width * height > kMaxFuzzPixels) return true;
    }
    return false;
}

// Decoded JPEGs are RGB, or RGBA for four-component files, which are opaque.
void check_jpeg_image(const ImageData* image) {
    if (!image) return;
    if (image->kind != IMAGE_RGB && image->kind != IMAGE_RGBA) abort();
    if (image->kind != IMAGE_RGBA) return;
    for (int32_t i = 3; i < image->byte_length; i += 4)
        if (image->pixels[i] != 255) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (declares_huge_frame(data, size)) return 0;
    ImageData* whole = decode_jpeg(data, size, 0, 0);
    check_jpeg_image(whole);
    check_and_release_image(whole);
    ImageData* small = decode_jpeg(data, size, 37, 29);
    check_jpeg_image(small);
    check_and_release_image(small, 37, 29);
    return 0;
}
