// APT1 hierarchical prediction and the decoder's walk over a pass (see the header for the invariants).
#include "support/images/apt1_prediction.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Mode by the shape of the neighbourhood, index 9 * r + k (see apt_choose_mode).
constexpr uint8_t kModeTable[81] = {
    0, 0, 7,  0,  0,  1,  10, 1,  1,   //
    0, 0, 12, 0,  0,  12, 2,  3,  8,   //
    9, 11, 6, 2,  14, 12, 2,  2,  8,   //
    0, 0, 2,  0,  0,  4,  11, 11, 1,   //
    0, 0, 13, 0,  5,  0,  13, 0,  0,   //
    1, 11, 11, 4, 0,  0,  2,  0,  0,   //
    8, 2, 2,  12, 12, 2,  6,  11, 9,   //
    8, 3, 2,  12, 0,  0,  12, 0,  0,   //
    1, 1, 10, 1,  0,  0,  7,  0,  0,   //
};

// Yields a base-3 digit, so four comparisons address the 81 entries of the mode table.
int compare(int u, int v) { return u < v ? 0 : u == v ? 1 : 2; }

}  // namespace

void apt_level_sites(const AptPlanes& planes, int level, int y, int x, AptSite out[3]) {
    const int s = 1 << level, h = s / 2;
    const int W = planes.width, H = planes.height;
    assert(y >= h && y + h <= H && x >= h && x + h <= W);
    // The bottom row of cells has no samples below it and reuses its top corners: with H = 64 and
    // h = 32, y = 32 gives bottom 0. The right edge folds onto the left corners likewise.
    const int bottom = y + h == H ? y - h : y + h;
    const bool right_edge = x + h == W;
    const size_t tl = planes.index(y - h, x - h), bl = planes.index(bottom, x - h);
    const size_t tr = right_edge ? tl : planes.index(y - h, x + h);
    const size_t br = right_edge ? bl : planes.index(bottom, x + h);
    const size_t centre = planes.index(y, x);

    AptSite& c = out[0];
    c.self = centre;
    c.y = y;
    c.x = x;
    c.a = tl;
    c.b = tr;
    c.c = br;
    c.d = bl;
    // The far samples of a centre are the centres of the cells above and to the left, both
    // finished earlier in the row-by-row walk.
    c.has_far3 = !(y == h || right_edge);
    c.far3 = c.has_far3 ? planes.index(y - s, x) : 0;
    c.has_far4 = !(x == h || y + h == H);
    c.far4 = c.has_far4 ? planes.index(y, x - s) : 0;

    AptSite& t = out[1];
    t.self = planes.index(y - h, x);
    t.y = y - h;
    t.x = x;
    t.a = tl;
    t.b = y - h > 0 ? planes.index(y - s, x) : tl;
    t.c = tr;
    // The edge sites use this cell's centre as a neighbour, so the centre must be reconstructed
    // before them.
    t.d = centre;
    t.has_far3 = !(x - h == 0 || y - h == 0);
    t.far3 = t.has_far3 ? planes.index(y - s, x - h) : 0;
    t.has_far4 = !(right_edge || y - h == 0);
    t.far4 = t.has_far4 ? planes.index(y - s, x + h) : 0;

    AptSite& l = out[2];
    l.self = planes.index(y, x - h);
    l.y = y;
    l.x = x - h;
    l.a = x > h ? planes.index(y, x - s) : tl;
    l.b = tl;
    l.c = centre;
    l.d = bl;
    l.has_far3 = !(x - h == 0 || y - h == 0);
    l.far3 = l.has_far3 ? planes.index(y - h, x - s) : 0;
    l.has_far4 = !(right_edge || y - h == 0);
    // This is the top-edge sample of the same cell, so out[1] has to be reconstructed before
    // out[2].
    l.far4 = l.has_far4 ? planes.index(y - h, x) : 0;
}

AptNeighbours apt_neighbours(const AptPlanes& planes, int channel, const AptSite& site) {
    AptNeighbours n;
    n.a = planes.at(channel, site.a);
    n.b = planes.at(channel, site.b);
    n.c = planes.at(channel, site.c);
    n.d = planes.at(channel, site.d);
    n.has_far3 = site.has_far3;
    n.has_far4 = site.has_far4;
    // The 0 is a filler; apt_predict and apt_refine_mode check the flag before using the value.
    n.far3 = site.has_far3 ? planes.at(channel, site.far3) : 0;
    n.far4 = site.has_far4 ? planes.at(channel, site.far4) : 0;
    return n;
}

int apt_choose_mode(const AptNeighbours& n, int threshold) {
    // Corners 10, 10, 20, 20 give r = 5 and k = 3, entry 48, which is mode 4: the top and bottom
    // pairs are level, so the value is carried over from far4.
    int r = 3 * compare(n.b, n.a) + compare(n.c, n.b);
    int k = 3 * compare(n.d, n.c) + compare(n.a, n.d);
    int mode = kModeTable[9 * r + k];
    int high = std::max(std::max(n.a, n.b), std::max(n.c, n.d));
    int low = std::min(std::min(n.a, n.b), std::min(n.c, n.d));
    // A nearly flat neighbourhood takes the plain average, and this also settles mode 6 there
    // without a mode bit. Four equal samples give mode 5, which is exempt, so a threshold of 1
    // switches the test off.
    if (high - low < threshold && mode != 3 && mode != 4 && mode != 5) mode = 0;
    return mode;
}

