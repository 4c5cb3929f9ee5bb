// Painting round marks: dimples and a soft brush.
#include "support/images/image_painting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "support/core/frame_clock.h"

namespace {

// The rows and columns of the image that a circle of the radius around (x, y) may reach.
struct Span {
    int32_t first_row, last_row, first_column, last_column;  // inclusive; empty when first > last
};

Span circle_span(const ImageData& image, int32_t x, int32_t y, float radius) {
    double reach = std::ceil(static_cast<double>(radius));
    auto clamp_to = [](double value, int32_t limit) {
        return static_cast<int32_t>(std::clamp(value, -1.0, static_cast<double>(limit)));
    };
    return {clamp_to(y - reach, image.height), clamp_to(y + reach, image.height - 1), clamp_to(x - reach, image.width),
            clamp_to(x + reach, image.width - 1)};
}

// The distance from (x, y) to (c, r): whole-number squares, single-precision root.
float distance(int32_t x, int32_t y, int32_t c, int32_t r) {
    // In double: exact for any distance within reach of an image, and no overflow for far centres.
    double dx = static_cast<double>(x) - c, dy = static_cast<double>(y) - r;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// Calls paint(pixel, table index) for every pixel within (inclusive) or strictly inside the radius,
// with index trunc(dist / radius * 255).
template <typename Paint>
void for_each_in_circle(ImageData& image, int32_t x, int32_t y, float radius, bool inclusive, Paint paint) {
    if (!(radius > 0) || !image.pixels) return;
    Span span = circle_span(image, x, y, radius);
    for (int32_t r = std::max(span.first_row, 0); r <= span.last_row; ++r)
        for (int32_t c = std::max(span.first_column, 0); c <= span.last_column; ++c) {
            float dist = distance(x, y, c, r);
            if (inclusive ? !(dist <= radius) : !(dist < radius)) continue;
            int32_t index = std::min(static_cast<int32_t>(dist / radius * 255), 255);
            paint(image.pixels + (static_cast<size_t>(r) * image.width + c) * image.bytes_per_pixel, index);
        }
}

}  // namespace

void image_dimple(ImageData& image, int32_t x, int32_t y, float radius, uint32_t depth) {
    int32_t size = image.bytes_per_pixel;
    if (size != 1 && size != 3 && size != 4) return;
    float d = static_cast<float>(std::min<uint32_t>(depth, 255));
    int32_t bump[256];
    for (int32_t i = 0; i < 256; ++i) {
        float share = static_cast<float>(i) / 255;
        bump[i] = static_cast<int32_t>(d - d * (share * share));
    }
    for_each_in_circle(image, x, y, radius, true, [&](uint8_t* pixel, int32_t index) {
        for (int32_t k = 0; k < size; ++k) pixel[k] = static_cast<uint8_t>(std::min(pixel[k] + bump[index], 255));
    });
}

void image_brush(ImageData& image, int32_t x, int32_t y, float radius, uint32_t colour) {
    if (image.bytes_per_pixel != 4) return;
    ScopeTimer timer("Brush");
    float keep[256];
    float add[256][4];
    for (int32_t i = 0; i < 256; ++i) {
        float share = static_cast<float>(i) / 255;
        keep[i] = share * share;
        for (int32_t k = 0; k < 4; ++k)
            add[i][k] = static_cast<float>((colour >> (24 - 8 * k)) & 0xFF) * (1 - keep[i]);
    }
    for_each_in_circle(image, x, y, radius, false, [&](uint8_t* pixel, int32_t index) {
        for (int32_t k = 0; k < 4; ++k)
            pixel[k] = static_cast<uint8_t>(std::min(keep[index] * pixel[k] + add[index][k], 255.0f));
    });
}
