#include "support/images/image_data.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <vector>

#include "support/core/gc.h"
#include "support/images/imaging_kit.h"

int32_t image_bytes_per_pixel(uint32_t kind) {
    switch (kind) {
        case IMAGE_GREY: return 1;
        case IMAGE_RGB:
        case IMAGE_BGR: return 3;
        case IMAGE_RGBA: return 4;
        default: return 0;
    }
}

bool ImageData::init(uint32_t new_kind, int32_t new_width, int32_t new_height, uint8_t* new_pixels) {
    kind = new_kind;
    bytes_per_pixel = image_bytes_per_pixel(new_kind);
    int64_t length = static_cast<int64_t>(new_width) * bytes_per_pixel * new_height;
    bool valid = new_width >= 0 && new_height >= 0 && length <= std::numeric_limits<int32_t>::max();
    width = valid ? new_width : 0;
    height = valid ? new_height : 0;
    byte_length = valid ? static_cast<int32_t>(length) : 0;
    dirty_min_x = width;
    dirty_min_y = height;
    dirty_max_x = dirty_max_y = 0;
    owns_pixels = 0;
    pixels = valid ? new_pixels : nullptr;
    if (valid && !new_pixels && byte_length > 0) {
        pixels = static_cast<uint8_t*>(tracked_malloc(static_cast<size_t>(byte_length), __FILE__, __LINE__));
        owns_pixels = pixels ? 1 : 0;
        if (!pixels) return false;
    }
    return valid;
}

void ImageData::release_pixels() {
    if (owns_pixels && pixels) tracked_free(pixels, __FILE__);
}

void ImageData::mark_dirty(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < dirty_min_x) dirty_min_x = x;
    if (y < dirty_min_y) dirty_min_y = y;
    if (x + w > dirty_max_x) dirty_max_x = x + w;
    if (y + h > dirty_max_y) dirty_max_y = y + h;
}

void ImageData::clip_rect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    if (*x < 0) *x = 0;
    if (*y < 0) *y = 0;
    // In 64 bits: a corner and size from a script may add up past the int32 range.
    if (static_cast<int64_t>(*x) + *w > width) *w = width - *x;
    if (static_cast<int64_t>(*y) + *h > height) *h = height - *y;
}

namespace {

// The bytes a pixel of the size takes for the colour 0xRRGGBBAA (grey: the alpha byte alone).
void colour_bytes(uint32_t colour, int32_t pixel_size, uint8_t bytes[4]) {
    if (pixel_size == 1) {
        bytes[0] = static_cast<uint8_t>(colour);
        return;
    }
    bytes[0] = static_cast<uint8_t>(colour >> 24);
    bytes[1] = static_cast<uint8_t>(colour >> 16);
    bytes[2] = static_cast<uint8_t>(colour >> 8);
    bytes[3] = static_cast<uint8_t>(colour);
}

}  // namespace

void ImageData::fill(uint32_t colour) {
    if (bytes_per_pixel > 0 && pixels) {
        uint8_t bytes[4];
        colour_bytes(colour, bytes_per_pixel, bytes);
        set_channels(bytes, pixels, width * bytes_per_pixel, width, height, bytes_per_pixel);
    }
    mark_dirty(0, 0, width, height);
}

void ImageData::fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (bytes_per_pixel > 0 && pixels) {
        uint8_t bytes[4];
        colour_bytes(colour, bytes_per_pixel, bytes);
        int32_t step = width * bytes_per_pixel;
        set_channels(bytes, pixels + static_cast<size_t>(y) * step + static_cast<size_t>(x) * bytes_per_pixel, step, w,
                     h, bytes_per_pixel);
    }
    mark_dirty(x, y, w, h);
}

