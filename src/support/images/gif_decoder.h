// The GIF decoder: the first image of a GIF87a or GIF89a stream, placed on its logical screen, into
// an image record (rows bottom first).
//
// Invariants:
// - The stream is walked block by block (extensions skipped by their sub-block lengths); no byte is
//   ever taken for a block marker by searching, and nothing is read outside the given bytes.
// - No pixel array is allocated that the image data present could not paint, beyond a small fixed
//   allowance (see decode_gif); the decoder keeps all its state per call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/images/image_data.h"

// Decodes the first image of a GIF file held in data[0 .. count) and shrinks it to fit max_width x
// max_height (0: no limit). The result has the logical screen's size: the frame lands at its
// descriptor's place (clipped to the screen) in its local colour table's colours, or else the global
// table's; without either table index 0 is black and index 1 is (1, 1, 1). Indices outside the table
// are black. The screen around the frame, and any part of the frame the data ends before, is the
// background. When a graphic control extension before the image turns transparency on, the result is
// RGBA (kind 4), the transparent index and the background (0, 0, 0, 0) and every other pixel opaque;
// otherwise it is RGB (kind 2) and the background is the global table's colour of the background
// index (black when outside the table). Interlaced frames come out in display order.
// Returns a new owned record, or null for fewer than 13 bytes, a wrong signature, an empty screen, an
// unknown block or a trailer before the first image, a header or colour table cut short, an LZW
// minimum code size outside 2 to 9, or a screen or frame larger than the decoder allows for the data.
ImageData* decode_gif(const uint8_t* data, size_t count, int32_t max_width, int32_t max_height);
