// Perlin-style noise fields painted into an image: a seamless value noise (tile set) and a
// non-tiling gradient noise with a fractal sum.
//
// Invariants:
// - Neither mode seeds the random generator: both continue the calling thread's sequence
//   (random_next), so a script's seed decides the gradient field. The tiling mode draws two lattice
//   offsets from it, but they are whole periods of every octave: its field depends only on the size,
//   a and the octaves.
// - The gradient tables of the non-tiling mode are process-wide and rebuilt by every non-tiling call;
//   two such calls must not run at once (script calls run on the script thread).
// - The field is normalised to 0..1 before it becomes bytes; a field without range (or with values
//   that are not finite) writes 0 where no value can be stretched. Nothing outside the clipped
//   rectangle is touched.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// The most octaves each mode sums: the non-tiling weight table holds 16, and the tiling mode's
// period 2^k must stay an int32.
constexpr int32_t kPerlinGradientOctaves = 16;
constexpr int32_t kPerlinValueOctaves = 31;

// Value noise at (x, y) with the period (2^k for octave k): smoothed lattice noise that repeats every
// period lattice cells on both axes, blended with cosine weights. A period not above 0 gives 0.
float perlin_value_noise(float x, float y, int32_t period);

// A noise field over the rectangle (x, y, w, h) clipped to the image, the field computed for the
// clipped size, written row by row from its first stored row into the grey byte or bytes 0, 1, 2
// (alpha unchanged) as trunc(normalised * 255).
// With tile: the sum over octaves k of perlin_value_noise(2^k X, 2^k Y, 2^k) / a^k with X, Y spanning
// one period across the rectangle from a random lattice offset, so opposite edges continue each
// other (b unused). Without tile: logs "Using non tiling perlin noise a b octaves " at INFO, rebuilds
// the gradient tables from the random generator and sums gradient noise at frequencies b^k with
// weights (b^k)^-a. Octaves are limited to the constants above. Marks the clipped rectangle; pixel
// sizes 1, 3, 4.
void image_perlin(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, float a, float b, int32_t octaves,
                  bool tile);
