/*
 * Manages an image's pixel array: it is set up by init, then either edited in place or swapped for
 * a newly built one. Operations that change the image's dimensions build the new array first and
 * pass it to replace_pixels, which releases the old one and updates the size, so a failed
 * allocation leaves the image as it was. Rows are packed, so width, height, bytes_per_pixel and
 * byte_length must always describe the current array. owns_pixels decides whether that array is
 * freed here or belongs to someone else. Changes to the pixels are reported through mark_dirty,
 * which grows a single rectangle.
 */
#include "support/images/image_data.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <vector>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/images/image_geometry.h"
#include "support/images/imaging_kit.h"

// An unknown kind gives 0, which makes the byte length 0 in init, so nothing is allocated; the
// fills, crop and the resizing methods test for 0 before they touch pixels.
int32_t image_bytes_per_pixel(uint32_t kind) {
    switch (kind) {
        case IMAGE_GREY: return 1;
        case IMAGE_RGB:
        case IMAGE_BGR: return 3;
        case IMAGE_RGBA: return 4;
        default: return 0;
    }
}

// Nothing held before is released, so init belongs on a record that owns no array. An array passed
// in is borrowed: owns_pixels stays 0 and its owner must keep it alive. An array allocated here is
// not filled by init.
bool ImageData::init(uint32_t new_kind, int32_t new_width, int32_t new_height, uint8_t* new_pixels) {
    kind = new_kind;
    bytes_per_pixel = image_bytes_per_pixel(new_kind);
    // The product is taken in 64 bits so that, for example, 30000 x 30000 RGBA, 3,600,000,000
    // bytes, is seen to exceed int32 and refused. A refused size leaves an empty record with zero
    // dimensions and null pixels.
    int64_t length = static_cast<int64_t>(new_width) * bytes_per_pixel * new_height;
    bool valid = new_width >= 0 && new_height >= 0 && length <= std::numeric_limits<int32_t>::max();
    width = valid ? new_width : 0;
    height = valid ? new_height : 0;
    byte_length = valid ? static_cast<int32_t>(length) : 0;
    // The dirty rectangle starts inside out, so the first mark replaces all four edges by plain
    // comparison. A 100 x 50 image starts with minimum (100, 50) and maximum (0, 0); marking (10,
    // 5, 20, 10) gives (10, 5) to (30, 15).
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

// The pointer and the ownership flag keep their values, so a caller must replace the array or
// delete the record straight afterwards; a second call would free the same array again.
void ImageData::release_pixels() {
    if (owns_pixels && pixels) tracked_free(pixels, __FILE__);
}

// Grows the rectangle to the union with the new one; the maximum edges are exclusive. Nothing is
// clipped here and the sums are 32-bit, so callers pass rectangles already cut to the image.
void ImageData::mark_dirty(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < dirty_min_x) dirty_min_x = x;
    if (y < dirty_min_y) dirty_min_y = y;
    if (x + w > dirty_max_x) dirty_max_x = x + w;
    if (y + h > dirty_max_y) dirty_max_y = y + h;
}

// Moving a negative corner to 0 does not narrow the size: x = -5, w = 20 becomes columns 0 to 19.
// A corner past the far edge gives a negative size, such as x = 120 in a width of 100 giving w =
// -20, so callers must test for w or h at or below 0.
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
        // The step is the whole image's row length, not the rectangle's, so each row of the
        // rectangle starts at the same column. y counts stored rows from the start of the array.
        int32_t step = width * bytes_per_pixel;
        set_channels(bytes, pixels + static_cast<size_t>(y) * step + static_cast<size_t>(x) * bytes_per_pixel, step, w,
                     h, bytes_per_pixel);
    }
    mark_dirty(x, y, w, h);
}

