// APT1 sample transforms around the coded planes: the colour matrix (principal components of the
// three channels, 15-bit fixed point) and its inverse, the two-level mapping, the smoothing
// pre-filter of lossy coding, and the quantiser steps of a quality.
//
// Invariants: transforms touch only the planes they are given; the inverse transforms change only
// the real width x height area; fixed-point sums are formed in 64 bits, so no matrix entry within
// +-32768 can overflow them.
#pragma once

#include <cstdint>

#include "support/images/apt1_prediction.h"
#include "support/images/apt1_stream.h"

// The twelve quantiser steps (centre and edge, level 6 first) of a quality byte 0..100.
void apt_quality_steps(int quality, int steps[12]);

// Per basis vector k: (sum of magnitudes of negative entries * 128) / (sum of positive entries, 1 when 0).
void apt_colour_offsets(const int32_t matrix[9], int offsets[3]);

// Undoes the pass's transform (colour matrix or two-level mapping) over the real area.
void apt_inverse_transform(const AptPassHeader& header, AptPlanes& planes, int width, int height);

// The colour matrix of the real area of three planes: unit eigenvectors of the channels' covariance
// in descending eigenvalue order, each with a non-negative component sum, scaled by 32768 and truncated.
void apt_colour_matrix(const AptPlanes& planes, int width, int height, int32_t matrix[9]);

// Replaces every pixel of the padded planes by its coordinates in the matrix's basis, offset into
// bytes.
void apt_forward_colour(AptPlanes& planes, const int32_t matrix[9]);

// Smooths one plane: each inner sample of a near-flat 3x3 neighbourhood (range at most `threshold`)
// is clamped into the range of the neighbourhood's middle values.
void apt_prefilter(AptPlanes& planes, int channel, int threshold);
