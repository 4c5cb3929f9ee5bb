// Neighbourhood filters on one image in place: the two box blurs and the normal-map filter.
//
// Invariants:
// - The blurs work on the colour bytes of each pixel (the first three; the one byte of a grey pixel)
//   and never touch an RGBA pixel's alpha. Their cost is linear in the pixel count whatever the
//   radius: running sums, with every tap's column or row computed once, never per pixel.
// - Every tap is mapped into the image (clamped, or wrapped where asked) before it is read, for any
//   radius up to the int32 limit.
// - Pixels are addressed in storage coordinates (row r from the first stored row).
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// Box blur of radius r, first along rows and then along columns, each tap clamped to the image: every
// colour byte becomes the mean (truncated) of the (2r + 1) x (2r + 1) square around it. A radius
// below 1 changes and marks nothing; otherwise marks all. Returns false when nothing was blurred.
bool image_fast_blur(ImageData& image, int32_t radius);

// Box blur of radius r along each row alone: every colour byte becomes sum / (2r + 1) over columns
// c - r to c + r, read from a copy of the image. Columns outside the row wrap around it when wrap is
// set, else are clamped to the first or last column. A radius below 1 changes and marks nothing;
// otherwise marks all. Returns false when nothing was blurred.
bool image_horizontal_blur(ImageData& image, int32_t radius, bool wrap);

// Makes a normal map from the first byte of each pixel taken as a height (read from a copy):
// dx = (h(j, r) - h(next column)) / 255, dy = (h(j, r) - h(next row)) / 255, and the pixel becomes
// (trunc((dy + 1) * 128), trunc((dx + 1) * 128), 255), each byte at most 255; RGBA keeps its alpha.
// The next column of the last column is column 0 with tile set, and without it the first pixel of the
// following stored row (the very last pixel takes the first pixel of the image); the next row of the
// last row is row 0 either way. RGB and RGBA only: other images are left unchanged. Marks all either
// way. Returns false when the image was left unchanged.
bool image_normalize(ImageData& image, bool tile);
