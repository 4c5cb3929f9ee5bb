// ImageData: the one in-memory pixel image of the runtime. Decoders produce one, image operations
// work on one, image buffers, textures and image objects own or upload from one.
//
// Invariants:
// - Rows are packed without padding, and the first stored row is the bottom row of the picture
//   (storage row r is display row height - 1 - r).
// - bytes_per_pixel follows kind: 1 for grey (kind 1), 3 for RGB and BGR (kinds 2 and 3), 4 for
//   RGBA (kind 4), 0 for any other kind; byte_length = width * bytes_per_pixel * height.
// - The dirty rectangle is the area changed since its consumer last looked, in storage coordinates,
//   minimum corner inclusive and maximum corner exclusive; empty is (width, height, 0, 0).
// - A record that owns its pixels (owns_pixels 1) releases them when it is released or when an
//   operation replaces the array; a record over caller-supplied pixels never releases them.
#pragma once

#include <cstdint>

enum ImageKind : uint32_t { IMAGE_GREY = 1, IMAGE_RGB = 2, IMAGE_BGR = 3, IMAGE_RGBA = 4 };

struct ImageData {
    uint32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 0;
    int32_t byte_length = 0;
    uint8_t* pixels = nullptr;
    int32_t dirty_min_x = 0, dirty_min_y = 0, dirty_max_x = 0, dirty_max_y = 0;
    uint8_t owns_pixels = 0;

    // Sets every field for the kind and size. Without pixels and with a positive byte length it
    // allocates the array (contents undefined) and owns it; otherwise it keeps the given pointer and
    // does not own it. The dirty rectangle starts empty. Returns false (the record left empty, with no
    // array) when the size is negative or its byte length does not fit in 31 bits.
    bool init(uint32_t kind, int32_t width, int32_t height, uint8_t* pixels = nullptr);
    // Releases the array when the record owns it; the pointer is left as it was.
    void release_pixels();
    // Widens the dirty rectangle to hold the rectangle (x, y, w, h); nothing clips it.
    void mark_dirty(int32_t x, int32_t y, int32_t w, int32_t h);
    // Clips a rectangle to the image: x and y below 0 become 0 (w and h unchanged), then w and h are
    // cut where they reach past the right or top edge.
    void clip_rect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
    // Every pixel takes the colour 0xRRGGBBAA: RGB and BGR pixels its red, green and blue parts in
    // bytes 0, 1, 2, RGBA pixels red, green, blue, alpha, grey pixels its lowest (alpha) byte. Marks all.
    void fill(uint32_t colour);
    // fill over the rectangle (x, y, w, h) clipped as clip_rect does; marks the clipped rectangle. A
    // rectangle left with no area writes and marks nothing.
    void fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    // Makes a grey image RGB (each grey value three times) in a new owned array; marks all. Other
    // kinds are left alone.
    void grey_to_rgb();
    // Sets the alpha byte of every pixel of an RGBA image and marks all; other kinds: nothing.
    void set_alpha(uint8_t value);
    // Puts rows written in the order of an interlaced GIF (passes starting at rows 0, 4, 2 and 1 with
    // steps 8, 8, 4 and 2) into sequential order; marks all.
    void deinterlace_rows();
    // Shrinks the image to fit max_width x max_height keeping its aspect ratio (0 on one side: that
    // side follows the ratio; 0 on both: no limit) with linear resampling into a new owned array;
    // never enlarges. Marks all when it resizes. Returns false when the new array cannot be made or
    // the resampling fails (the image is then left as it was).
    bool fit_within(int32_t max_width, int32_t max_height);

    // Geometry. Crop, resize and quarter turns install a new array the record owns (the old one
    // released when owned); they refuse, changing nothing, an image without pixels and a result of no
    // pixels or one whose byte length does not fit in 31 bits.

    // Keeps the rectangle whose top-left corner is (x, y) in display coordinates: x and y below 0
    // become 0 (w and h unchanged), then w and h are cut where they reach past the image. Marks
    // (0, 0, w, h). Returns false, changing nothing, when the clipped rectangle is empty.
    bool crop(int32_t x, int32_t y, int32_t w, int32_t h);
    // Resamples the whole image to w x h with the kit's interpolation code (KitInterpolation) and marks
    // (0, 0, w, h). Returns false, changing nothing, for w or h below 1. When the resampling itself
    // fails (an unknown code) the failure is logged and the new array is installed all the same, all
    // zeros, and the result is false.
    bool resize(int32_t w, int32_t h, int interpolation);
    // resize with linear interpolation.
    bool resize_default(int32_t w, int32_t h);
    // Mirrors the picture top to bottom in place; marks all.
    void flip_vertical();
    // Mirrors the picture left to right in place; marks all.
    void flip_horizontal();
    // Turns the picture by a multiple of 90 degrees: 90 a quarter turn clockwise as displayed, 270
    // counter-clockwise, 180 a half turn in place; a negative angle counts backwards from 360, and
    // 0 mod 360 changes and marks nothing. Every pixel size keeps all its bytes. Marks all. Any other
    // angle logs "Incorrect rotation angle specified:%d" (WARN) and changes nothing. Returns false
    // when nothing was turned for that reason or for lack of pixels.
    bool rotate90(int32_t angle);

private:
    // Installs a new owned array of w x h pixels in place of the current one (released when owned).
    void replace_pixels(uint8_t* new_pixels, int32_t w, int32_t h);
};

// The bytes per pixel of a kind (0 for an unknown kind).
int32_t image_bytes_per_pixel(uint32_t kind);

// A new zero-filled array of width x height pixels of the size, from the runtime's tracked allocator;
// null when a side is below 1, the pixel size is 0, the byte length does not fit in 31 bits or the
// allocation fails.
uint8_t* image_allocate_pixels(int32_t width, int32_t height, int32_t bytes_per_pixel);

// A new record of the same kind and size owning a copy of the pixels, its dirty rectangle empty;
// null when the copy cannot be made.
ImageData* image_data_clone(const ImageData& source);

// Releases the record's owned pixels and the record itself; null does nothing.
void image_data_destroy(ImageData* image);
