// Tone operations through lookup tables.
#include "support/images/tone_curves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "support/images/image_luts.h"

namespace {

using Table = uint8_t[256];

// The first level at which the running count of the histogram from level 0 up reaches the share of
// the count of pixels.
int32_t histogram_point(const double histogram[256], double pixels, double share) {
    double running = 0;
    for (int32_t level = 0; level < 256; ++level) {
        running += histogram[level];
        if (running >= pixels * share) return level;
    }
    return 255;
}

// The stretch table mapping low to 0 and high to 256 (clamped): (i - low) / (high - low) * 256. With
// high equal to low the division gives NaN at low (0 after clamping) and infinities elsewhere.
void stretch_table(int32_t low, int32_t high, Table table) {
    for (int32_t i = 0; i < 256; ++i)
        table[i] = clamp_to_byte(static_cast<double>(i - low) / static_cast<double>(high - low) * 256.0);
}

bool colour_image(const ImageData& image) { return image.bytes_per_pixel == 3 || image.bytes_per_pixel == 4; }

// e^((p + 255) / 255 - 1), the factor of one adjustment.
double adjustment_factor(int32_t p) { return std::exp((static_cast<double>(p) + 255.0) / 255.0 - 1.0); }

// y(t) of the cubic Bezier through y control values y0..y3 (x is not needed), in single precision in
// the polynomial form.
float bezier_y(float y0, float y1, float y2, float y3, float t) {
    float c = 3.0f * (y1 - y0);
    float b = 3.0f * (y2 - y1) - c;
    float a = y3 - y0 - c - b;
    return a * t * t * t + b * t * t + c * t + y0;
}

}  // namespace

int32_t image_luminance(uint8_t r, uint8_t g, uint8_t b) {
    long double sum = static_cast<long double>(0.3086f) * r + static_cast<long double>(0.6094f) * g +
                      static_cast<long double>(0.0820f) * b;
    return static_cast<int32_t>(sum);
}

void image_invert(ImageData& image) {
    Table table;
    for (int32_t i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    apply_lut(image, table);
    image.mark_dirty(0, 0, image.width, image.height);
}

void image_posterize(ImageData& image, int32_t levels) {
    double step = 255.0 / static_cast<double>(levels);  // levels 0: infinity
    Table table;
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp_to_byte(step * std::trunc(i / step));
    apply_lut(image, table);
}

void image_auto_color(ImageData& image) {
    if (!colour_image(image) || !image.pixels) return;
    double histograms[3][256] = {};
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const uint8_t* pixel = image.pixels;
    for (size_t i = 0; i < count; ++i, pixel += image.bytes_per_pixel)
        for (int k = 0; k < 3; ++k) histograms[k][pixel[k]] += 1;
    Table tables[3];
    for (int k = 0; k < 3; ++k) {
        int32_t low = histogram_point(histograms[k], static_cast<double>(count), 0.01);
        int32_t high = histogram_point(histograms[k], static_cast<double>(count), 0.99);
        stretch_table(low, high, tables[k]);
    }
    apply_luts(image, tables[0], tables[1], tables[2]);
}

void image_auto_contrast(ImageData& image) {
    if (!colour_image(image) || !image.pixels) return;
    double histogram[256] = {};
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const uint8_t* pixel = image.pixels;
    for (size_t i = 0; i < count; ++i, pixel += image.bytes_per_pixel)
        histogram[image_luminance(pixel[0], pixel[1], pixel[2])] += 1;
    int32_t low = histogram_point(histogram, static_cast<double>(count), 0.01);
    int32_t high = histogram_point(histogram, static_cast<double>(count), 0.99);
    if (high <= low) return;
    Table table;
    stretch_table(low, high, table);
    apply_lut(image, table);
}

void image_brightness_contrast(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t p1, int32_t p2,
                               int32_t p3, int32_t p4, int32_t p5) {
    double brightness = adjustment_factor(p1);
    double contrast = adjustment_factor(p2);
    double gain = adjustment_factor(p3);
    Table table;
    for (int32_t i = 0; i < 256; ++i) {
        double n = 256 - i;
        double v = p2 != 0 ? (i - 127) * contrast + 127 : i;
        v += p1 >= 0 ? (brightness - 1) * n / 2 : (brightness - 1) * i;
        v += p3 > 0 ? -(gain - 1) * n : (1 - gain) * i;
        float t = static_cast<float>(i) / 255.0f;
        if (p4 != 0) v += bezier_y(0, 75, 0, 0, t) * static_cast<double>(p4) / 100.0;
        if (p5 != 0) v += bezier_y(0, 0, 75, 0, t) * static_cast<double>(p5) / 100.0;
        table[i] = clamp_to_byte(v);
    }
    apply_lut_rect(image, x, y, w, h, table);
}

void image_temperature(ImageData& image, float amount) {
    if (!colour_image(image)) return;
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, -1.0f, 1.0f);
    int32_t b = static_cast<int32_t>(-amount * 255.0f) + 255;
    double c = std::exp(b / 255.0 - 1.0);
    Table red, green, blue;
    for (int32_t i = 0; i < 256; ++i) {
        red[i] = clamp_to_byte(255.0 - c * (255 - i));
        green[i] = static_cast<uint8_t>(i);
        blue[i] = clamp_to_byte(c * i);
    }
    apply_luts(image, red, green, blue);
}
