// GuardedImage: an ImageData over a test-owned array framed by guard bytes, so that a test can show
// that an operation wrote nothing outside the pixels (as well as AddressSanitizer does in its build).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/images/image_data.h"

class GuardedImage {
public:
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xA5;

    // An image of the kind and size with every pixel byte set to fill.
    GuardedImage(uint32_t kind, int32_t width, int32_t height, uint8_t fill = 0) {
        size_t length = static_cast<size_t>(width) * static_cast<size_t>(height) *
                        static_cast<size_t>(image_bytes_per_pixel(kind));
        storage_.assign(length + 2 * kGuard, kGuardByte);
        std::fill(storage_.begin() + kGuard, storage_.end() - kGuard, fill);
        image.init(kind, width, height, storage_.data() + kGuard);
    }
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;

    // Every pixel byte, in storage order.
    std::vector<uint8_t> bytes() const {
        return std::vector<uint8_t>(storage_.begin() + kGuard, storage_.end() - kGuard);
    }
    // The bytes of the pixel at column c, storage row r.
    std::vector<uint8_t> pixel(int32_t c, int32_t r) const {
        const uint8_t* first = image.pixels + (static_cast<size_t>(r) * image.width + c) * image.bytes_per_pixel;
        return std::vector<uint8_t>(first, first + image.bytes_per_pixel);
    }
    // Sets the pixel at column c, storage row r to the bytes (as many as the pixel has).
    void set_pixel(int32_t c, int32_t r, std::vector<uint8_t> values) {
        uint8_t* first = image.pixels + (static_cast<size_t>(r) * image.width + c) * image.bytes_per_pixel;
        for (int32_t k = 0; k < image.bytes_per_pixel; ++k) first[k] = values[static_cast<size_t>(k)];
    }
    // True while the guard bytes before and after the pixels are untouched.
    bool guards_intact() const {
        for (size_t i = 0; i < kGuard; ++i)
            if (storage_[i] != kGuardByte || storage_[storage_.size() - 1 - i] != kGuardByte) return false;
        return true;
    }
    // True when the dirty rectangle is exactly (x, y, w, h).
    bool dirty_is(int32_t x, int32_t y, int32_t w, int32_t h) const {
        return image.dirty_min_x == x && image.dirty_min_y == y && image.dirty_max_x == x + w &&
               image.dirty_max_y == y + h;
    }
    // True when nothing has been marked.
    bool clean() const { return image.dirty_max_x == 0 && image.dirty_max_y == 0; }

    ImageData image;

private:
    std::vector<uint8_t> storage_;
};
