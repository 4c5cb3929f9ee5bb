// Generated patterns: noise, random colour grids, points, cellular distances and bricks.
#include "support/images/procedural_textures.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

#include "support/values/math_natives.h"

namespace {

uint8_t random_byte() { return static_cast<uint8_t>(random_next() >> 7); }

bool paintable(const ImageData& image) {
    int32_t size = image.bytes_per_pixel;
    return (size == 1 || size == 3 || size == 4) && image.pixels;
}

// The first byte of the pixel at column c, storage row r.
uint8_t* pixel_at(ImageData& image, int32_t c, int32_t r) {
    assert(c >= 0 && c < image.width && r >= 0 && r < image.height);
    return image.pixels + (static_cast<size_t>(r) * image.width + c) * image.bytes_per_pixel;
}

// The number of colour bytes of a pixel: 1 for grey, 3 for RGB and RGBA.
int32_t colour_bytes(const ImageData& image) { return image.bytes_per_pixel == 1 ? 1 : 3; }

// The squared distance from (c, r) to the nearest point, starting from 100000; with tile each axis
// distance above half the side is taken the other way round.
int64_t nearest_squared(const std::vector<int32_t>& points, int32_t c, int32_t r, int32_t width, int32_t height,
                        bool tile) {
    int64_t smallest = 100000;
    for (size_t i = 0; i < points.size(); i += 2) {
        int64_t dx = std::abs(static_cast<int64_t>(c) - points[i]);
        int64_t dy = std::abs(static_cast<int64_t>(r) - points[i + 1]);
        if (tile && dx > width / 2) dx = width - dx;
        if (tile && dy > height / 2) dy = height - dy;
        smallest = std::min(smallest, dx * dx + dy * dy);
    }
    return smallest;
}

}  // namespace

void image_noise(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t seed) {
    if (!paintable(image)) return;
    image.clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    random_seed(seed);
    int32_t bytes = colour_bytes(image);
    for (int32_t r = y; r < y + h; ++r)
        for (int32_t c = x; c < x + w; ++c) {
            uint8_t* pixel = pixel_at(image, c, r);
            for (int32_t k = 0; k < bytes; ++k) pixel[k] = random_byte();
        }
    image.mark_dirty(x, y, w, h);
}

void image_noise_colors(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t seed, uint32_t columns,
                        uint32_t rows) {
    if (!paintable(image)) return;
    image.clip_rect(&x, &y, &w, &h);
    // Checked against the clipped size, so the number of cells never exceeds the number of pixels.
    if (w <= 0 || h <= 0 || columns == 0 || rows == 0) return;
    if (columns > static_cast<uint32_t>(w) || rows > static_cast<uint32_t>(h)) return;
    random_seed(seed);
    int32_t cell_width = w / static_cast<int32_t>(columns);
    int32_t cell_height = h / static_cast<int32_t>(rows);
    for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row)
        for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
            uint32_t red = random_byte();
            uint32_t green = random_byte();
            uint32_t blue = random_byte();
            image.fill_rect(x + column * cell_width, y + row * cell_height, cell_width, cell_height,
                            red << 24 | green << 16 | blue << 8 | 0xFF);
        }
}

void image_points(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t count, uint32_t seed) {
    if (!paintable(image)) return;
    image.clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    random_seed(seed);
    image.fill_rect(x, y, w, h, 0xFFFFFFFFu);
    int32_t bytes = colour_bytes(image);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t r1 = random_next();
        int32_t r2 = random_next();
        // A draw of 32767 reaches one past the rectangle's last column or row: it stays on the last.
        int32_t px = x + std::min(static_cast<int32_t>(static_cast<float>(w) * r1 / 32767), w - 1);
        int32_t py = y + std::min(static_cast<int32_t>(static_cast<float>(h) * r2 / 32767), h - 1);
        uint8_t* pixel = pixel_at(image, px, py);
        for (int32_t k = 0; k < bytes; ++k) pixel[k] = 0;
    }
}

void image_cell(ImageData& image, int32_t count, uint32_t seed, bool tile) {
    if (!paintable(image)) return;
    int32_t width = image.width, height = image.height;
    random_seed(seed);
    // Points as column, row pairs, each place kept once: a repeated point cannot change a nearest
    // distance, and so a large count costs draws but no memory beyond one flag per place.
    std::vector<int32_t> points;
    std::vector<bool> taken;
    if (count > 0) taken.resize(static_cast<size_t>(width + 1) * static_cast<size_t>(height + 1));
    for (int32_t i = 0; i < count; ++i) {
        int32_t px = static_cast<int32_t>(random_next() / 32767.0 * width);
        int32_t py = static_cast<int32_t>(random_next() / 32767.0 * height);
        size_t place = static_cast<size_t>(py) * static_cast<size_t>(width + 1) + static_cast<size_t>(px);
        if (taken[place]) continue;
        taken[place] = true;
        points.push_back(px);
        points.push_back(py);
    }
    float smallest = 1000000, largest = 0;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            float d = std::sqrt(static_cast<float>(nearest_squared(points, c, r, width, height, tile)));
            *pixel_at(image, c, r) = static_cast<uint8_t>(static_cast<int32_t>(d) % 256);
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
        }
    float range = largest - smallest;
    int32_t bytes = colour_bytes(image);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            uint8_t* pixel = pixel_at(image, c, r);
            // One distance everywhere leaves no range to stretch over: every byte becomes 0.
            float stretched = range > 0 ? 255 * (pixel[0] - smallest) / range : 0;
            uint8_t value = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(stretched), 0, 255));
            for (int32_t k = 0; k < bytes; ++k) pixel[k] = value;
            if (image.bytes_per_pixel == 4) pixel[3] = 255;
        }
    image.mark_dirty(0, 0, width, height);
}

void image_brick(ImageData& image, uint32_t rows, uint32_t bricks, uint32_t mortar) {
    if (!paintable(image) || rows == 0 || bricks == 0) return;
    int64_t width = image.width, height = image.height;
    // More courses than rows of pixels (or bricks than columns) already put mortar on every row
    // (column) they span; one course per row (brick per column) paints the same pixels.
    int64_t courses = std::min<int64_t>(rows, std::max<int64_t>(height, 1));
    int64_t per_course = std::min<int64_t>(bricks, std::max<int64_t>(width, 1));
    int32_t band = static_cast<int32_t>(std::min<uint32_t>(mortar, INT32_MAX));
    const uint32_t kWhite = 0xFFFFFFFFu;
    image.fill(255);
    for (int64_t i = 0; i < courses; ++i) {
        int32_t top = static_cast<int32_t>(i * height / courses);
        int32_t course_height = static_cast<int32_t>(height / courses);
        image.fill_rect(0, top, static_cast<int32_t>(width), band, kWhite);
        int64_t offset = i % 2 == 1 ? width / per_course / 2 : 0;
        for (int64_t j = 0; j < per_course; ++j)
            image.fill_rect(static_cast<int32_t>(offset + j * width / per_course), top, band, course_height + 1, kWhite);
    }
}
