// Stamps, blits and channel copies over clipped rectangles. Clipping is done in 64 bits, so no sum
// of a coordinate and a size can overflow, and every loop runs over a rectangle that lies inside both
// images (asserted).
#include "support/images/image_compositing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "support/core/error_log.h"

namespace {

// A clipped copy: the rectangle (x, y, w, h) of the source goes to (dx, dy) of the destination, in
// display coordinates, w and h positive.
struct CopyRect {
    int32_t x, y, w, h, dx, dy;
};

// Clips a display-coordinate copy rectangle to both images in the blit order; false when empty.
bool clip_copy(const ImageData& s, const ImageData& d, int64_t x, int64_t y, int64_t w, int64_t h, int64_t dx,
               int64_t dy, CopyRect* out) {
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    w = std::min<int64_t>(w, s.width - x);
    h = std::min<int64_t>(h, s.height - y);
    if (dx < 0) { w += dx; dx = 0; }
    if (dy < 0) { h += dy; dy = 0; }
    w = std::min<int64_t>(w, d.width - dx);
    h = std::min<int64_t>(h, d.height - dy);
    if (w <= 0 || h <= 0) return false;
    *out = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h),
            static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
    assert(out->x + out->w <= s.width && out->y + out->h <= s.height);
    assert(out->dx + out->w <= d.width && out->dy + out->h <= d.height);
    return true;
}

// The first byte of pixel (column, stored row) of an image.
uint8_t* pixel_at(const ImageData& image, int32_t column, int32_t row) {
    return image.pixels + (static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(column)) *
                              static_cast<size_t>(image.bytes_per_pixel);
}

// Calls row(first source byte, first destination byte) for each row of a clipped copy, from the
// rectangle's bottom stored row upward (display row y + h - 1 is stored row height - y - h).
template <class Row>
void each_copy_row(const ImageData& source, ImageData& destination, const CopyRect& rect, Row row) {
    const int32_t source_row = source.height - rect.y - rect.h;
    const int32_t destination_row = destination.height - rect.dy - rect.h;
    for (int32_t r = 0; r < rect.h; ++r) {
        row(pixel_at(source, rect.x, source_row + r), pixel_at(destination, rect.dx, destination_row + r));
    }
}

// One blend-mode byte; -1 for an unknown mode. The result's low 8 bits are stored.
int blend(int mode, int s, int d) {
    switch (mode) {
        case 0: return s;
        case 1:
        case 9: return (d * s) >> 8;
        case 2: return (((255 - s) * (255 - d)) >> 8) ^ 255;
        case 3: return std::min(d, s);
        case 4: return std::max(d, s);
        case 5: return std::abs(s - d);
        case 6: return d + s - ((d * s) >> 7);
        case 7: return d >= 128 ? (((255 - s) * (255 - d)) >> 7) ^ 255 : (s * d) >> 7;
        case 8: return s >= 128 ? (((255 - s) * (255 - d)) >> 7) ^ 255 : (d * s) >> 7;
        case 10: return std::min(d + s, 255);
        case 11: return std::max(s - d, 0);
        case 12: return d | s;
        default: return -1;
    }
}

// Stamps one RGBA pixel onto an RGBA pixel by mode (0, 1, 10; the caller checked the mode).
void stamp_rgba(const uint8_t* s, uint8_t* d, int mode) {
    const int a = s[3];
    if (mode == 0) {
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((d[k] * (255 - a) + s[k] * a) >> 8);
        d[3] = static_cast<uint8_t>(std::max<int>(d[3], a));
    } else if (mode == 1) {
        const float t = static_cast<float>(a) / 255.0f;
        for (int k = 0; k < 3; ++k) {
            float mixed = (t * static_cast<float>(s[k]) / 255.0f + (1.0f - t) * static_cast<float>(d[k]) / 255.0f) * 255.0f;
            d[k] = static_cast<uint8_t>(std::min(255, static_cast<int>(mixed)));
        }
        d[3] = static_cast<uint8_t>(std::min(d[3] + a, 255));
    } else {
        assert(mode == 10);
        d[3] = a > d[3] ? 0 : static_cast<uint8_t>(d[3] - (a >> 2));
    }
}

}  // namespace

