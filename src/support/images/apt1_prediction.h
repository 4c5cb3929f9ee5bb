// APT1 hierarchical prediction: the planes of a pass, the sites of each refinement level with their
// four neighbours and two far samples, the prediction rules and their mode table, the quantiser and
// its reconstruction, and the decoder's walk over a pass's coded data.
//
// Invariants: every site, neighbour and far sample lies inside the padded plane (width a multiple of
// 128, height a multiple of 64); predictions and reconstructed samples are bytes; the encoder and the
// decoder share these functions, so both sides predict and reconstruct identically.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/images/apt1_entropy.h"
#include "support/images/apt1_stream.h"

// The coded channels of a pass over an interleaved buffer of the padded size.
struct AptPlanes {
    uint8_t* data = nullptr;
    int width = 0;   // padded width, a multiple of 128
    int height = 0;  // padded height, a multiple of 64
    int stride = 1;  // bytes per pixel
    int offset[3] = {0, 0, 0};
    int channels = 1;

    uint8_t& at(int channel, size_t index) const { return data[index * stride + offset[channel]]; }
    size_t index(int y, int x) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }
};

// One sample to code: its position and those of a, b, c, d and the far samples (plane indices).
struct AptSite {
    size_t self;
    size_t a, b, c, d, far3, far4;
    bool has_far3, has_far4;
    int y, x;
};

// The centre, top-edge and left-edge sites of the level-`level` centre at (y, x).
void apt_level_sites(const AptPlanes& planes, int level, int y, int x, AptSite out[3]);

// The four neighbours and the far samples of a site in one channel.
struct AptNeighbours {
    int a, b, c, d, far3, far4;
    bool has_far3, has_far4;
};
AptNeighbours apt_neighbours(const AptPlanes& planes, int channel, const AptSite& site);

// The mode the neighbourhood's shape chooses (0..14; 6 asks for a raw bit), the flat rule applied.
int apt_choose_mode(const AptNeighbours& n, int threshold);
// The prediction of a mode other than 6.
int apt_predict(int mode, const AptNeighbours& n);
// The mode whose prediction comes strictly closest to the sample, starting from `mode`.
int apt_refine_mode(int mode, int predicted, int sample, const AptNeighbours& n);
// The flatness threshold of a quantiser step.
int apt_flat_threshold(int step, int hi);

// The quantiser of one step over the overall range [lo, hi].
struct AptQuantiser {
    int step = 1, levels = 1, lo = 0, hi = 0;  // levels is N
    int limit[256] = {};

    void build(int new_step, int new_lo, int new_hi);
    // recon[j]: 0, or +-(|j| * step + (step - 1) / 2).
    int recon(int j) const;
    // p + r clamped: below lo gives lo, at or above hi gives hi.
    int clamp(int value) const { return value < lo ? lo : value >= hi ? hi : value; }
};

// Sign counters of a pass: how often each predicted value got a positive or negative residual.
struct AptSignCounters {
    uint32_t pos[3][256];
    uint32_t neg[3][256];
    void clear();
};

// Decodes the coded data of a pass (base grid, then levels 6 to 1) into the planes, which must be
// zero-filled except for earlier passes' channels.
void apt_decode_pass_data(AptReader& reader, const AptPassHeader& header, AptPlanes& planes);
