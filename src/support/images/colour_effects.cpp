// Colour effects computed per pixel: rainbow colorize and red-eye reduction.
#include "support/images/colour_effects.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Neighbouring entries form a segment, so positions must ascend from 0 to 1 without gaps for a
// level to find its colour.
struct Stop {
    float position;
    int32_t parts[4];  // red, green, blue, alpha
};

// The colour at position c (0..1) along the rainbow stops, each part truncated.
uint32_t colour_along(float c) {
    static const Stop kStops[7] = {
        {0.0f, {238, 130, 238, 255}},        {1.0f / 6.0f, {75, 0, 130, 255}}, {1.0f / 3.0f, {0, 0, 255, 255}},
        {0.5f, {0, 128, 0, 255}},            {2.0f / 3.0f, {255, 255, 0, 255}},
        {5.0f / 6.0f, {255, 165, 0, 255}},   {1.0f, {255, 0, 0, 255}},
    };
    for (int i = 0; i < 6; ++i) {
        const Stop& from = kStops[i];
        const Stop& to = kStops[i + 1];
        // A boundary position satisfies two segments and the earlier one wins, with the same stop
        // colour at d = 1. The negated test also skips a NaN, which then ends at the 0 below.
        if (!(from.position <= c && c <= to.position)) continue;
        float d = (c - from.position) / (to.position - from.position);
        uint32_t colour = 0;
        for (int k = 0; k < 4; ++k) {
            int32_t part = static_cast<int32_t>(static_cast<float>(from.parts[k]) +
                                                d * static_cast<float>(to.parts[k] - from.parts[k]));
            // Red goes in first and is shifted furthest, giving 0xRRGGBBAA. Level 64 has c = 0.251
            // and d = 0.506 between the second and third stops, so 37, 0, 193, 255 pack to
            // 0x2500C1FF.
            colour = colour << 8 | static_cast<uint32_t>(std::clamp(part, 0, 255));
        }
        return colour;
    }
    return 0;
}

// Hue (0..1) and saturation of r, g, b given in 0..1.
void hue_saturation(double r, double g, double b, double* hue, double* saturation) {
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double range = max - min;
    // Greys and near-greys have no usable hue. Leaving here also keeps both divisions below from
    // dividing by zero, black included.
    if (!(range > 0.0001)) {
        *hue = *saturation = 0;
        return;
    }
    *saturation = range / max;
    double sixths;
    if (r == max) {
        sixths = (g - b) / range;
        // Reds leaning to blue come out negative and wrap to the top of the circle: (1, 0, 0.5)
        // gives -0.5, then 5.5, a hue of 330 degrees.
        if (sixths < 0) sixths += 6;
    } else if (g == max) {
        sixths = (b - r) / range + 2;
    } else {
        sixths = (r - g) / range + 4;
    }
    *hue = sixths / 6;
}

// The weight 0..1 by which a pixel of the hue and saturation counts as red eye.
double redeye_weight(double hue, double saturation, int32_t threshold) {
    // The shift brings reds from both sides of the 0/360 seam into one run: 330 degrees becomes 7
    // and 0 becomes 37.
    double h = hue * 360 + 37;
    if (h > 359) h -= 360;
    // Needed after the subtraction above, which turns a value such as 359.5 into -0.5.
    if (h < 0) h += 360;
    double hue_weight = 0;
    if (h > 0 && h < 20) hue_weight = h / 20;
    else if (h > 20 && h < 40) hue_weight = 1;
    else if (h > 40 && h < 60) hue_weight = (60 - h) / 20;
    double s = saturation * 70;
    double start = static_cast<double>(threshold) + 39;  // in double: any threshold adds without overflow
    double saturation_weight = 1;
    // From 60 up the hue weight is already 0, so the saturation weight no longer matters.
    if (h < 60) {
        saturation_weight = s < start + 1 ? 0 : 1;
        // This overrides the 0 or 1 just set. With threshold 10, start is 49, and a saturation of
        // 0.75 gives s = 52.5 and a weight of 0.35.
        if (start < s && s < start + 11) saturation_weight = (s - start) / 10;
    }
    return hue_weight * saturation_weight;
}

}  // namespace

uint32_t rainbow_colour(uint8_t level) {
    static const std::array<uint32_t, 256> kTable = [] {
        std::array<uint32_t, 256> table{};
        // Level 255 divides to exactly 1, the last stop's position.
        for (int32_t a = 0; a < 256; ++a) table[a] = colour_along(static_cast<float>(a) / 255.0f);
        return table;
    }();
    return kTable[level];
}

void image_colorize(ImageData& image) {
    if (image.bytes_per_pixel == 3 && image.pixels) {
        size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        uint8_t* pixel = image.pixels;
        for (size_t i = 0; i < count; ++i, pixel += 3) {
            // Green carries the most weight: pure green gives 174.93, hence level 174.
            double weighted = static_cast<double>(0.686f) * pixel[1] + static_cast<double>(0.239f) * pixel[0] +
                              static_cast<double>(0.075f) * pixel[2];
            uint32_t colour = rainbow_colour(static_cast<uint8_t>(std::clamp(static_cast<int32_t>(weighted), 0, 255)));
            pixel[0] = static_cast<uint8_t>(colour >> 24);
            pixel[1] = static_cast<uint8_t>(colour >> 16);
            pixel[2] = static_cast<uint8_t>(colour >> 8);
        }
    }
    image.mark_dirty(0, 0, image.width, image.height);
}

void image_redeye(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t threshold) {
    int32_t size = image.bytes_per_pixel;
    if (size != 3 && size != 4) return;
    image.clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (image.pixels) {
        for (int32_t r = y; r < y + h; ++r) {
            // The cast comes before the multiplication so that the offset is computed in size_t,
            // not in 32 bits.
            uint8_t* pixel = image.pixels + (static_cast<size_t>(r) * image.width + x) * size;
            for (int32_t c = 0; c < w; ++c, pixel += size) {
                double hue, saturation;
                hue_saturation(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0, &hue, &saturation);
                double k = redeye_weight(hue, saturation, threshold);
                // With k = 0.35, red 200 over green 50 becomes 147; k = 0 leaves the byte as it
                // was.
                pixel[0] = static_cast<uint8_t>((1 - k) * pixel[0] + k * pixel[1]);
            }
        }
    }
    image.mark_dirty(x, y, w, h);
}
