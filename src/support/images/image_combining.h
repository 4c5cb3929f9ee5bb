// Whole-image combinations of images of one size: difference, masked blend, radial transfer,
// displacement and gradient tinting, and the byte sum of one image.
//
// Invariants:
// - Each operation first checks that its images agree in size and pixel size as it states; a failed
//   check logs its line and leaves every image unchanged. Pixels are then addressed only inside the
//   common size, so nothing reads or writes outside an array.
// - Pixels are addressed in storage coordinates (column j, row r from the first stored row).
// - None of them marks the dirty rectangle.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// output = |a - b| for every byte, alpha included. The three images must have the same width and
// height ("RGB Difference failed, image sources are not the same dimensions", ERROR) and then the same
// pixel size ("RGB Difference failed, images have different formats", ERROR). False when refused.
bool image_difference(ImageData& output, const ImageData& a, const ImageData& b);

// output = trunc(a * (1 - m) + b * m) for every byte, m = mask byte / 255 in single precision. All
// four images must agree in width, height and pixel size, else "Image lerp function only works on
// images with same dimensions" (WARN). False when refused.
bool image_lerp(const ImageData& b, const ImageData& a, const ImageData& mask, ImageData& output);

// Fades the source into the destination around (cx, cy): for each pixel whose source alpha is not 0
// and whose distance dist from the centre is below radius, t = dist / radius and each colour byte
// d = trunc(t * d + (1 - t) * s), and the destination alpha becomes the source alpha (single
// precision throughout). Both must have the same width and height ("Image lerp function only works on
// images with same dimensions", WARN) and be RGBA ("Transfer must be done on rgba images", WARN).
// False when refused.
bool image_transfer(const ImageData& source, ImageData& destination, int32_t cx, int32_t cy, float radius);

// Displaces the source into output through a map: inside the window x < j <= x + w, y < r < y + h the
// pixel comes from (j + (m0 - 128) / scale, r + (m1 - 128) / scale), integer division, wrapped around
// the image, m0 and m1 the map pixel's first two bytes; elsewhere from (j, r). The three images must
// have equal widths and heights ("Distort function currently requires all maps the same dimentions",
// WARN) and be RGB ("Distort function only works on RGB images currently", WARN). A scale of 0 is
// refused too, logged as "Distort function requires a scale other than 0" (WARN). False when refused.
bool image_distort(const ImageData& source, int32_t x, int32_t y, int32_t w, int32_t h, const ImageData& map,
                   int32_t scale, ImageData& output);

// Tints destination along the driver: each of the three bytes becomes trunc(c1 + (c2 - c1) * g / 255)
// with c1, c2 the colours' (0xRRGGBBAA) red, green or blue part and g the driver's byte. Both must
// have the same width and height ("gradient_tint failed, image sources are not the same dimensions",
// ERROR) and be RGB ("gradient_tint failed, images have different formats, RGB only supported",
// ERROR). False when refused.
bool image_gradient_tint(ImageData& destination, const ImageData& driver, uint32_t colour1, uint32_t colour2);

// The sum of every byte of the pixel array, wrapping as a 32-bit integer.
int32_t image_sum(const ImageData& image);
