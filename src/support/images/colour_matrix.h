// The colour matrix over RGB and RGBA pixels, and the two fixed matrices sepia and monochrome.
//
// Invariant: a matrix is 16 reals; new byte k (k = 0, 1, 2) = R m[k] + G m[4 + k] + B m[8 + k] +
// m[12 + k] for the pixel's bytes R, G, B, computed in double precision, truncated and clamped to 0..255.
// Alpha bytes are never changed.
#pragma once

#include "support/images/image_data.h"

// Applies the matrix to bytes 0, 1, 2 of every RGB or RGBA pixel; marks all. Other sizes: nothing,
// nothing marked.
void apply_colour_matrix(ImageData& image, const double m[16]);

// The sepia matrix (weights held in single precision): white becomes 255, 255, 238.
void image_sepia(ImageData& image);

// The grey matrix 0.3 R + 0.59 G + 0.11 B in all three colour bytes.
void image_monochrome(ImageData& image);
