// The image_buffer methods: the pixel checks, the operation, the refresh.
#include "objects/images/image_buffer_methods.h"

#include <initializer_list>

#include "support/core/error_log.h"
#include "support/images/colour_effects.h"
#include "support/images/colour_limits.h"
#include "support/images/colour_matrix.h"
#include "support/images/image_combining.h"
#include "support/images/image_compositing.h"
#include "support/images/image_filters.h"
#include "support/images/image_painting.h"
#include "support/images/perlin_noise.h"
#include "support/images/procedural_textures.h"
#include "support/images/tone_curves.h"

namespace {

// True when every buffer, asked in order, holds pixels; stops at the first that holds none (whose
// size the test zeroes). A null buffer holds none.
bool have_pixels(std::initializer_list<image_buffer*> buffers) {
    // List order decides which sizes get zeroed: for {self, map, output} with an empty map, the
    // map's size becomes 0 x 0 and output is not looked at. Null is tested first because
    // image_buffer_has_pixels dereferences its argument.
    for (image_buffer* buffer : buffers)
        if (!buffer || !image_buffer_has_pixels(buffer)) return false;
    return true;
}

// Makes no null test, so callers must first have had have_pixels accept the same buffers. A buffer
// passed in two roles is simply refreshed twice.
void refresh(std::initializer_list<image_buffer*> buffers) {
    for (image_buffer* buffer : buffers) image_buffer_refresh(buffer);
}

// Runs the operation on this object's image when it has one, refreshes the object and answers true.
template <class Operation>
bool on_own_image(image_buffer* self, Operation operation) {
    // A null self fails here as well, so the exported methods built on this helper need no null
    // check of their own.
    if (!have_pixels({self})) return false;
    // The operation finishes before this function returns, which is why callers may pass lambdas
    // that capture their parameters by reference.
    operation(*self->IMAGE_OUT);
    // Has to follow the operation: native is copied from the image's dimensions, which a resize or
    // crop can change. The change stamp moves even when the operation happened to alter no pixel.
    image_buffer_refresh(self);
    return true;
}

// Script arguments declared unsigned are coordinates that may be "negative" (wrapped); the operations
// clip signed coordinates.
int32_t coordinate(uint32_t value) { return static_cast<int32_t>(value); }

// With height_of, gives the whole-image rectangle (0, 0, width, height) to operations that take
// one. Call it only inside the operation, once the pixel test has shown that an image exists.
int32_t width_of(const ImageData& image) { return image.width; }
int32_t height_of(const ImageData& image) { return image.height; }

// Shared by both stamp methods. With whole_source set, sx, sy, w and h are ignored. An empty
// source ends the call before self is tested, so self's size and change stamp stay untouched too.
bool stamp(image_buffer* self, int32_t x, int32_t y, image_buffer* source, int32_t sx, int32_t sy, int32_t w,
           int32_t h, int32_t mode, bool whole_source) {
    // The source is only looked at: its size stays as it is even when it holds nothing.
    if (!source || !source->IMAGE_OUT) return false;
    // This is a reference to the source's live image, not a copy, so when source and self are the
    // same buffer, from and image are the same record.
    const ImageData& from = *source->IMAGE_OUT;
    // Only self is refreshed afterwards; the source keeps its change stamp, unlike in the
    // two-buffer methods that refresh every participant.
    return on_own_image(self, [&](ImageData& image) {
        if (whole_source) image_stamp(image, x, y, from, 0, 0, from.width, from.height, mode);
        else image_stamp(image, x, y, from, sx, sy, w, h, mode);
    });
}

// Takes coordinates that are already signed; both exported copy_channel methods end here, so the
// destination is checked in this one place, null included.
bool copy_channel_rect(image_buffer* self, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t source_channel,
                       image_buffer* destination, int32_t dx, int32_t dy, uint32_t destination_channel) {
    if (!have_pixels({self, destination})) return false;
    // The result is kept rather than returned at once, because both buffers must still be
    // refreshed. A false answer therefore comes with new change stamps on both.
    bool known = copy_channel(*self->IMAGE_OUT, x, y, w, h, static_cast<int32_t>(source_channel),
                              *destination->IMAGE_OUT, dx, dy, static_cast<int32_t>(destination_channel));
    refresh({self, destination});
    return known;
}

// Common body of transfer and transmogrify. Both images are passed to the operation and both
// buffers are refreshed, so a consumer watching UPDATED sees a change on either side.
bool transfer(image_buffer* self, image_buffer* destination, uint32_t cx, uint32_t cy, float radius) {
    if (!have_pixels({self, destination})) return false;
    image_transfer(*self->IMAGE_OUT, *destination->IMAGE_OUT, coordinate(cx), coordinate(cy), radius);
    refresh({self, destination});
    return true;
}

}  // namespace

