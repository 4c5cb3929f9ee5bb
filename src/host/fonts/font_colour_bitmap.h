// Colour glyph bitmaps: the premultiplied BGRA pictures FreeType loads from a colour font's bitmap
// strikes, scaled to the glyph's pixel size and turned into the straight RGBA the texture pages hold.
//
// Invariant: plain functions over the caller's buffers; callable from any thread.
#pragma once

#include <cstdint>
#include <vector>

// The source (height rows of width BGRA pixels, premultiplied, each row pitch bytes after the
// previous) resampled to out_width × out_height by area averaging, as RGBA with straight alpha,
// rows packed; false for an empty source or target size.
bool colour_bitmap_to_rgba(const uint8_t* bgra, int32_t width, int32_t height, int32_t pitch, int32_t out_width,
                           int32_t out_height, std::vector<uint8_t>* rgba);