int apt_predict(int mode, const AptNeighbours& n) {
    switch (mode) {
        case 0: return (n.a + n.b + n.c + n.d + 2) >> 2;
        case 1: return (n.b + n.d) >> 1;
        case 2: return (n.a + n.c) >> 1;
        // Without the far sample the mode falls back to the average of the nearest pair, so the
        // prediction is defined at plane borders too.
        case 3: return n.has_far3 ? n.far3 : (n.a + n.b) >> 1;
        case 4: return n.has_far4 ? n.far4 : (n.a + n.d) >> 1;
        case 5: return n.a;
        case 7: return (n.b + n.c) >> 1;
        case 8: return (n.c + n.d) >> 1;
        case 9: return (n.a + n.d) >> 1;
        case 10: return (n.a + n.b) >> 1;
        case 11: return n.a;
        case 12: return n.c;
        case 13: return n.b;
        case 14: return n.d;
        default: assert(false && "mode 6 is resolved before predicting"); return 0;
    }
}

int apt_refine_mode(int mode, int predicted, int sample, const AptNeighbours& n) {
    static constexpr int kCandidates[] = {1, 2, 7, 8, 9, 10, 11, 12, 13, 14};
    int best = std::abs(sample - predicted);
    for (int candidate : kCandidates) {
        int error = std::abs(sample - apt_predict(candidate, n));
        // Strictly less, so a tie keeps the mode already held.
        if (error < best) {
            best = error;
            mode = candidate;
        }
    }
    // The far modes compete only where their sample exists; otherwise apt_predict would return the
    // fallback average instead.
    if (n.has_far3 && std::abs(sample - n.far3) < best) {
        best = std::abs(sample - n.far3);
        mode = 3;
    }
    if (n.has_far4 && std::abs(sample - n.far4) < best) mode = 4;
    return mode;
}

int apt_flat_threshold(int step, int hi) {
    // The growth slows in two stages: step 10 gives 25, then 20; step 30 gives 65, then 40, then
    // 33. Step 1 gives 7, which is under 8 and becomes 1.
    int t = 2 * step + 5;
    if (t > 16) t = (t - 16) / 2 + 16;
    if (t > 32) t = (t - 32) / 8 + 32;
    if (t < 8) t = 1;
    return std::min(t, hi);
}

void AptQuantiser::build(int new_step, int new_lo, int new_hi) {
    assert(new_step > 0);
    step = new_step;
    lo = new_lo;
    hi = new_hi;
    levels = hi / step + 1;
    // Holds the largest upward index that stays within hi: with hi = 255 and step 10 there are 26
    // levels, and p = 100 gives 15.
    for (int p = 0; p < 256; ++p) limit[p] = (hi - p) / step;
}

int AptQuantiser::recon(int j) const {
    if (j == 0) return 0;
    // Adds about half a step to land mid-interval: step 10 turns index 2 into 24 and -2 into -24,
    // while step 1 stays exact.
    int magnitude = std::abs(j) * step + (step - 1) / 2;
    return j > 0 ? magnitude : -magnitude;
}

void AptSignCounters::clear() {
    std::memset(pos, 0, sizeof pos);
    std::memset(neg, 0, sizeof neg);
}

namespace {

// The decoder's state for one pass.
struct PassDecoder {
    AptReader& reader;
    const AptPassHeader& header;
    AptPlanes& planes;
    AptContextReader contexts[kAptContextCount];
    AptSignCounters counters;

    PassDecoder(AptReader& r, const AptPassHeader& h, AptPlanes& p) : reader(r), header(h), planes(p) {}

    // Reconstructs one site in every channel from its residual symbols (one per channel).
    void reconstruct(const AptSite& site, const uint8_t* residuals, const AptQuantiser& quantiser,
                     int threshold) {
        // Channel 0 picks the mode and the later channels reuse it, so the channel order is part
        // of the format.
        int mode = 0;
        for (int channel = 0; channel < planes.channels; ++channel) {
            AptNeighbours n = apt_neighbours(planes, channel, site);
            if (channel == 0) {
                mode = apt_choose_mode(n, threshold);
                // The bit is read after the site's residual symbols, which the caller has already
                // taken from the stream.
                if (mode == 6) mode = reader.bit() ? 1 : 2;
            }
            int p = apt_predict(mode, n);
            int sample = p;
            int z = residuals[channel];
            if (z != 0) {
                const int N = quantiser.levels;
                // Odd symbols count up from 1 and even ones down from N: with N = 26, symbols 1,
                // 2, 3, 4 give 1, 25, 2, 24.
                int j = (z & 1) ? (z + 1) / 2 : N - z / 2;
                // Where negative residuals have been more common at this prediction, the two
                // directions trade places, giving the shorter symbol to the likelier sign. This
                // must precede the wrap below, as it works on indices modulo N.
                if (counters.pos[channel][p] < counters.neg[channel][p] && j != 0) j = N - j;
                // Indices too large to go up mean a step down: with step 10, p = 100 and limit 15,
                // index 25 becomes -1, the residual -14 and the sample 86.
                if (j > quantiser.limit[p]) j -= N;
                int r = quantiser.recon(j);
                if (r > 0) ++counters.pos[channel][p];
                if (r < 0) ++counters.neg[channel][p];
                sample = quantiser.clamp(p + r);
            }
            planes.at(channel, site.self) = static_cast<uint8_t>(sample);
            // The corrected sample shows which direction would have fitted best, and the remaining
            // channels use that mode. If the prediction held, its error is 0 and nothing could
            // beat it.
            if (channel == 0 && sample != p) mode = apt_refine_mode(mode, p, sample, n);
        }
    }

