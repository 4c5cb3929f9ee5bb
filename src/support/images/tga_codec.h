// TGA files in and out of the image record, with the runtime's own reader and writer.
//
// Invariants:
// - A decoded image is RGB (kind 2) or RGBA (kind 4, for 32-bit pixels, a 32-bit colour map or 16-bit
//   grey with alpha), rows stored bottom first whatever the file's origin.
// - The reader never reads outside the bytes given and never allocates more pixels than the bytes
//   present could describe (at most 128 pixels per byte, the longest run-length packet).
#pragma once

#include <cstddef>
#include <cstdint>

struct ImageData;

// Decodes a whole TGA file held in memory: image types 1, 2, 3 (uncompressed) and 9, 10, 11 (run-length
// coded), pixel depths 8, 15, 16, 24 and 32. Colour-mapped images (types 1 and 9 with a map) take their
// colours from the map; 8-bit pixels without a map are grey; 16-bit pixels of grey images (types 3 and
// 11) are grey and alpha, giving RGBA. Data that end early leave the rest of the
// image black. The result is brought within max_w × max_h (0 = no limit). Returns a new image (release
// with image_data_destroy) or null for a refused or unreadable header; nothing is logged.
ImageData* decode_tga(const uint8_t* data, size_t size, int32_t max_w, int32_t max_h);

// Writes the image to the file (UTF-8 path), uncompressed with the bottom row first: grey (kind 1) as
// an 8-bit grey image (type 3), RGB and BGR as 24-bit true colour, RGBA as 32-bit true colour with 8
// alpha bits. Returns 0 when written; -1 for another kind, an empty image or a side over 65535 (no file
// is made), or when the file cannot be opened or a write falls short (the partial file is removed).
int32_t encode_tga(const char* path, const ImageData& image);
