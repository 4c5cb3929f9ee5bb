// Generated patterns painted into an image: random noise, a grid of random colours, scattered
// points, cellular distances and bricks.
//
// Invariants:
// - Random numbers come from the calling thread's generator of the script runtime (random_seed,
//   random_next); every operation here seeds it with its seed first, so equal arguments on equal
//   images give equal pixels. A random byte is random_next() >> 7.
// - Rectangles are in storage coordinates and clipped to the image before any pixel is touched;
//   nothing outside the pixel array is read or written, whatever the arguments.
// - Pixel sizes 1, 3 and 4; other sizes change nothing. Alpha bytes keep their values unless stated.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// Fills the colour bytes of the clipped rectangle with random bytes, row by row from its first
// stored row, left to right (bytes 0, 1, 2 of each RGB or RGBA pixel in that order). Marks the
// clipped rectangle.
void image_noise(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t seed);

// A grid of columns x rows cells of random opaque colours over the clipped rectangle, each cell
// w / columns by h / rows pixels (integer division), filled row by row from the first stored row,
// red, green and blue drawn in that order; pixels beyond the last full cell keep their values.
// Nothing happens when columns or rows is 0 or exceeds the clipped width or height.
void image_noise_colors(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t seed, uint32_t columns,
                        uint32_t rows);

// Fills the clipped rectangle with white (grey 255, alpha 255) and blackens count random points in
// it (bytes 0, 1, 2 or the grey byte; alpha unchanged); each point draws its column, then its row.
void image_points(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t count, uint32_t seed);

// The distance from each pixel to the nearest of count random points (capped at sqrt(100000)),
// stretched so that the smallest distance over the image gives 0 and the largest 255 (254 when it is
// not a whole number). With tile the distances wrap around the edges. Written into the grey byte or
// bytes 0, 1, 2 (RGBA alpha set to 255). When every pixel lies at one distance (no points, say)
// every written byte is 0. Marks all.
void image_cell(ImageData& image, int32_t count, uint32_t seed, bool tile);

// Black bricks in white mortar: rows courses of bricks bricks each, the mortar mortar pixels wide,
// odd courses shifted by half a brick. Fills the whole image first with the colour 255 (RGB black,
// RGBA opaque black, grey 255). Nothing happens when rows or bricks is 0.
void image_brick(ImageData& image, uint32_t rows, uint32_t bricks, uint32_t mortar);
