// The APT1 image codec: the runtime's own lossy/lossless coding of 8-bit grey, RGB and RGBA images,
// stored inside package images.
//
// Rows are never flipped: row r of the stream is storage row r of the image record (row 0 is the
// bottom row of the picture), on both sides.
//
// Invariant: the decoder reads only the bytes it is given and allocates only what the stream's
// header can describe within the codec's size limits; a stream it cannot read gives null, never a
// partial image. Every decode and encode runs under one process-wide codec lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/images/image_data.h"

// The largest image the codec handles: each side at most 16384 pixels and the padded plane (width
// rounded up to 128, height to 64) at most 2^25 samples.
constexpr uint32_t kAptMaxSide = 16384;
constexpr uint64_t kAptMaxPaddedSamples = uint64_t{1} << 25;

// Decodes an APT1 stream into a new owned image (grey, RGB or RGBA) and stores the stream's quality
// byte / 100 in *quality when quality is not null and the header was read. Null when the stream
// cannot be decoded: a wrong magic or an unknown pixel format return null silently; any other fault
// (a read past the end, a bad table, an empty image or one beyond the size limits) logs
// "An exception occurred <message>" at WARN.
ImageData* apt_decode(const uint8_t* bytes, size_t length, float* quality);

// Encodes a grey, RGB or RGBA image at the quality (0 to 1; quality byte = quality * 100 truncated)
// into an APT1 stream; empty for any other kind, a quality outside 0..1, an empty image or one beyond
// the size limits.
std::vector<uint8_t> apt_encode(const ImageData& image, float quality);
