// TestImage: an ImageData of a kind and size holding given bytes, in an array of exactly byte_length
// bytes (so that AddressSanitizer sees any access past it), released at the end of its scope.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/images/image_data.h"

class TestImage {
public:
    // The bytes fill the array from its start; missing ones are 0.
    TestImage(uint32_t kind, int32_t width, int32_t height, const std::vector<uint8_t>& bytes = {}) {
        image_.init(kind, width, height);
        if (image_.pixels) {
            std::fill(image_.pixels, image_.pixels + image_.byte_length, 0);
            std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), static_cast<size_t>(image_.byte_length)),
                        image_.pixels);
        }
    }
    ~TestImage() { image_.release_pixels(); }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    ImageData& operator*() { return image_; }
    ImageData* operator->() { return &image_; }

    // The whole pixel array.
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(image_.pixels, image_.pixels + image_.byte_length); }
    // The dirty rectangle as (min x, min y, max x, max y).
    std::vector<int32_t> dirty() const {
        return {image_.dirty_min_x, image_.dirty_min_y, image_.dirty_max_x, image_.dirty_max_y};
    }
    // Whether nothing has been marked since initialisation.
    bool clean() const { return dirty() == std::vector<int32_t>{image_.width, image_.height, 0, 0}; }

private:
    ImageData image_;
};
