// Fuzz target: arbitrary bytes as a PNG file held in memory. Nothing may crash, read outside the
// input, leak or let a libpng error escape; a decoded image must be RGB or RGBA with a byte length
// matching its size.
#include <cstddef>
#include <cstdint>

#include "decoded_image_check.h"
#include "support/images/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return check_decoded_image(decode_png(data, size, 0, 0)) == 0xFFFFFFFF ? 1 : 0;
}
