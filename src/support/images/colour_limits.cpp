// Per-byte colour limits and exact colour replacement.
#include "support/images/colour_limits.h"

#include <cstddef>

#include "support/core/error_log.h"

namespace {

// The parts of the colour in the order of the bytes they pair with: red, green, blue, alpha (a grey
// byte, byte 0, pairs with red).
void colour_parts(uint32_t colour, uint8_t parts[4]) {
    parts[0] = static_cast<uint8_t>(colour >> 24);
    parts[1] = static_cast<uint8_t>(colour >> 16);
    parts[2] = static_cast<uint8_t>(colour >> 8);
    parts[3] = static_cast<uint8_t>(colour);
}

// Calls change(byte, low part, high part) for every byte of every pixel of a grey, RGB or RGBA image.
template <typename Change>
void for_each_byte(ImageData& image, uint32_t low, uint32_t high, Change change) {
    int32_t size = image.bytes_per_pixel;
    if ((size != 1 && size != 3 && size != 4) || !image.pixels) return;
    uint8_t lows[4], highs[4];
    colour_parts(low, lows);
    colour_parts(high, highs);
    for (int32_t i = 0; i < image.byte_length; ++i) {
        int32_t k = i % size;
        image.pixels[i] = change(image.pixels[i], lows[k], highs[k]);
    }
}

}  // namespace

void image_clamp(ImageData& image, uint32_t low, uint32_t high) {
    for_each_byte(image, low, high, [](uint8_t byte, uint8_t lo, uint8_t hi) {
        if (byte < lo) byte = lo;
        if (byte > hi) byte = hi;
        return byte;
    });
}

void image_cutoff(ImageData& image, uint32_t low, uint32_t high) {
    for_each_byte(image, low, high, [](uint8_t byte, uint8_t lo, uint8_t hi) -> uint8_t {
        if (byte < lo) return 0;
        if (byte > hi) return 255;
        return byte;
    });
}

void image_replace_color(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t old_colour,
                         uint32_t new_colour) {
    int32_t size = image.bytes_per_pixel;
    if (size != 1 && size != 3 && size != 4) return;
    image.clip_rect(&x, &y, &w, &h);
    if (size == 1) log_printf(LOG_INFO, "replace color not implemented for mono images");
    if (size == 4) log_printf(LOG_INFO, "replace color not implemented for rgba images");
    if (w <= 0 || h <= 0) return;
    if (size == 3 && image.pixels) {
        uint8_t from[4], to[4];
        colour_parts(old_colour, from);
        colour_parts(new_colour, to);
        for (int32_t r = y; r < y + h; ++r) {
            uint8_t* pixel = image.pixels + (static_cast<size_t>(r) * image.width + x) * 3;
            for (int32_t c = 0; c < w; ++c, pixel += 3) {
                if (pixel[0] != from[0] || pixel[1] != from[1] || pixel[2] != from[2]) continue;
                pixel[0] = to[0];
                pixel[1] = to[1];
                pixel[2] = to[2];
            }
        }
    }
    image.mark_dirty(x, y, w, h);
}