bool image_stamp(ImageData& destination, int32_t x, int32_t y, const ImageData& source, int32_t sx, int32_t sy,
                 int32_t w, int32_t h, int32_t mode) {
    if (!destination.pixels || !source.pixels) return false;
    int64_t cx = std::max(x, 0), cy = std::max(y, 0), csx = std::max(sx, 0), csy = std::max(sy, 0);
    int64_t cw = std::min<int64_t>({w, destination.width - cx, source.width - csx});
    int64_t ch = std::min<int64_t>({h, destination.height - cy, source.height - csy});
    if (cw <= 0 || ch <= 0) return false;
    const int sp = source.bytes_per_pixel, dp = destination.bytes_per_pixel;
    bool handled = (sp == 3 && (dp == 3 || dp == 4)) || (sp == 4 && dp == 3) ||
                   (sp == 4 && dp == 4 && (mode == 0 || mode == 1 || mode == 10));
    if (handled) {
        for (int64_t r = 0; r < ch; ++r) {
            const uint8_t* s = pixel_at(source, static_cast<int32_t>(csx), static_cast<int32_t>(csy + r));
            uint8_t* d = pixel_at(destination, static_cast<int32_t>(cx), static_cast<int32_t>(cy + r));
            for (int64_t c = 0; c < cw; ++c, s += sp, d += dp) {
                if (sp == 4 && dp == 4) {
                    stamp_rgba(s, d, mode);
                } else if (sp == 4) {
                    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) >> 8);
                } else {
                    d[0] = s[0], d[1] = s[1], d[2] = s[2];
                    if (dp == 4) d[3] = 255;
                }
            }
        }
    }
    destination.mark_dirty(static_cast<int32_t>(cx), static_cast<int32_t>(cy), static_cast<int32_t>(cw),
                           static_cast<int32_t>(ch));
    return handled;
}

bool image_blt(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, ImageData& destination,
               int32_t dx, int32_t dy, int32_t mode) {
    if (source.bytes_per_pixel != 3 || destination.bytes_per_pixel != 3) return false;
    if (!source.pixels || !destination.pixels || blend(mode, 0, 0) < 0) return false;
    CopyRect rect;
    if (!clip_copy(source, destination, x, y, w, h, dx, dy, &rect)) return false;
    each_copy_row(source, destination, rect, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t k = 0; k < rect.w * 3; ++k) d[k] = static_cast<uint8_t>(blend(mode, s[k], d[k]));
    });
    return true;
}

bool copy_channel(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t source_channel,
                  ImageData& destination, int32_t dx, int32_t dy, int32_t destination_channel) {
    const int sp = source.bytes_per_pixel, dp = destination.bytes_per_pixel;
    auto known = [](int size) { return size == 1 || size == 3 || size == 4; };
    if (!known(sp) || !known(dp)) return false;
    if (sp == 1 || dp == 1) {
        static const char* const kNames[5] = {"", "mono", "", "rgb", "rgba"};
        log_printf(LOG_WARN, "copy channel %s %s not implemented", kNames[sp], kNames[dp]);
        return true;
    }
    if (!source.pixels || !destination.pixels) return true;
    if (destination_channel < 1 || destination_channel > dp) return true;
    if (sp == 3 && (source_channel < 1 || source_channel > 3)) return true;
    const bool zeros = source_channel < 1 || source_channel > 4;  // RGBA source only, by now
    CopyRect rect;
    if (!clip_copy(source, destination, x, y, w, h, dx, dy, &rect)) return true;
    each_copy_row(source, destination, rect, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t c = 0; c < rect.w; ++c, s += sp, d += dp) d[destination_channel - 1] = zeros ? 0 : s[source_channel - 1];
    });
    return true;
}
