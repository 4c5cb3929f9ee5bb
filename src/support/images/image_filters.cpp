// Box blurs by running sums and the normal-map filter.
//
// A running box sum along a line of n samples keeps the sum of the 2r + 1 taps around the current
// sample; moving one sample on adds the tap entering the window and subtracts the one leaving it. The
// entering and leaving indices of every position are computed once per line length (Taps), already
// clamped or wrapped into 0 to n - 1, and the sum that starts each line is computed in closed form, so
// neither the radius nor the image size makes a tap fall outside the line. Sums are 64-bit: 255 times
// 2r + 1 taps passes 32 bits for radii past about 4 million.
#include "support/images/image_filters.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Largest radius whose division table (256 x (2r + 1) bytes, 2 MiB at this radius) is built; past it
// the mean is a plain division.
constexpr int64_t kTableRadius = 4096;

// The taps of a line of n samples for radius r.
struct Taps {
    int64_t n = 0, r = 0;
    bool wrap = false;
    std::vector<int32_t> enter, leave;  // per position: the sample added and the one removed after it

    Taps(int64_t count, int64_t radius, bool wrapping) : n(count), r(radius), wrap(wrapping) {
        assert(n > 0 && r > 0);
        enter.resize(static_cast<size_t>(n));
        leave.resize(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            enter[static_cast<size_t>(i)] = map(i + r + 1);
            leave[static_cast<size_t>(i)] = map(i - r);
        }
    }

    // A tap index brought into the line: wrapped around it or clamped to its ends.
    int32_t map(int64_t i) const {
        if (wrap) return static_cast<int32_t>(((i % n) + n) % n);
        return static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
    }

    // The sum of the taps -r to r, sample(i) reading the sample at index i of the line.
    template <class Sample>
    int64_t first_sum(Sample sample) const {
        int64_t sum = 0;
        if (wrap) {
            // 2r + 1 consecutive wrapped taps: whole turns of the line, then the rest from -r on.
            int64_t length = 2 * r + 1, whole = 0;
            for (int64_t i = 0; i < n; ++i) whole += sample(i);
            int64_t start = map(-r);
            for (int64_t t = 0; t < length % n; ++t) sum += sample((start + t) % n);
            return sum + whole * (length / n);
        }
        // Taps below 0 read sample 0, taps past the end the last sample.
        int64_t last = std::min(r, n - 1);
        for (int64_t i = 0; i <= last; ++i) sum += sample(i);
        return sum + r * sample(0) + std::max<int64_t>(0, r - (n - 1)) * sample(n - 1);
    }
};

// The truncated mean of 2r + 1 taps from their sum, through a table for the radii that have one.
class Mean {
public:
    explicit Mean(int64_t radius) : length_(2 * radius + 1) {
        if (radius <= kTableRadius) {
            table_.resize(static_cast<size_t>(256 * length_));
            for (size_t i = 0; i < table_.size(); ++i) table_[i] = static_cast<uint8_t>(static_cast<int64_t>(i) / length_);
        }
    }
    uint8_t operator()(int64_t sum) const {
        assert(sum >= 0 && sum < 256 * length_);
        return table_.empty() ? static_cast<uint8_t>(sum / length_) : table_[static_cast<size_t>(sum)];
    }

private:
    int64_t length_;
    std::vector<uint8_t> table_;
};

// The colour bytes of a pixel size: the first three, or the one byte of a grey pixel (1 or 3).
int colour_bytes(int32_t pixel_size) { return pixel_size >= 3 ? 3 : 1; }

bool can_filter(const ImageData& image) {
    return image.pixels && image.width > 0 && image.height > 0 && image.bytes_per_pixel > 0;
}

// Blurs one row of pixels (read from in, written to out, strides in bytes per pixel) along its
// length, the colour bytes of a pixel side by side.
template <int channels>
void blur_row(const uint8_t* in, int in_size, uint8_t* out, int out_size, const Taps& taps, const Mean& mean) {
    int64_t sums[channels];
    for (int k = 0; k < channels; ++k) {
        sums[k] = taps.first_sum([&](int64_t i) { return static_cast<int64_t>(in[i * in_size + k]); });
    }
    for (int64_t i = 0; i < taps.n; ++i) {
        const uint8_t* entering = in + static_cast<int64_t>(taps.enter[static_cast<size_t>(i)]) * in_size;
        const uint8_t* leaving = in + static_cast<int64_t>(taps.leave[static_cast<size_t>(i)]) * in_size;
        uint8_t* pixel = out + i * out_size;
        for (int k = 0; k < channels; ++k) {
            pixel[k] = mean(sums[k]);
            sums[k] += entering[k] - leaving[k];
        }
    }
}

// blur_row for 1 or 3 colour bytes.
void blur_row(const uint8_t* in, int in_size, uint8_t* out, int out_size, int channels, const Taps& taps,
              const Mean& mean) {
    assert(channels == 1 || channels == 3);
    if (channels == 3) {
        blur_row<3>(in, in_size, out, out_size, taps, mean);
    } else {
        blur_row<1>(in, in_size, out, out_size, taps, mean);
    }
}

