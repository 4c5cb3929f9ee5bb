// The BMP decoder: Windows bitmap files of 1, 4, 8, 24 and 32 bits per pixel, uncompressed or with
// 4- and 8-bit run-length coding, into an image record (rows bottom first).
//
// Invariant: the decoder reads only within the given bytes and writes only within the image it
// allocates, and it allocates no more pixels than the bytes present can describe; anything short of
// what its header promises gives none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/images/image_data.h"

// Decodes a BMP file held in data[0 .. count) and shrinks it to fit max_width x max_height (0: no
// limit). 1 bit gives a grey image (each pixel the grey of its palette entry), 4, 8 and 24 bits an
// RGB image, 32 bits an RGBA image (an all-zero fourth byte is taken as opaque). Rows stored top first
// (negative height) come out bottom first like the others. The palette is read after the header
// the file declares (any version, the 12-byte one of the oldest files included). Returns a new owned
// record, or null for fewer bytes than the headers, other bit depths, other compressions, and any
// header, palette or pixel data that does not lie within the bytes.
ImageData* decode_bmp(const uint8_t* data, size_t count, int32_t max_width, int32_t max_height);
