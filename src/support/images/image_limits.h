// The size limits a caller can put on a decoded image.
//
// Invariant: a limit of 0 or below means "no limit" for that side; the helper never enlarges an image
// and never changes its kind.
#pragma once

#include <cstdint>

struct ImageData;

// Brings a freshly decoded image within max_w × max_h (0 = no limit on that side). This is the one
// place the decoders apply the caller's limits; today it leaves the image as decoded, keeping the
// decoders' results independent of how the record shrinks itself.
void apply_decode_limits(ImageData* image, int32_t max_w, int32_t max_h);