void ImageData::grey_to_rgb() {
    if (kind != IMAGE_GREY) return;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // At least one byte is requested, so that a null result means failure and not an empty image.
    // On failure the image simply stays grey, which a caller can tell only from its kind.
    auto* rgb = static_cast<uint8_t*>(tracked_malloc(count * 3 > 0 ? count * 3 : 1, __FILE__, __LINE__));
    if (!rgb) return;
    for (size_t i = 0; i < count; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = pixels[i];
    // The old array can go only now, after the loop has read every grey byte from it.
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
    // Rows are placed from a copy because a target row may still hold decoded data that has not
    // been moved yet.
    std::vector<uint8_t> copy(pixels, pixels + byte_length);
    static const int32_t kStart[] = {0, 4, 2, 1};
    static const int32_t kStep[] = {8, 8, 4, 2};
    int32_t written = 0;  // the next decoded row to place
    for (int pass = 0; pass < 4; ++pass) {
        // For a height of 10, decoded rows 0 to 9 go to rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. The
        // four passes reach each row exactly once, so written ends equal to height.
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
    // A limit of 0 leaves that side to follow the ratio: 400 x 200 with only max_height 100
    // becomes 200 x 100.
    if (max_width == 0) {
        new_width = static_cast<int32_t>(static_cast<float>(width) / static_cast<float>(height) * max_height);
        new_height = max_height;
    } else if (max_height == 0) {
        new_width = max_width;
        new_height = static_cast<int32_t>(static_cast<float>(height) / static_cast<float>(width) * max_width);
    } else if (width > max_width || height > max_height) {
        float r = static_cast<float>(height) / static_cast<float>(width);
        float q = static_cast<float>(max_height) / static_cast<float>(max_width);
        // The flatter shape is bound by the width, the taller by the height. In a 100 x 100 box,
        // 400 x 200 has r = 0.5 and becomes 100 x 50, while 200 x 400 has r = 2 and becomes 50 x
        // 100.
        if (r < q) {
            new_width = max_width;
            new_height = static_cast<int32_t>(r * static_cast<float>(max_width));
        } else {
            new_width = static_cast<int32_t>(static_cast<float>(max_height) / r);
            new_height = max_height;
        }
    }
    // With a single limit the computed size may be larger than the image, as for 50 x 50 and
    // max_height 100; the image is then left alone, since this method only shrinks.
    if (new_width >= width && new_height >= height) return true;
    // A side truncated to nothing keeps one pixel, so that a thin image stays an image.
    if (new_width < 1) new_width = 1;
    if (new_height < 1) new_height = 1;
    if (new_width > width) new_width = width;
    if (new_height > height) new_height = height;
    if (bytes_per_pixel == 0 || !pixels) return true;
    uint8_t* scaled = image_allocate_pixels(new_width, new_height, bytes_per_pixel);
    if (!scaled) return false;
    // The leading :: selects the kit's free function; a plain resize would find the member of that
    // name. If it fails, the new array is dropped and the image stays unchanged.
    if (!::resize(pixels, width, height, width * bytes_per_pixel, bytes_per_pixel, scaled, new_width, new_height,
                  new_width * bytes_per_pixel, KIT_LINEAR)) {
        tracked_free(scaled, __FILE__);
        return false;
    }
    replace_pixels(scaled, new_width, new_height);
    mark_dirty(0, 0, width, height);
    return true;
}

// Takes ownership of new_pixels, which must come from the tracked allocator and use the current
// bytes_per_pixel. The dirty rectangle is not touched, so callers mark it afterwards with the new
// size.
void ImageData::replace_pixels(uint8_t* new_pixels, int32_t w, int32_t h) {
    assert(new_pixels && w > 0 && h > 0);
    release_pixels();
    pixels = new_pixels;
    owns_pixels = 1;
    width = w;
    height = h;
    byte_length = w * h * bytes_per_pixel;  // image_allocate_pixels checked that it fits
}

// The part is copied out before the old array is released. An image that borrowed its pixels owns
// the cropped copy from then on, and the borrowed array stays as it was.
bool ImageData::crop(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!pixels || bytes_per_pixel == 0) return false;
    clip_rect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) return false;  // also covers a corner at or past the far edge
    assert(x >= 0 && y >= 0 && x + w <= width && y + h <= height);
    uint8_t* part = image_allocate_pixels(w, h, bytes_per_pixel);
    if (!part) return false;
    ::crop(pixels, width * bytes_per_pixel, width, height, bytes_per_pixel, x, y, part, w * bytes_per_pixel, w, h);
    replace_pixels(part, w, h);
    mark_dirty(0, 0, w, h);
    return true;
}

bool ImageData::resize(int32_t w, int32_t h, int interpolation) {
    if (!pixels || bytes_per_pixel == 0 || width <= 0 || height <= 0) return false;
    uint8_t* scaled = image_allocate_pixels(w, h, bytes_per_pixel);
    if (!scaled) return false;
    bool resampled = ::resize(pixels, width, height, width * bytes_per_pixel, bytes_per_pixel, scaled, w, h,
                              w * bytes_per_pixel, interpolation);
    // The new array is installed whatever the kit returned, so after false the image may already
    // have the new size; only the earlier returns leave it unchanged.
    replace_pixels(scaled, w, h);
    mark_dirty(0, 0, w, h);
    return resampled;
}