extern "C" {

bool sepia__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image_sepia(image); });
}

bool invert__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image_invert(image); });
}

// The level count is handed on as the script gave it; no range is enforced at this level, and the
// same goes for the other amounts and radii passed through here.
bool posterize__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t levels) {
    return on_own_image(self, [&](ImageData& image) { image_posterize(image, levels); });
}

bool auto_color__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image_auto_color(image); });
}

bool auto_contrast__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image_auto_contrast(image); });
}

bool monochrome__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image_monochrome(image); });
}

bool temperature__b__PZ12IMAGE_BUFFERf(image_buffer* self, float amount) {
    return on_own_image(self, [&](ImageData& image) { image_temperature(image, amount); });
}

bool fast_blur__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t radius) {
    return on_own_image(self, [&](ImageData& image) { image_fast_blur(image, radius); });
}

// If a quarter turn swaps the sides, say 640 x 480 to 480 x 640, the refresh in on_own_image is
// what brings native into line.
bool rotate90__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t angle) {
    return on_own_image(self, [&](ImageData& image) { image.rotate90(angle); });
}

bool crop__b__PZ12IMAGE_BUFFERiiii(image_buffer* self, int32_t x, int32_t y, int32_t w, int32_t h) {
    return on_own_image(self, [&](ImageData& image) { image.crop(x, y, w, h); });
}

bool redeye__b__PZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t threshold) {
    return on_own_image(self, [&](ImageData& image) { image_redeye(image, x, y, w, h, threshold); });
}

bool stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t x, int32_t y,
                                                       image_buffer* source, int32_t sx, int32_t sy, int32_t w,
                                                       int32_t h, int32_t mode) {
    return stamp(self, x, y, source, sx, sy, w, h, mode, false);
}

bool stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERi(image_buffer* self, int32_t x, int32_t y, image_buffer* source,
                                                   int32_t mode) {
    // The four zeros are never read: the final true makes the helper take the rectangle from the
    // source's own width and height.
    return stamp(self, x, y, source, 0, 0, 0, 0, mode, true);
}

bool brightness_contrast__b__PZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t p1, int32_t p2, int32_t p3,
                                                   int32_t p4, int32_t p5) {
    // The effect covers the full image, and p1 to p5 go through in the order the script gave them.
    return on_own_image(self, [&](ImageData& image) {
        image_brightness_contrast(image, 0, 0, width_of(image), height_of(image), p1, p2, p3, p4, p5);
    });
}

bool resize__b__PZ12IMAGE_BUFFERii(image_buffer* self, int32_t w, int32_t h) {
    return on_own_image(self, [&](ImageData& image) { image.resize_default(w, h); });
}

bool resize__b__PZ12IMAGE_BUFFERiii(image_buffer* self, int32_t w, int32_t h, int32_t interpolation) {
    return on_own_image(self, [&](ImageData& image) { image.resize(w, h, interpolation); });
}

bool noise__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t seed) {
    return on_own_image(self, [&](ImageData& image) {
        // The cast keeps the seed's 32 bits, so -1 becomes 4294967295 and distinct script seeds
        // stay distinct.
        image_noise(image, 0, 0, width_of(image), height_of(image), static_cast<uint32_t>(seed));
    });
}

bool noise__b__PZ12IMAGE_BUFFERjji(image_buffer* self, uint32_t columns, uint32_t rows, int32_t seed) {
    return on_own_image(self, [&](ImageData& image) {
        // The operation wants the seed before columns and rows, whereas the script passes it last;
        // all three are 32-bit integers, so swapping them would still compile.
        image_noise_colors(image, 0, 0, width_of(image), height_of(image), static_cast<uint32_t>(seed), columns, rows);
    });
}

bool cell__b__PZ12IMAGE_BUFFERiii(image_buffer* self, int32_t points, int32_t seed, int32_t tile) {
    // The tile flag arrives as an integer, and a nonzero value of either sign turns tiling on.
    return on_own_image(self,
                        [&](ImageData& image) { image_cell(image, points, static_cast<uint32_t>(seed), tile != 0); });
}

bool perlin__b__PZ12IMAGE_BUFFERffii(image_buffer* self, float a, float b, int32_t octaves, int32_t tile) {
    return on_own_image(self, [&](ImageData& image) {
        image_perlin(image, 0, 0, width_of(image), height_of(image), a, b, octaves, tile != 0);
    });
}

bool normalize__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t tile) {
    return on_own_image(self, [&](ImageData& image) { image_normalize(image, tile != 0); });
}