// The vertical pass of the fast blur: the columns of the planes (channels bytes per pixel, packed)
// blurred all at once, row by row so that each step reads whole rows, into the image's colour bytes.
// Sum is 32-bit where 255 x (2r + 1) fits in it.
template <class Sum, int channels>
void blur_columns(const uint8_t* planes, ImageData& image, int64_t radius, const Mean& mean) {
    const int size = image.bytes_per_pixel;
    const int64_t width = image.width, height = image.height, line = width * channels;
    const Taps down(height, radius, false);
    std::vector<Sum> sums(static_cast<size_t>(line));
    for (int64_t i = 0; i < line; ++i) {
        sums[static_cast<size_t>(i)] = static_cast<Sum>(down.first_sum([&](int64_t row) { return static_cast<int64_t>(planes[row * line + i]); }));
    }
    for (int64_t r = 0; r < height; ++r) {
        uint8_t* out = image.pixels + r * width * size;
        const uint8_t* entering = planes + down.enter[static_cast<size_t>(r)] * line;
        const uint8_t* leaving = planes + down.leave[static_cast<size_t>(r)] * line;
        Sum* sum = sums.data();
        for (int64_t x = 0; x < width; ++x, out += size, entering += channels, leaving += channels, sum += channels) {
            for (int k = 0; k < channels; ++k) {
                out[k] = mean(sum[k]);
                sum[k] += static_cast<Sum>(entering[k] - leaving[k]);
            }
        }
    }
}

}  // namespace

bool image_fast_blur(ImageData& image, int32_t radius) {
    if (radius < 1 || !can_filter(image)) return false;
    const int size = image.bytes_per_pixel, channels = colour_bytes(size);
    const int64_t width = image.width, height = image.height;
    const Mean mean(radius);
    // Rows into the planes (the colour bytes of every pixel, packed), then columns back into the image.
    std::vector<uint8_t> planes(static_cast<size_t>(width * height * channels));
    const Taps across(width, radius, false);
    for (int64_t r = 0; r < height; ++r) {
        blur_row(image.pixels + r * width * size, size, planes.data() + r * width * channels, channels, channels, across,
                 mean);
    }
    if (radius <= kTableRadius) {
        channels == 3 ? blur_columns<int32_t, 3>(planes.data(), image, radius, mean)
                      : blur_columns<int32_t, 1>(planes.data(), image, radius, mean);
    } else {
        channels == 3 ? blur_columns<int64_t, 3>(planes.data(), image, radius, mean)
                      : blur_columns<int64_t, 1>(planes.data(), image, radius, mean);
    }
    image.mark_dirty(0, 0, image.width, image.height);
    return true;
}

bool image_horizontal_blur(ImageData& image, int32_t radius, bool wrap) {
    if (radius < 1 || !can_filter(image)) return false;
    const int size = image.bytes_per_pixel, channels = colour_bytes(size);
    const int64_t width = image.width, row_bytes = width * size;
    const Taps taps(width, radius, wrap);
    const Mean mean(radius);
    std::vector<uint8_t> copy(static_cast<size_t>(row_bytes));
    for (int64_t r = 0; r < image.height; ++r) {
        uint8_t* row = image.pixels + r * row_bytes;
        std::memcpy(copy.data(), row, copy.size());
        blur_row(copy.data(), size, row, size, channels, taps, mean);
    }
    image.mark_dirty(0, 0, image.width, image.height);
    return true;
}

bool image_normalize(ImageData& image, bool tile) {
    const int size = image.bytes_per_pixel;
    const bool handled = (size == 3 || size == 4) && can_filter(image);
    if (handled) {
        const int64_t width = image.width, height = image.height, count = width * height;
        std::vector<uint8_t> heights(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) heights[static_cast<size_t>(i)] = image.pixels[i * size];
        // A slope in -1 to 1 as a byte; the steepest rise, 2 * 128, stays at 255.
        auto encode = [](float slope) { return static_cast<uint8_t>(std::min(255, static_cast<int>((slope + 1.0f) * 128.0f))); };
        for (int64_t r = 0; r < height; ++r) {
            const int64_t next_row = (r + 1) % height;
            for (int64_t j = 0; j < width; ++j) {
                const int64_t i = r * width + j;
                const int64_t next_column = tile ? r * width + (j + 1) % width : (i + 1) % count;
                const float here = heights[static_cast<size_t>(i)];
                const float dx = (here - heights[static_cast<size_t>(next_column)]) / 255.0f;
                const float dy = (here - heights[static_cast<size_t>(next_row * width + j)]) / 255.0f;
                uint8_t* p = image.pixels + i * size;
                p[0] = encode(dy);
                p[1] = encode(dx);
                p[2] = 255;
            }
        }
    }
    image.mark_dirty(0, 0, image.width, image.height);
    return handled;
}
