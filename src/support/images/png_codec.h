// PNG files in and out of the image record, through libpng.
//
// Invariants:
// - A decoded image is RGB (kind 2) or RGBA (kind 4, when the file has an alpha channel or a tRNS
//   chunk), 8 bits per channel, rows stored bottom first.
// - Nothing is read outside the bytes given, and no pixel array is allocated that the compressed data
//   present could not fill; every libpng error is caught and answered as a failure, nothing leaks.
#pragma once

#include <cstddef>
#include <cstdint>

struct ImageData;

// Decodes a whole PNG file held in memory. Every colour type and bit depth is accepted: palettes and
// low-bit grey are expanded, 16-bit channels keep their high byte, grey becomes RGB, interlaced files
// are put together. The result is brought within max_w × max_h (0 = no limit). Returns a new image
// (release with image_data_destroy) or null, after an INFO log line saying why.
ImageData* decode_png(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h);

// Writes the image to the file (UTF-8 path) as an 8-bit PNG: grey for kind 1, RGB for kind 2, RGBA
// for kind 4; the picture's top row is written first. Returns 0 when written, -1 otherwise (the file
// cannot be opened, or libpng refuses the image, as it does for kind 3); a failed write leaves no file.
int32_t encode_png(const char* path, const ImageData& image);
