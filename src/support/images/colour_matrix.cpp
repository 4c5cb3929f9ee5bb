// The colour matrix and its two fixed matrices.
#include "support/images/colour_matrix.h"

#include <cstddef>

#include "support/images/image_luts.h"

void apply_colour_matrix(ImageData& image, const double m[16]) {
    int32_t size = image.bytes_per_pixel;
    if (size != 3 && size != 4) return;
    if (image.pixels) {
        size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        uint8_t* pixel = image.pixels;
        for (size_t i = 0; i < count; ++i, pixel += size) {
            // Copies are taken first because the loop below overwrites the bytes that later sums
            // still need.
            double r = pixel[0], g = pixel[1], b = pixel[2];
            // Each group of four entries belongs to one input byte, so k picks a column; m[3],
            // m[7], m[11] and m[15] are never read.
            for (int k = 0; k < 3; ++k) pixel[k] = clamp_to_byte(r * m[k] + g * m[4 + k] + b * m[8 + k] + m[12 + k]);
        }
    }
    image.mark_dirty(0, 0, image.width, image.height);
}

void image_sepia(ImageData& image) {
    static const double kSepia[16] = {
        0.393f, 0.349f, 0.272f, 0, 0.769f, 0.686f, 0.534f, 0, 0.189f, 0.168f, 0.131f, 0, 0, 0, 0, 0,
    };
    apply_colour_matrix(image, kSepia);
}

void image_monochrome(ImageData& image) {
    // The three columns are equal, so the colour bytes come out equal: pure red gives 76.5, stored
    // as 76.
    static const double kMonochrome[16] = {
        0.3, 0.3, 0.3, 0, 0.59, 0.59, 0.59, 0, 0.11, 0.11, 0.11, 0, 0, 0, 0, 0,
    };
    apply_colour_matrix(image, kMonochrome);
}