bool ImageData::resize_default(int32_t w, int32_t h) { return resize(w, h, KIT_LINEAR); }

void ImageData::flip_vertical() {
    if (!pixels) return;
    // The mirroring happens in the current array, so a borrowed array changes for its owner too.
    mirror(pixels, width * bytes_per_pixel, bytes_per_pixel, width, height, KIT_MIRROR_VERTICAL);
    mark_dirty(0, 0, width, height);
}

void ImageData::flip_horizontal() {
    if (!pixels) return;
    mirror(pixels, width * bytes_per_pixel, bytes_per_pixel, width, height, KIT_MIRROR_HORIZONTAL);
    mark_dirty(0, 0, width, height);
}

bool ImageData::rotate90(int32_t angle) {
    int64_t normalised = angle;
    // Brings a negative angle into 0 to 359: -90 gives 359 - 89 = 270, and -360 gives 359 - 359 =
    // 0. The 64-bit copy keeps the negation from overflowing for the smallest int32.
    if (normalised < 0) normalised = 359 - ((-normalised - 1) % 360);
    int64_t turn = normalised % 360;
    if (turn == 0) return true;
    if (turn != 90 && turn != 180 && turn != 270) {
        log_printf(LOG_WARN, "Incorrect rotation angle specified:%d", static_cast<int>(normalised));
        return false;
    }
    if (!pixels || bytes_per_pixel == 0 || width <= 0 || height <= 0) return false;
    // A half turn keeps width and height, so it needs no second array.
    if (turn == 180) {
        mirror(pixels, width * bytes_per_pixel, bytes_per_pixel, width, height, KIT_MIRROR_BOTH);
        mark_dirty(0, 0, width, height);
        return true;
    }
    // A quarter turn swaps the sides, so the new array is height pixels wide and width rows high.
    uint8_t* turned = image_allocate_pixels(height, width, bytes_per_pixel);
    if (!turned) return false;
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    set_channels(kWhite, turned, height * bytes_per_pixel, height, width, bytes_per_pixel);
    bool clockwise = turn == 90;
    if (bytes_per_pixel == 3) {
        // The kit turns counter-clockwise in memory order, which is clockwise as displayed since the
        // first stored row is the bottom. About the centre of the first (W - 1) / 2 columns for 90
        // and of the first (H - 1) / 2 rows for 270, pixel centres land exactly on pixel centres.
        double centre = clockwise ? (width - 1) / 2.0 : (height - 1) / 2.0;
        ::rotate(pixels, width, height, width * 3, 3, turned, height, width, height * 3, static_cast<double>(turn),
                 centre, centre, KIT_NEAREST);
    } else {
        // The kit turns only 3-byte pixels; grey and RGBA images are turned exactly, all bytes kept.
        quarter_turn(pixels, width, height, bytes_per_pixel, clockwise, turned);
    }
    replace_pixels(turned, height, width);
    mark_dirty(0, 0, width, height);
    return true;
}

// Null stands both for a size that is refused and for a failed allocation. The limit of one int32
// on the length is what lets replace_pixels multiply in 32 bits. The caller must hand the array to
// replace_pixels or free it with tracked_free.
uint8_t* image_allocate_pixels(int32_t width, int32_t height, int32_t bytes_per_pixel) {
    if (width < 1 || height < 1 || bytes_per_pixel < 1) return nullptr;
    int64_t length = static_cast<int64_t>(width) * height * bytes_per_pixel;
    if (length > std::numeric_limits<int32_t>::max()) return nullptr;
    return static_cast<uint8_t*>(tracked_calloc(static_cast<size_t>(length), 1, __FILE__, __LINE__));
}

ImageData* image_data_clone(const ImageData& source) {
    auto* copy = new ImageData;
    // Without a pixel argument init allocates, so the clone owns its array even when the source
    // only borrows one. Its dirty rectangle starts empty instead of being copied.
    if (!copy->init(source.kind, source.width, source.height)) {
        image_data_destroy(copy);
        return nullptr;
    }
    if (source.byte_length > 0) std::memcpy(copy->pixels, source.pixels, static_cast<size_t>(source.byte_length));
    return copy;
}

// Accepts null. The record must come from new, and its array is released first, while the record
// can still be read.
void image_data_destroy(ImageData* image) {
    if (!image) return;
    image->release_pixels();
    delete image;
}
