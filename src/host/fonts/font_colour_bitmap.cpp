// Colour glyph bitmaps scaled and converted for the texture pages.
//
// Invariant: the resampling runs on premultiplied pixels, so a transparent texel's colour never
// bleeds into its neighbours; alpha is divided out only afterwards.
#include "host/fonts/font_colour_bitmap.h"

#include <cstddef>

#include "support/images/imaging_kit.h"

bool colour_bitmap_to_rgba(const uint8_t* bgra, int32_t width, int32_t height, int32_t pitch, int32_t out_width,
                           int32_t out_height, std::vector<uint8_t>* rgba) {
    if (!bgra || width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return false;
    const size_t out_pitch = static_cast<size_t>(out_width) * 4;
    rgba->assign(out_pitch * static_cast<size_t>(out_height), 0);
    if (!resize(bgra, width, height, pitch, 4, rgba->data(), out_width, out_height, static_cast<int>(out_pitch),
                KIT_SUPER))
        return false;
    for (size_t i = 0; i < rgba->size(); i += 4) {
        uint8_t* p = rgba->data() + i;
        const uint32_t a = p[3];
        const uint8_t b = p[0], r = p[2];
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Premultiplied to straight, rounded; a channel never exceeds its alpha in a valid picture.
        auto straight = [a](uint32_t c) { return static_cast<uint8_t>(c >= a ? 255 : (c * 255 + a / 2) / a); };
        p[0] = straight(r);
        p[1] = straight(p[1]);
        p[2] = straight(b);
    }
    return true;
}
