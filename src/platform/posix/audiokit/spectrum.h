// Spectrum analysis: magnitudes of the frequency bands of a block of samples.
//
// A block of 2n samples is weighted by the window and transformed with FFTW; the result is n
// magnitudes for bands of equal width from 0 Hz up to half the sample rate (band k is centred on
// k × rate / 2n). Magnitudes are scaled so that a full-scale sine gives 1.0 in its band whatever the
// window. FFTW plans are made once per size and shared; planning is serialised.
#pragma once

#include "platform/posix/audiokit/types.h"

namespace audiokit {

// Smallest and largest band counts accepted (powers of two in between are accepted too).
constexpr int kSpectrumMinValues = 64;
constexpr int kSpectrumMaxValues = 8192;

// Fills out[0..n) from samples[0..2n). ERR_INVALID_PARAM when n is not a power of two in
// [kSpectrumMinValues, kSpectrumMaxValues] or a pointer is null.
Result compute_spectrum(const float* samples, int n, DspWindow window, float* out);

}  // namespace audiokit
