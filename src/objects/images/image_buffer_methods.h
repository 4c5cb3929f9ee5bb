// The image_buffer methods scripts call: each asks whether this object and its image-buffer arguments
// hold pixels (in the order listed per method; a null argument holds none, and the first that holds
// none ends the method with false, or -1 for sum), runs the image operation, refreshes the objects the
// operation touched and answers true.
#pragma once

#include <cstdint>

#include "objects/images/image_buffer_object.h"

extern "C" {
bool sepia__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool invert__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool posterize__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t levels);
bool auto_color__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool auto_contrast__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool monochrome__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool temperature__b__PZ12IMAGE_BUFFERf(image_buffer* self, float amount);
bool fast_blur__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t radius);
bool rotate90__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t angle);
bool crop__b__PZ12IMAGE_BUFFERiiii(image_buffer* self, int32_t x, int32_t y, int32_t w, int32_t h);
bool redeye__b__PZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t threshold);
// Stamps the source's rectangle onto this image; the source is tested first, without touching it.
bool stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t x, int32_t y,
                                                       image_buffer* source, int32_t sx, int32_t sy, int32_t w,
                                                       int32_t h, int32_t mode);
bool stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERi(image_buffer* self, int32_t x, int32_t y, image_buffer* source,
                                                   int32_t mode);
bool brightness_contrast__b__PZ12IMAGE_BUFFERiiiii(image_buffer* self, int32_t p1, int32_t p2, int32_t p3,
                                                   int32_t p4, int32_t p5);
bool resize__b__PZ12IMAGE_BUFFERii(image_buffer* self, int32_t w, int32_t h);
bool resize__b__PZ12IMAGE_BUFFERiii(image_buffer* self, int32_t w, int32_t h, int32_t interpolation);
bool noise__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t seed);
bool noise__b__PZ12IMAGE_BUFFERjji(image_buffer* self, uint32_t columns, uint32_t rows, int32_t seed);
bool cell__b__PZ12IMAGE_BUFFERiii(image_buffer* self, int32_t points, int32_t seed, int32_t tile);
bool perlin__b__PZ12IMAGE_BUFFERffii(image_buffer* self, float a, float b, int32_t octaves, int32_t tile);
bool normalize__b__PZ12IMAGE_BUFFERi(image_buffer* self, int32_t tile);
// This image becomes the difference of a and b (checked a, b, this).
bool diff__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(image_buffer* self, image_buffer* a, image_buffer* b);
// The sum of the image's bytes; -1 without pixels.
int32_t sum__i__PZ12IMAGE_BUFFER(image_buffer* self);
bool clamp__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t low, uint32_t high);
// Copies one channel of this image into one of the destination's; false only for pixel sizes the copy
// does not know.
bool copy_channel__b__PZ12IMAGE_BUFFERjjjjjPZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w,
                                                               uint32_t h, uint32_t source_channel,
                                                               image_buffer* destination, uint32_t dx, uint32_t dy,
                                                               uint32_t destination_channel);
bool copy_channel__b__PZ12IMAGE_BUFFERjPZ12IMAGE_BUFFERj(image_buffer* self, uint32_t source_channel,
                                                         image_buffer* destination, uint32_t destination_channel);
bool gradient_tint__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjj(image_buffer* self, image_buffer* driver, uint32_t colour1,
                                                          uint32_t colour2);
bool cutoff__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t low, uint32_t high);
// Blends a rectangle of this RGB image onto an RGB destination; other kinds log at WARN "blt functions
// only implemented for rgb -> rgb" and change nothing (still true).
bool blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                                                     image_buffer* destination, uint32_t dx, uint32_t dy, uint32_t mode);
bool fill_color__b__PZ12IMAGE_BUFFERjjjjj(image_buffer* self, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                                          uint32_t colour);
bool fill_color__b__PZ12IMAGE_BUFFERj(image_buffer* self, uint32_t colour);
bool brick__b__PZ12IMAGE_BUFFERjjj(image_buffer* self, uint32_t rows, uint32_t bricks, uint32_t mortar);
bool distort__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjPZ12IMAGE_BUFFER(image_buffer* self, uint32_t x, uint32_t y,
                                                                       uint32_t w, uint32_t h, image_buffer* map,
                                                                       uint32_t scale, image_buffer* output);
// output = lerp of a and this image by the mask (checked this, a, mask, output).
bool lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER(image_buffer* self, image_buffer* a,
                                                                               image_buffer* mask,
                                                                               image_buffer* output);
bool replace_color__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t old_colour, uint32_t new_colour);
// A dimple at (x, y); with tile, repeated one image size away in the eight directions when it reaches
// an edge, so the pattern wraps.
bool dimple__b__PZ12IMAGE_BUFFERjjfjb(image_buffer* self, uint32_t x, uint32_t y, float radius, uint32_t depth,
                                      bool tile);
bool horizontal_blur__b__PZ12IMAGE_BUFFERjb(image_buffer* self, uint32_t radius, bool wrap);
bool points__b__PZ12IMAGE_BUFFERjj(image_buffer* self, uint32_t count, uint32_t seed);
bool flip_vertical__b__PZ12IMAGE_BUFFER(image_buffer* self);
bool flip_horizontal__b__PZ12IMAGE_BUFFER(image_buffer* self);
// Logs "Voronoi not yet implemented" at WARN and draws cells instead.
bool voronoi__b__PZ12IMAGE_BUFFERjjb(image_buffer* self, uint32_t points, uint32_t seed, bool tile);
bool transfer__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(image_buffer* self, image_buffer* destination, uint32_t cx,
                                                      uint32_t cy, float radius);
bool transmogrify__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf(image_buffer* self, image_buffer* destination, uint32_t cx,
                                                          uint32_t cy, float radius);
bool brush__b__PZ12IMAGE_BUFFERjjfj(image_buffer* self, uint32_t x, uint32_t y, float radius, uint32_t colour);
}
