// APT1 pass encoding: prepares the padded planes of one pass (ranges, two-level shortcut, colour
// matrix, pre-filter, steps), quantises each channel in the decoder's order with the decoder's
// predictions, prunes the all-zero regions and writes the pass header and its coded data.
//
// Invariants: every sample is reconstructed exactly as the decoder will reconstruct it, so later
// predictions on both sides agree; samples outside the real width x height area always get residual
// symbol 0; the bits written are the bits the decoder reads, in the same order.
#pragma once

#include <cstdint>
#include <vector>

#include "support/images/apt1_prediction.h"
#include "support/images/apt1_stream.h"

// The per-sample work maps of a pass, each of the padded plane's size.
struct AptEncoderMaps {
    std::vector<uint8_t> symbols;    // residual symbols of the channel being coded, then the pruning fields
    std::vector<uint8_t> modes;      // channel 0's final mode per sample
    std::vector<uint8_t> mode_bits;  // 2 or 3 where mode 6 chose mode 2 or 1, else 0

    // Sizes the maps to `count` samples with their starting fills (0, 0xFF, 0).
    void reset(size_t count);
};

// Codes one pass over the planes (changed in place) of an image of the real size at the quality
// byte (0..100) and appends its header and coded data to the writer.
void apt_encode_pass(AptWriter& writer, AptPlanes& planes, int width, int height, int quality,
                     AptEncoderMaps& maps);
