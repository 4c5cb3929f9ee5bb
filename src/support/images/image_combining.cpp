// Per-pixel combinations of same-sized images. The size checks come first; after them every loop
// runs over byte_length bytes or width x height pixels that all the images have.
#include "support/images/image_combining.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "support/core/error_log.h"

namespace {

// Only width and height count here, so images of different pixel sizes can pass; callers that
// index by bytes need same_layout or their own pixel size check as well.
bool same_size(const ImageData& a, const ImageData& b) { return a.width == b.width && a.height == b.height; }

// Same size and pixel size, and so the same byte length.
bool same_layout(const ImageData& a, const ImageData& b) {
    return same_size(a, b) && a.bytes_per_pixel == b.bytes_per_pixel && a.byte_length == b.byte_length;
}

// An empty image may have a null pixel pointer and still passes, because with a byte length of 0
// the loops below never reach the array.
bool has_pixels(const ImageData& image) { return image.pixels || image.byte_length == 0; }

// v brought into 0 to n - 1 (n positive), as adding or subtracting n until it fits would.
int64_t wrap(int64_t v, int64_t n) { return ((v % n) + n) % n; }

}  // namespace

bool image_difference(ImageData& output, const ImageData& a, const ImageData& b) {
    if (!same_size(output, a) || !same_size(output, b)) {
        log_printf(LOG_ERROR, "RGB Difference failed, image sources are not the same dimensions");
        return false;
    }
    // A size mismatch has already returned above, so this message is left for images that differ
    // in pixel size or byte length.
    if (!same_layout(output, a) || !same_layout(output, b)) {
        log_printf(LOG_ERROR, "RGB Difference failed, images have different formats");
        return false;
    }
    if (!has_pixels(output) || !has_pixels(a) || !has_pixels(b)) return false;
    // The bytes are widened to int before the subtraction, so 10 and 250 give -240 and then 240
    // instead of wrapping. Each byte is read before the same index is written, so output may share
    // its array with a or b.
    for (int32_t i = 0; i < output.byte_length; ++i) output.pixels[i] = static_cast<uint8_t>(std::abs(a.pixels[i] - b.pixels[i]));
    return true;
}

// The first image, b, shows where the mask is 255 and a shows where it is 0. The mask works byte
// by byte, so in RGBA images its alpha byte mixes only the alpha.
bool image_lerp(const ImageData& b, const ImageData& a, const ImageData& mask, ImageData& output) {
    if (!same_layout(b, a) || !same_layout(b, mask) || !same_layout(b, output)) {
        log_printf(LOG_WARN, "Image lerp function only works on images with same dimensions");
        return false;
    }
    if (!has_pixels(b) || !has_pixels(a) || !has_pixels(mask) || !has_pixels(output)) return false;
    for (int32_t i = 0; i < output.byte_length; ++i) {
        float m = static_cast<float>(mask.pixels[i]) / 255.0f;
        // With a = 100, b = 200 and a mask byte of 128, m is about 0.502 and the sum about 150.2,
        // which is stored as 150.
        float mixed = static_cast<float>(a.pixels[i]) * (1.0f - m) + static_cast<float>(b.pixels[i]) * m;
        output.pixels[i] = static_cast<uint8_t>(mixed);
    }
    return true;
}

bool image_transfer(const ImageData& source, ImageData& destination, int32_t cx, int32_t cy, float radius) {
    if (!same_size(source, destination)) {
        log_printf(LOG_WARN, "Image lerp function only works on images with same dimensions");
        return false;
    }
    if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) {
        log_printf(LOG_WARN, "Transfer must be done on rgba images");
        return false;
    }
    if (!has_pixels(source) || !has_pixels(destination)) return false;
    const uint8_t* s = source.pixels;
    uint8_t* d = destination.pixels;
    for (int32_t r = 0; r < source.height; ++r) {
        // Both pointers advance in the loop header, so the continue statements below still move
        // them to the next pixel together.
        for (int32_t j = 0; j < source.width; ++j, s += 4, d += 4) {
            if (s[3] == 0) continue;
            // The subtraction is done in 64 bits because a centre far outside the image could
            // overflow an int32 difference.
            float ox = static_cast<float>(static_cast<int64_t>(cx) - j);
            float oy = static_cast<float>(static_cast<int64_t>(cy) - r);
            float dist = std::sqrt(ox * ox + oy * oy);
            if (!(radius > dist)) continue;  // also skips a NaN radius
            float t = dist / radius;         // radius > dist >= 0, so no division by 0
            // A pixel 3 columns and 4 rows from the centre has dist 5; with radius 10, t is 0.5,
            // and d = 100 with s = 200 becomes 150. At the centre t is 0 and the source colour
            // replaces the destination's.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(t * static_cast<float>(d[k]) + (1.0f - t) * static_cast<float>(s[k]));
            // Alpha is copied whole rather than faded, so even a pixel just inside the radius
            // takes the source's alpha.
            d[3] = s[3];
        }
    }
    return true;
}