bool diff__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(image_buffer* self, image_buffer* a, image_buffer* b) {
    // Self is last in the checking order, yet a null self must end the call before a or b is
    // tested, since testing could zero their sizes.
    if (!self || !have_pixels({a, b, self})) return false;
    image_difference(*self->IMAGE_OUT, *a->IMAGE_OUT, *b->IMAGE_OUT);
    // The inputs a and b are refreshed along with the result, so their change stamps move too.
    refresh({a, b, self});
    return true;
}

int32_t sum__i__PZ12IMAGE_BUFFER(image_buffer* self) {
    // Does not use on_own_image because that helper can only answer true or false, and this method
    // returns a number.
    if (!have_pixels({self})) return -1;
    int32_t sum = image_sum(*self->IMAGE_OUT);
    // Asking for the sum counts as a change: UPDATED moves just as it does after an edit.
    image_buffer_refresh(self);
    return sum;
}

bool clamp__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t low, uint32_t high) {
    return on_own_image(self, [&](ImageData& image) { image_clamp(image, low, high); });
}

bool copy_channel__b__PZ12IMAGE_BUFFERjjjjjPZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w,
                                                               uint32_t h, uint32_t source_channel,
                                                               image_buffer* destination, uint32_t dx, uint32_t dy,
                                                               uint32_t destination_channel) {
    // Wrapped values become negative again here: x = 4294967286 is passed on as -10. The channel
    // numbers are not coordinates and are converted later, in copy_channel_rect.
    return copy_channel_rect(self, coordinate(x), coordinate(y), coordinate(w), coordinate(h), source_channel,
                             destination, coordinate(dx), coordinate(dy), destination_channel);
}

bool copy_channel__b__PZ12IMAGE_BUFFERjPZ12IMAGE_BUFFERj(image_buffer* self, uint32_t source_channel,
                                                         image_buffer* destination, uint32_t destination_channel) {
    // Needed before the next statement, which reads the width and height through IMAGE_OUT. The
    // helper tests self again, which changes nothing, and then tests the destination.
    if (!have_pixels({self})) return false;
    return copy_channel_rect(self, 0, 0, self->IMAGE_OUT->width, self->IMAGE_OUT->height, source_channel,
                             destination, 0, 0, destination_channel);
}

bool gradient_tint__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjj(image_buffer* self, image_buffer* driver, uint32_t colour1,
                                                          uint32_t colour2) {
    // The driver must hold pixels as well; when self is empty the driver is not examined and its
    // size is left alone.
    if (!have_pixels({self, driver})) return false;
    image_gradient_tint(*self->IMAGE_OUT, *driver->IMAGE_OUT, colour1, colour2);
    refresh({self, driver});
    return true;
}

bool cutoff__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t low, uint32_t high) {
    return on_own_image(self, [&](ImageData& image) { image_cutoff(image, low, high); });
}

bool blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                                                     image_buffer* destination, uint32_t dx, uint32_t dy,
                                                     uint32_t mode) {
    if (!have_pixels({self, destination})) return false;
    const ImageData& source = *self->IMAGE_OUT;
    ImageData& target = *destination->IMAGE_OUT;
    // Both images must have three bytes per pixel. A four-byte source with a three-byte target
    // takes the warning branch, as does the reverse.
    if (source.bytes_per_pixel == 3 && target.bytes_per_pixel == 3)
        image_blt(source, coordinate(x), coordinate(y), coordinate(w), coordinate(h), target, coordinate(dx),
                  coordinate(dy), coordinate(mode));
    else
        log_printf(LOG_WARN, "blt functions only implemented for rgb -> rgb");
    // Runs on both branches, so after the warning the two buffers still get new change stamps
    // although no pixel was copied.
    refresh({self, destination});
    return true;
}

bool fill_color__b__PZ12IMAGE_BUFFERjjjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                                          uint32_t colour) {
    return on_own_image(self, [&](ImageData& image) {
        image.fill_rect(coordinate(x), coordinate(y), coordinate(w), coordinate(h), colour);
    });
}

bool fill_color__b__PZ12IMAGE_BUFFERj(image_buffer* self, uint32_t colour) {
    return on_own_image(self, [&](ImageData& image) { image.fill(colour); });
}

bool brick__b__PZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t rows, uint32_t bricks, uint32_t mortar) {
    return on_own_image(self, [&](ImageData& image) { image_brick(image, rows, bricks, mortar); });
}

bool distort__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjPZ12IMAGE_BUFFER(image_buffer* self, uint32_t x, uint32_t y,
                                                                       uint32_t w, uint32_t h, image_buffer* map,
                                                                       uint32_t scale, image_buffer* output) {
    // The result goes into output, which must already hold an image; this method does not create
    // one for it.
    if (!have_pixels({self, map, output})) return false;
    image_distort(*self->IMAGE_OUT, coordinate(x), coordinate(y), coordinate(w), coordinate(h), *map->IMAGE_OUT,
                  coordinate(scale), *output->IMAGE_OUT);
    refresh({self, map, output});
    return true;
}

