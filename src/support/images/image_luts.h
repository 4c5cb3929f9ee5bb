// Lookup tables over image pixels: every colour byte of a pixel is replaced by its table entry.
//
// Invariants:
// - A table has 256 entries indexed by the old byte; the entry is the new byte.
// - Only colour bytes are mapped: the byte of a grey pixel, bytes 0, 1, 2 of RGB and RGBA pixels.
//   Alpha bytes are never mapped.
// - Rectangles are in storage coordinates and clipped to the image first, so nothing outside the
//   pixel array is read or written.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// The byte a computed table entry or colour value becomes: values not above 0 (and NaN) give 0,
// values not below 255 give 255, anything between is truncated.
uint8_t clamp_to_byte(double value);

// Maps the colour bytes of every grey, RGB or RGBA pixel through the table; marks all. Other pixel
// sizes: nothing, nothing marked.
void apply_lut(ImageData& image, const uint8_t table[256]);

// apply_lut over the rectangle (x, y, w, h) clipped as ImageData::clip_rect does; marks the clipped
// rectangle. A rectangle left with no area changes and marks nothing.
void apply_lut_rect(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t table[256]);

// Maps byte 0 of every RGB or RGBA pixel through table0, byte 1 through table1 and byte 2 through
// table2; marks all. Other pixel sizes: nothing, nothing marked.
void apply_luts(ImageData& image, const uint8_t table0[256], const uint8_t table1[256], const uint8_t table2[256]);