// The source and output need separate arrays: a displaced read may land on any pixel, including
// one the loop has already written.
bool image_distort(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, const ImageData& map,
                   int32_t scale, ImageData& output) {
    if (!same_size(source, map) || !same_size(source, output)) {
        log_printf(LOG_WARN, "Distort function currently requires all maps the same dimentions");
        return false;
    }
    if (source.bytes_per_pixel != 3 || map.bytes_per_pixel != 3 || output.bytes_per_pixel != 3) {
        log_printf(LOG_WARN, "Distort function only works on RGB images currently");
        return false;
    }
    if (scale == 0) {
        log_printf(LOG_WARN, "Distort function requires a scale other than 0");
        return false;
    }
    if (!has_pixels(source) || !has_pixels(map) || !has_pixels(output)) return false;
    const int64_t width = source.width, height = source.height;
    const int64_t right = static_cast<int64_t>(x) + w, top = static_cast<int64_t>(y) + h;
    for (int64_t r = 0; r < height; ++r) {
        for (int64_t j = 0; j < width; ++j) {
            const size_t at = static_cast<size_t>((r * width + j) * 3);
            int64_t sx = j, sr = r;
            // The window's edges differ by axis: x = 10 and w = 5 cover columns 11 to 15, while y
            // = 10 and h = 5 cover rows 11 to 14.
            if (x < j && j <= right && y < r && r < top) {
                // A map byte of 128 means no shift, and the division truncates toward zero: with
                // scale 10, bytes 119 to 137 leave the column alone and 118 moves it by -1. wrap
                // then keeps it inside the row, so column 0 shifted by -3 in a width of 100 reads
                // column 97.
                sx = wrap(j + (map.pixels[at] - 128) / static_cast<int64_t>(scale), width);
                sr = wrap(r + (map.pixels[at + 1] - 128) / static_cast<int64_t>(scale), height);
            }
            const uint8_t* s = source.pixels + (sr * width + sx) * 3;
            output.pixels[at] = s[0], output.pixels[at + 1] = s[1], output.pixels[at + 2] = s[2];
        }
    }
    return true;
}

bool image_gradient_tint(ImageData& destination, const ImageData& driver, uint32_t colour1, uint32_t colour2) {
    if (!same_size(destination, driver)) {
        log_printf(LOG_ERROR, "gradient_tint failed, image sources are not the same dimensions");
        return false;
    }
    if (destination.bytes_per_pixel != 3 || driver.bytes_per_pixel != 3) {
        log_printf(LOG_ERROR, "gradient_tint failed, images have different formats, RGB only supported");
        return false;
    }
    if (!has_pixels(destination) || !has_pixels(driver)) return false;
    int from[3], span[3];
    for (int k = 0; k < 3; ++k) {
        int shift = 24 - 8 * k;  // red, green, blue
        from[k] = static_cast<int>((colour1 >> shift) & 0xFF);
        // The span is signed, so a channel may fall as well as rise along the driver.
        span[k] = static_cast<int>((colour2 >> shift) & 0xFF) - from[k];
    }
    for (int32_t i = 0; i < destination.byte_length; ++i) {
        // Rows are packed without padding, so the byte index modulo 3 is the channel in every row.
        int k = i % 3;
        float g = static_cast<float>(driver.pixels[i]) / 255.0f;
        // From 200 to 100 the span is -100; a driver byte of 128 gives about 149.8, stored as 149.
        destination.pixels[i] = static_cast<uint8_t>(static_cast<float>(from[k]) + static_cast<float>(span[k]) * g);
    }
    return true;
}

int32_t image_sum(const ImageData& image) {
    uint32_t sum = 0;  // unsigned, so that a large image wraps instead of overflowing
    if (!image.pixels) return 0;
    for (int32_t i = 0; i < image.byte_length; ++i) sum += image.pixels[i];
    return static_cast<int32_t>(sum);
}