bool lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(image_buffer* self, image_buffer* a,
                                                                               image_buffer* mask,
                                                                               image_buffer* output) {
    // All four images must exist beforehand, output included. Self is one of the blended inputs
    // here, not the receiver of the result.
    if (!have_pixels({self, a, mask, output})) return false;
    image_lerp(*self->IMAGE_OUT, *a->IMAGE_OUT, *mask->IMAGE_OUT, *output->IMAGE_OUT);
    refresh({self, a, mask, output});
    return true;
}

bool replace_color__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t old_colour, uint32_t new_colour) {
    return on_own_image(self, [&](ImageData& image) {
        image_replace_color(image, 0, 0, width_of(image), height_of(image), old_colour, new_colour);
    });
}

bool dimple__b__PZ12IMAGE_BUFFERjjfjb(image_buffer* self, uint32_t x, uint32_t y, float radius, uint32_t depth,
                                      bool tile) {
    return on_own_image(self, [&](ImageData& image) {
        // The centre is made signed before the arithmetic below, so a wrapped x such as 4294967291
        // counts as -5, and the size is read once for both the edge test and the offsets.
        int32_t cx = coordinate(x), cy = coordinate(y), w = image.width, h = image.height;
        image_dimple(image, cx, cy, radius, depth);
        float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
        // Touching counts as reaching: in a 100-wide image, radius 10 at x = 10 gives 10 - 10 = 0
        // and passes the test, while x = 50 spans 40 to 60 and does not.
        bool reaches_edge = fx - radius <= 0 || fx + radius >= static_cast<float>(w) || fy - radius <= 0 ||
                            fy + radius >= static_cast<float>(h);
        // The first dimple is already drawn, so leaving here still gives a complete result when no
        // copy could show inside the image.
        if (!tile || !reaches_edge) return;
        // In a 100-wide image, a dimple at x = 5 with radius 10 loses the part left of 0. The copy
        // at 5 + 100 = 105 spans 95 to 115 and supplies that part at the right edge. The diagonal
        // offsets do the same for corners.
        const int32_t offsets[8][2] = {{-w, 0}, {w, 0}, {0, -h}, {0, h}, {-w, -h}, {-w, h}, {w, -h}, {w, h}};
        for (const auto& offset : offsets) image_dimple(image, cx + offset[0], cy + offset[1], radius, depth);
    });
}

bool horizontal_blur__b__PZ12IMAGE_BUFFERjb(image_buffer* self, uint32_t radius, bool wrap) {
    // The radius is reinterpreted as signed like a coordinate, so a wrapped value reaches the blur
    // as a negative number.
    return on_own_image(self, [&](ImageData& image) { image_horizontal_blur(image, coordinate(radius), wrap); });
}

bool points__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t count, uint32_t seed) {
    return on_own_image(self, [&](ImageData& image) {
        image_points(image, 0, 0, width_of(image), height_of(image), count, seed);
    });
}

bool flip_vertical__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    // Turns the stored pixels themselves; the FLIP_VERICAL member, which only affects how the
    // image is shown, is not changed.
    return on_own_image(self, [](ImageData& image) { image.flip_vertical(); });
}

bool flip_horizontal__b__PZ12IMAGE_BUFFER(image_buffer* self) {
    return on_own_image(self, [](ImageData& image) { image.flip_horizontal(); });
}

bool voronoi__b__PZ12IMAGE_BUFFERjjb(image_buffer* self, uint32_t points, uint32_t seed, bool tile) {
    return on_own_image(self, [&](ImageData& image) {
        // Logged from inside the operation, so a buffer without an image returns false and leaves
        // no warning.
        log_printf(LOG_WARN, "Voronoi not yet implemented");
        image_cell(image, coordinate(points), seed, tile);
    });
}

bool transfer__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(image_buffer* self, image_buffer* destination, uint32_t cx,
                                                      uint32_t cy, float radius) {
    return transfer(self, destination, cx, cy, radius);
}

bool transmogrify__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(image_buffer* self, image_buffer* destination, uint32_t cx,
                                                          uint32_t cy, float radius) {
    // Exactly the same call as transfer, so a change to the shared helper alters both script
    // methods.
    return transfer(self, destination, cx, cy, radius);
}

bool brush__b__PZ12IMAGE_BUFFERjjfj(image_buffer* self, uint32_t x, uint32_t y, float radius, uint32_t colour) {
    // The centre may lie outside the image, for instance at a wrapped -5, so that only part of the
    // brush falls on it.
    return on_own_image(self,
                        [&](ImageData& image) { image_brush(image, coordinate(x), coordinate(y), radius, colour); });
}

}  // extern "C"