void ImageData::grey_to_rgb() {
    if (kind != IMAGE_GREY) return;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* rgb = static_cast<uint8_t*>(tracked_malloc(count * 3 > 0 ? count * 3 : 1, __FILE__, __LINE__));
    if (!rgb) return;
    for (size_t i = 0; i < count; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = pixels[i];
    release_pixels();
    pixels = rgb;
    owns_pixels = 1;
    kind = IMAGE_RGB;
    bytes_per_pixel = 3;
    byte_length = static_cast<int32_t>(count * 3);
    mark_dirty(0, 0, width, height);
}

void ImageData::set_alpha(uint8_t value) {
    if (kind != IMAGE_RGBA) return;
    for (int32_t i = 3; i < byte_length; i += 4) pixels[i] = value;
    mark_dirty(0, 0, width, height);
}

void ImageData::deinterlace_rows() {
    if (height <= 0 || !pixels) return;
    size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel);
    std::vector<uint8_t> copy(pixels, pixels + byte_length);
    static const int32_t kStart[] = {0, 4, 2, 1};
    static const int32_t kStep[] = {8, 8, 4, 2};
    int32_t written = 0;  // the next decoded row to place
    for (int pass = 0; pass < 4; ++pass) {
        for (int32_t target = kStart[pass]; target < height; target += kStep[pass], ++written) {
            assert(written < height);
            std::memcpy(pixels + static_cast<size_t>(target) * row, copy.data() + static_cast<size_t>(written) * row, row);
        }
    }
    mark_dirty(0, 0, width, height);
}

bool ImageData::fit_within(int32_t max_width, int32_t max_height) {
    if (max_width <= 0 && max_height <= 0) return true;
    if (width <= 0 || height <= 0) return true;
    // The ratios are taken in single precision and every conversion to an integer truncates.
    int32_t new_width = width, new_height = height;
    if (max_width == 0) {
        new_width = static_cast<int32_t>(static_cast<float>(width) / static_cast<float>(height) * max_height);
        new_height = max_height;
    } else if (max_height == 0) {
        new_width = max_width;
        new_height = static_cast<int32_t>(static_cast<float>(height) / static_cast<float>(width) * max_width);
    } else if (width > max_width || height > max_height) {
        float r = static_cast<float>(height) / static_cast<float>(width);
        float q = static_cast<float>(max_height) / static_cast<float>(max_width);
        if (r < q) {
            new_width = max_width;
            new_height = static_cast<int32_t>(r * static_cast<float>(max_width));
        } else {
            new_width = static_cast<int32_t>(static_cast<float>(max_height) / r);
            new_height = max_height;
        }
    }
    if (new_width >= width && new_height >= height) return true;
    // A side truncated to nothing keeps one pixel, so that a thin image stays an image.
    if (new_width < 1) new_width = 1;
    if (new_height < 1) new_height = 1;
    if (new_width > width) new_width = width;
    if (new_height > height) new_height = height;
    if (bytes_per_pixel == 0 || !pixels) return true;
    size_t length = static_cast<size_t>(new_width) * static_cast<size_t>(new_height) * static_cast<size_t>(bytes_per_pixel);
    auto* scaled = static_cast<uint8_t*>(tracked_malloc(length, __FILE__, __LINE__));
    if (!scaled) return false;
    if (!resize(pixels, width, height, width * bytes_per_pixel, bytes_per_pixel, scaled, new_width, new_height,
                new_width * bytes_per_pixel, KIT_LINEAR)) {
        tracked_free(scaled, __FILE__);
        return false;
    }
    release_pixels();
    pixels = scaled;
    owns_pixels = 1;
    width = new_width;
    height = new_height;
    byte_length = static_cast<int32_t>(length);
    mark_dirty(0, 0, width, height);
    return true;
}

ImageData* image_data_clone(const ImageData& source) {
    auto* copy = new ImageData;
    if (!copy->init(source.kind, source.width, source.height)) {
        image_data_destroy(copy);
        return nullptr;
    }
    if (source.byte_length > 0) std::memcpy(copy->pixels, source.pixels, static_cast<size_t>(source.byte_length));
    return copy;
}

void image_data_destroy(ImageData* image) {
    if (!image) return;
    image->release_pixels();
    delete image;
}
