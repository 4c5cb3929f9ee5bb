// Exact quarter turns of packed pixel arrays of any pixel size, for the pixel sizes the imaging kit's
// rotation does not take.
//
// Invariant: rows are packed without padding and the first stored row is the bottom of the picture,
// as in ImageData; a turn moves whole pixels (every byte of each) and writes every destination pixel.
#pragma once

#include <cstdint>

// Writes into dst (height x width pixels, packed) the width x height source turned a quarter turn as
// displayed: clockwise sends display column x, row y to column height - 1 - y, row x; counter-clockwise
// sends it to column y, row width - 1 - x. src and dst must not overlap.
void quarter_turn(const uint8_t* src, int32_t width, int32_t height, int32_t pixel_size, bool clockwise, uint8_t* dst);
