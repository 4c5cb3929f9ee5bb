// Lookup tables over image pixels, whole images and clipped rectangles.
#include "support/images/image_luts.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// Maps the colour bytes of the w x h pixels at (x, y); the rectangle lies within the image.
void map_rect(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* tables[3]) {
    // Both callers pass a clipped rectangle or the whole image, which keeps the pointer steps
    // below inside the pixel array.
    assert(x >= 0 && y >= 0 && x + w <= image.width && y + h <= image.height);
    int32_t size = image.bytes_per_pixel;
    // A 4-byte pixel has three bytes mapped, k = 0 to 2, while the pointer advances by 4, so byte
    // 3 is stepped over.
    int32_t colour_bytes = size == 1 ? 1 : 3;
    for (int32_t r = y; r < y + h; ++r) {
        uint8_t* pixel = image.pixels + (static_cast<size_t>(r) * image.width + x) * size;
        for (int32_t c = 0; c < w; ++c, pixel += size)
            for (int32_t k = 0; k < colour_bytes; ++k) pixel[k] = tables[k][pixel[k]];
    }
}

// Also false when there is no pixel array; the callers then skip the mapping but still mark the
// area.
bool maps_colours(const ImageData& image) {
    int32_t size = image.bytes_per_pixel;
    return (size == 1 || size == 3 || size == 4) && image.pixels;
}

}  // namespace

uint8_t clamp_to_byte(double value) {
    // The negated comparison catches NaN before the cast, whose result would be undefined for it;
    // 254.9 passes both tests and gives 254.
    if (!(value > 0)) return 0;
    if (!(value < 255)) return 255;
    return static_cast<uint8_t>(value);
}

void apply_lut(ImageData& image, const uint8_t table[256]) {
    apply_lut_rect(image, 0, 0, image.width, image.height, table);
}

void apply_lut_rect(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t table[256]) {
    int32_t size = image.bytes_per_pixel;
    if (size != 1 && size != 3 && size != 4) return;
    // The rectangle is clipped through the pointers, so the mapping and the marking below use the
    // same clipped values.
    image.clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    const uint8_t* tables[3] = {table, table, table};
    if (maps_colours(image)) map_rect(image, x, y, w, h, tables);
    image.mark_dirty(x, y, w, h);
}

void apply_luts(ImageData& image, const uint8_t table0[256], const uint8_t table1[256], const uint8_t table2[256]) {
    if (image.bytes_per_pixel != 3 && image.bytes_per_pixel != 4) return;
    const uint8_t* tables[3] = {table0, table1, table2};
    if (maps_colours(image)) map_rect(image, 0, 0, image.width, image.height, tables);
    image.mark_dirty(0, 0, image.width, image.height);
}
