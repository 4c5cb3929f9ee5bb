// Painting round marks into an image: a raised dimple added to every byte and a soft circular brush.
//
// Invariants:
// - Only pixels inside the image are visited: the circle's bounding box is clipped to the image
//   first, so a centre or radius anywhere (off the image, huge, NaN) touches nothing outside it.
// - A radius that is not above 0 (or NaN) paints nothing.
// - Neither operation marks the dirty rectangle.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// Adds a bump around (x, y) (storage coordinates) to every byte of every pixel within radius, alpha
// included, saturating at 255: at distance dist the bump is depth (1 - (dist / radius)^2), truncated,
// looked up from a 256-entry table; depth is limited to 255, so the centre gains depth and a pixel at
// the radius itself gains 0. Pixel sizes 1, 3, 4.
void image_dimple(ImageData& image, int32_t x, int32_t y, float radius, uint32_t depth);

// A soft round dab of the colour 0xRRGGBBAA around (x, y) on an RGBA image: at distance dist below
// the radius each byte becomes e byte + (1 - e) part with e = (dist / radius)^2 taken at 256 steps,
// so the centre takes the colour and the rim keeps the pixel. Runs inside the scope timer "Brush"
// (which logs the time taken). Other pixel sizes: nothing.
void image_brush(ImageData& image, int32_t x, int32_t y, float radius, uint32_t colour);
