// The APT1 image codec: the runtime's own lossy/lossless coding of 8-bit grey, RGB and RGBA images,
// stored inside package images.
//
// Invariant: the decoder reads only the bytes it is given and allocates only what the stream's
// header can describe; a stream it cannot read gives null, never a partial image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/images/image_data.h"

// Decodes an APT1 stream into a new owned image (grey, RGB or RGBA) and stores the stream's quality
// (0 to 1) in *quality when quality is not null. Null when the stream cannot be decoded.
ImageData* apt_decode(const uint8_t* bytes, size_t length, float* quality);

// Encodes a grey, RGB or RGBA image at the quality (0 to 1) into an APT1 stream; empty for any other
// kind or when the image cannot be coded.
std::vector<uint8_t> apt_encode(const ImageData& image, float quality);