    void base_grid() {
        for (int channel = 0; channel < planes.channels; ++channel) {
            contexts[0].read_header(reader);
            for (int y = 0; y < planes.height; y += 64) {
                for (int x = 0; x < planes.width; x += 64) {
                    int prediction = x > 0 ? planes.at(channel, planes.index(y, x - 64))
                                           : y > 0 ? planes.at(channel, planes.index(y - 64, 0)) : 0;
                    // The sum wraps modulo 256, so a small drop is a large symbol: prediction 250
                    // with symbol 10 gives 4.
                    planes.at(channel, planes.index(y, x)) =
                        static_cast<uint8_t>(prediction + contexts[0].symbol(reader));
                }
            }
        }
    }

    void level(int L) {
        const int s = 1 << L, h = s / 2, q = s / 4;
        for (auto& context : contexts) context.read_header(reader);
        AptQuantiser centre_q, edge_q;
        // The steps run from coarse to fine in centre and edge pairs: level 6 uses entries 0 and
        // 1, level 1 uses 10 and 11.
        const int centre_step = header.steps[2 * (6 - L)], edge_step = header.steps[2 * (6 - L) + 1];
        centre_q.build(centre_step, header.lo, header.hi);
        edge_q.build(edge_step, header.lo, header.hi);
        const int centre_t = apt_flat_threshold(centre_step, header.hi);
        const int edge_t = apt_flat_threshold(edge_step, header.hi);
        const int C = planes.channels;
        for (int y = h; y < planes.height; y += s) {
            AptExpansion flags;
            for (int x = h, column = 0; x < planes.width; x += s, ++column) {
                const bool is_a = column % 2 == 0;
                if (is_a) {
                    // Until it is reconstructed, the A centre in channel 0 holds a presence mark.
                    // A zero mark means no symbol was written, so both cells of the pair rest on
                    // prediction alone. The mark must be read before reconstruct overwrites it,
                    // and B reuses the flags kept from A.
                    flags = planes.at(0, planes.index(y, x)) != 0
                                ? apt_read_expansion(reader, contexts, 3, 0, C)
                                : AptExpansion{};
                }
                AptSite sites[3];
                apt_level_sites(planes, L, y, x, sites);
                reconstruct(sites[0], is_a ? flags.first : flags.second, centre_q, centre_t);
                const bool edge_present = is_a ? flags.flag_one : flags.flag_two;
                AptExpansion edge = edge_present ? apt_read_expansion(reader, contexts, 7, 4, C) : AptExpansion{};
                // Leaves the marks for the next level, whose A centres fall at x - q: at level 6
                // the cell at (32, 32) marks (16, 16) and (48, 16). Level 1 has no finer level to
                // mark.
                if (L > 1) planes.at(0, planes.index(y - q, x - q)) = edge.flag_one ? 1 : 0;
                reconstruct(sites[1], edge.first, edge_q, edge_t);
                if (L > 1) planes.at(0, planes.index(y + q, x - q)) = edge.flag_two ? 1 : 0;
                reconstruct(sites[2], edge.second, edge_q, edge_t);
            }
        }
    }
};

}  // namespace

void apt_decode_pass_data(AptReader& reader, const AptPassHeader& header, AptPlanes& planes) {
    // At level 6 cells are 64 wide and are read in pairs, so the width must hold an even number of
    // them.
    assert(planes.width % 128 == 0 && planes.height % 64 == 0);
    // Heap-held: the context tables are too large for a loader thread's stack.
    auto decoder = std::make_unique<PassDecoder>(reader, header, planes);
    // No coarser level exists to mark level 6, so its centres are seeded as present.
    for (int y = 32; y < planes.height; y += 64)
        for (int x = 32; x < planes.width; x += 64) planes.at(0, planes.index(y, x)) = 1;
    // Cleared once per pass, so the sign statistics carry over from level to level.
    decoder->counters.clear();
    decoder->base_grid();
    // Runs from coarse to fine because each level predicts from corners that the base grid or the
    // levels before it filled in.
    for (int L = 6; L >= 1; --L) decoder->level(L);
}
