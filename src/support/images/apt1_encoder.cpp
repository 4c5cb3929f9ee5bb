// APT1 pass encoding (see the header for the invariants).
#include "support/images/apt1_encoder.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <memory>

#include "support/images/apt1_entropy_writer.h"
#include "support/images/apt1_transform.h"

// Encodes one pass of a padded image, turning samples into prediction residuals on a grid refined
// from level 6 down to level 1, then into entropy-coded symbols. The caller resets the maps to the
// padded sample count before each pass; they then carry modes from channel 0 to the later channels
// and symbols from one stage to the next. The planes are consumed on the way: samples become
// reconstructions while a channel is quantised, and then residual symbols. Pruning marks empty
// parts of the hierarchy so that the writing stage can leave their symbols out.
void AptEncoderMaps::reset(size_t count) {
    symbols.assign(count, 0);
    modes.assign(count, 0xFF);
    mode_bits.assign(count, 0);
}

namespace {

class PassEncoder {
public:
    PassEncoder(AptWriter& writer, AptPlanes& planes, int width, int height, int quality, AptEncoderMaps& maps)
        : writer_(writer), planes_(planes), width_(width), height_(height), quality_(quality), maps_(maps) {}

    // The order is fixed: prepare fills the header that is written next, quantise reads its steps
    // and range, and prune reuses the symbol map, so it has to wait until every channel's symbols
    // have moved into the planes.
    void run() {
        prepare();
        apt_write_pass_header(writer_, header_);
        for (int channel = 0; channel < planes_.channels; ++channel) quantise(channel);
        prune();
        write_base_grid();
        for (int L = 6; L >= 1; --L) write_level(L);
        writer_.flush();
    }

private:
    // Ranges, transform, pre-filter and steps of the pass.
    void prepare() {
        const int C = planes_.channels;
        header_.channels = C;
        int coded_min[3], coded_max[3];
        real_ranges(header_.channel_min, header_.channel_max);
        // Two-level coding is tried only at quality 100 and needs the channel ranges measured just
        // above.
        bool two_level = quality_ == 100 && is_two_level();
        if (two_level) {
            const size_t count = sample_count();
            for (int c = 0; c < C; ++c) {
                for (size_t i = 0; i < count; ++i) {
                    uint8_t& sample = planes_.at(c, i);
                    // Samples become indices into the pair in the header: with a minimum of 17 and
                    // a maximum of 200, 17 turns into 0 and 200 into 1. The padding is converted
                    // as well.
                    if (sample == header_.channel_min[c]) sample = 0;
                    if (sample == header_.channel_max[c]) sample = 1;
                }
            }
            header_.transform = C == 1 ? 3 : 4;
            header_.lo = 0;
            header_.hi = 1;
        } else {
            if (C == 3 && quality_ < 100) {
                header_.transform = 1;
                apt_colour_matrix(planes_, width_, height_, header_.matrix);
                apt_forward_colour(planes_, header_.matrix);
                prefilter_all();
                // The quantiser works on the converted and filtered samples, so their range is
                // measured again; channel_min and channel_max keep the range of the original ones.
                real_ranges(coded_min, coded_max);
            } else {
                header_.transform = C == 3 ? 2 : 0;
                if (C == 1 && quality_ < 100) prefilter_all();
                std::copy(header_.channel_min, header_.channel_min + 3, coded_min);
                std::copy(header_.channel_max, header_.channel_max + 3, coded_max);
            }
            // One range serves all the channels of the pass: minima 10, 0, 30 and maxima 200, 240,
            // 180 give lo 0 and hi 240.
            header_.lo = *std::min_element(coded_min, coded_min + C);
            header_.hi = *std::max_element(coded_max, coded_max + C);
        }
        apt_quality_steps(quality_, header_.steps);
    }

    size_t sample_count() const { return static_cast<size_t>(planes_.width) * planes_.height; }
    // Tells image samples from the padding on the right and in the last rows, which is predicted
    // but carries no residual.
    bool real(int y, int x) const { return y < height_ && x < width_; }

    // Looks at real samples only. The starting values 255 and 0 are replaced by the first sample,
    // so the image must not be empty.
    void real_ranges(int* minimum, int* maximum) const {
        for (int c = 0; c < planes_.channels; ++c) {
            minimum[c] = 255;
            maximum[c] = 0;
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x) {
                    int v = planes_.at(c, planes_.index(y, x));
                    minimum[c] = std::min(minimum[c], v);
                    maximum[c] = std::max(maximum[c], v);
                }
        }
    }

    // A channel with a single value passes too, as its minimum and maximum are then equal.
    bool is_two_level() const {
        for (int c = 0; c < planes_.channels; ++c)
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x) {
                    int v = planes_.at(c, planes_.index(y, x));
                    if (v != header_.channel_min[c] && v != header_.channel_max[c]) return false;
                }
        return true;
    }

    void prefilter_all() {
        // The threshold falls as quality rises and is held at 80 below 10: quality 5 gives 80 and
        // 50 gives 40, or 80 for the channels after the first.
        int threshold = quality_ > 9 ? 90 - quality_ : 80;
        for (int c = 0; c < planes_.channels; ++c) apt_prefilter(planes_, c, c == 0 ? threshold : 2 * threshold);
    }

    static bool on_base_grid(size_t index, int width) {
        return (index % static_cast<size_t>(width)) % 64 == 0 && (index / static_cast<size_t>(width)) % 64 == 0;
    }

    // Quantises one sample of the channel: decides channel 0's mode, codes the residual, stores the
    // reconstruction in the plane and the symbol in the symbol map.
    void code(int channel, const AptSite& site, const AptQuantiser& quantiser, int threshold) {
        AptNeighbours n = apt_neighbours(planes_, channel, site);
        const int value = planes_.at(channel, site.self);
        int mode;
        if (channel == 0) {
            mode = apt_choose_mode(n, threshold);
            if (mode == 6) {
                // Mode 6 leaves two candidates, and the one nearer the true value wins, a tie
                // going to mode 1. With a = 10, c = 20, b = 40, d = 60 and value 18, the averages
                // are 15 and 50, so mode 2 is taken. The choice depends on the original sample, so
                // it is recorded for the stream: 2 is later written as bit 0 and 3 as bit 1.
                bool second = std::abs(value - ((n.a + n.c) >> 1)) < std::abs(value - ((n.b + n.d) >> 1));
                mode = second ? 2 : 1;
                maps_.mode_bits[site.self] = second ? 2 : 3;
            }
        } else {
            // Later channels reuse the mode channel 0 stored for this sample, which is why channel
            // 0 must be quantised first.
            mode = maps_.modes[site.self];
        }
        const int p = apt_predict(mode, n);
        int symbol = 0, sample = p;
        if (real(site.y, site.x)) {
            const int N = quantiser.levels;
            // The division truncates towards zero, so any difference smaller than the step gives P
            // = 0.
            const int P = (value - p) / quantiser.step;
            int q = P < 0 ? P + N : P;
            // Folds the signed residual into a small symbol and gives the lower one to the sign
            // seen more often after this prediction. With N = 11 and P = -2, q = 9 and the symbol
            // is 4; if negatives lead, q becomes 2 and the symbol 3.
            if (counters_.pos[channel][p] < counters_.neg[channel][p] && q != 0) q = N - q;
            symbol = q == 0 ? 0 : q <= N / 2 ? 2 * q - 1 : 2 * (N - q);
            // Counted after the symbol is formed, so the sign choice rests on earlier samples
            // alone.
            if (P > 0) ++counters_.pos[channel][p];
            if (P < 0) ++counters_.neg[channel][p];
            sample = quantiser.clamp(p + quantiser.recon(P));
        }
        assert(symbol >= 0 && symbol <= 255);
        // Later predictions must start from the reconstruction, not the original, so that they use
        // values a decoder can also have.
        planes_.at(channel, site.self) = static_cast<uint8_t>(sample);
        maps_.symbols[site.self] = static_cast<uint8_t>(symbol);
        if (channel == 0) maps_.modes[site.self] = static_cast<uint8_t>(sample != p ? apt_refine_mode(mode, p, sample, n) : mode);
    }

    void quantise(int channel) {
        counters_.clear();
        // Coarse levels come first because finer samples are predicted from reconstructed ones.
        // Level 6 has a block size of 64, centres at 32, 96 and so on, and steps 0 and 1; level 1
        // uses steps 10 and 11.
        for (int L = 6; L >= 1; --L) {
            const int s = 1 << L, h = s / 2;
            AptQuantiser centre_q, edge_q;
            const int centre_step = header_.steps[2 * (6 - L)], edge_step = header_.steps[2 * (6 - L) + 1];
            centre_q.build(centre_step, header_.lo, header_.hi);
            edge_q.build(edge_step, header_.lo, header_.hi);
            const int centre_t = apt_flat_threshold(centre_step, header_.hi);
            const int edge_t = apt_flat_threshold(edge_step, header_.hi);
            for (int y = h; y < planes_.height; y += s) {
                for (int x = h; x < planes_.width; x += s) {
                    AptSite sites[3];
                    apt_level_sites(planes_, L, y, x, sites);
                    code(channel, sites[0], centre_q, centre_t);
                    code(channel, sites[1], edge_q, edge_t);
                    code(channel, sites[2], edge_q, edge_t);
                }
            }
        }
        // Reconstructions are no longer needed once the channel is done, so its symbols move into
        // the plane and free the map for the next channel. Base grid samples belong to no level
        // and keep their values for write_base_grid.
        const size_t count = sample_count();
        for (size_t i = 0; i < count; ++i)
            if (!on_base_grid(i, planes_.width)) planes_.at(channel, i) = maps_.symbols[i];
    }

    // --- pruning map: a 2-bit field per channel in the symbol map ---

    int field(size_t i, int c) const { return (maps_.symbols[i] >> (2 * c)) & 3; }
    void set_field(size_t i, int c, int value) {
        maps_.symbols[i] = static_cast<uint8_t>((maps_.symbols[i] & ~(3 << (2 * c))) | (value << (2 * c)));
    }
    bool any_field_two(size_t i) const {
        for (int c = 0; c < planes_.channels; ++c)
            if (field(i, c) == 2) return true;
        return false;
    }
    int symbol(int c, size_t i) const { return planes_.at(c, i); }

    // Merges a centre whose two edges are empty (field 1, and symbol 0 unless level 1) into field 1.
    void merge_centres(int L) {
        const int s = 1 << L, h = s / 2;
        for (int y = h; y < planes_.height; y += s)
            for (int x = h; x < planes_.width; x += s) {
                size_t centre = planes_.index(y, x), top = planes_.index(y - h, x), left = planes_.index(y, x - h);
                for (int c = 0; c < planes_.channels; ++c) {
                    if (field(top, c) != 1 || field(left, c) != 1) continue;
                    // On level 1 a field of 1 already implies symbol 0. Higher up it speaks only
                    // for the finer pair merged into the edge, so the edge's own symbol is tested
                    // too.
                    if (L > 1 && (symbol(c, top) != 0 || symbol(c, left) != 0)) continue;
                    set_field(centre, c, 1);
                    set_field(top, c, 0);
                    set_field(left, c, 0);
                }
            }
    }

    // Merges each empty pair of level-L centres into its parent block's top edge (upper pair) or
    // left edge (lower pair).
    void merge_pairs(int L) {
        const int s = 1 << L, h = s / 2;
        for (int y = h, row = 0; y < planes_.height; y += s, ++row)
            for (int x = h; x < planes_.width; x += 2 * s) {
                size_t a = planes_.index(y, x), b = planes_.index(y, x + s);
                // On level 1 the centres (1, 1) and (1, 3), as row and column, go to (0, 2), and
                // those at (3, 1) and (3, 3) to (2, 0): the top and left edges of the level 2
                // block centred at (2, 2).
                size_t parent = row % 2 == 0 ? planes_.index(y - h, x + h) : planes_.index(y - h, x - h);
                for (int c = 0; c < planes_.channels; ++c) {
                    if (field(a, c) != 1 || field(b, c) != 1 || symbol(c, a) != 0 || symbol(c, b) != 0) continue;
                    set_field(parent, c, 1);
                    set_field(a, c, 0);
                    set_field(b, c, 0);
                }
            }
    }

    void prune() {
        // This is the value 2 in each channel's field: binary 10 for one channel, 101010 for
        // three.
        const uint8_t all_two = planes_.channels == 1 ? 0x02 : 0x2A;
        std::fill(maps_.symbols.begin(), maps_.symbols.end(), all_two);
        const int H = planes_.height, W = planes_.width;
        auto level_one_edges = [&](auto&& visit) {
            for (int y = 1; y < H; y += 2)
                for (int x = 1; x < W; x += 2) {
                    visit(planes_.index(y - 1, x));
                    visit(planes_.index(y, x - 1));
                }
        };
        level_one_edges([&](size_t i) {
            for (int c = 0; c < planes_.channels; ++c)
                if (symbol(c, i) == 0) set_field(i, c, 1);
        });
        merge_centres(1);
        // Pairs of the finer level must merge before the centres of this one, because that is what
        // sets the edge fields merge_centres tests.
        for (int L = 2; L <= 4; ++L) {
            merge_pairs(L - 1);
            merge_centres(L);
        }
        // Level 1 edges have nothing finer below them, so those left unmerged return to 2, and
        // both flags are set in every level 1 edge symbol that gets written.
        level_one_edges([&](size_t i) {
            for (int c = 0; c < planes_.channels; ++c)
                if (field(i, c) == 1) set_field(i, c, 2);
        });
    }

    // --- writing ---

    void emit(int context, uint8_t value) {
        if (collecting_) contexts_[context].collect(value);
        else contexts_[context].write_symbol(writer_, value);
    }
    void emit_bit(int bit) {
        // Raw bits have no statistics to gather, so the collecting traversal skips them.
        if (!collecting_) writer_.bits(static_cast<uint32_t>(bit), 1);
    }
    void emit_mode_bit(size_t i) {
        uint8_t bits = maps_.mode_bits[i];
        if (bits == 2 || bits == 3) emit_bit(bits == 3 ? 1 : 0);
    }

    // A pair flags symbol (own 3, residuals 0..2) or an edge symbol (own 7, residuals 4..6) with the
    // residual symbols it does not carry itself.
    void emit_structural(int own, int residual_base, bool one, bool two, size_t first, size_t second) {
        if (planes_.channels == 1) {
            int z1 = symbol(0, first), z2 = symbol(0, second);
            // Packs both flags and both residuals, each capped at 3, into six bits. With both
            // flags set, the mirrored residual pairs (0, 1) and (1, 0), 49 and 52, share code 52,
            // and (0, 2) and (2, 0) share 56; a raw bit tells them apart. A residual of 3 or more
            // follows in full: 5 and 0 with both flags give 60, then 5.
            int v = (one ? 0x20 : 0) | (two ? 0x10 : 0) | (std::min(z1, 3) << 2) | std::min(z2, 3);
            int extra = -1;
            if (v == 49 || v == 52) {
                extra = v == 49 ? 1 : 0;
                v = 52;
            } else if (v == 50 || v == 56) {
                extra = v == 50 ? 1 : 0;
                v = 56;
            }
            emit(own, static_cast<uint8_t>(v));
            if (extra >= 0) emit_bit(extra);
            if (z1 >= 3) emit(residual_base, static_cast<uint8_t>(z1));
            if (z2 >= 3) emit(residual_base, static_cast<uint8_t>(z2));
            return;
        }
        // With three channels the byte only says which residuals are nonzero: both flags and a
        // residual in channel 1 of the first sample give 3 + 16 = 19. The values follow, first
        // sample before second.
        int v = (one ? 0x01 : 0) | (two ? 0x02 : 0);
        for (int c = 0; c < 3; ++c) {
            if (symbol(c, first)) v |= 0x04 << (2 * c);
            if (symbol(c, second)) v |= 0x08 << (2 * c);
        }
        emit(own, static_cast<uint8_t>(v));
        for (int c = 0; c < 3; ++c)
            if (symbol(c, first)) emit(residual_base + c, static_cast<uint8_t>(symbol(c, first)));
        for (int c = 0; c < 3; ++c)
            if (symbol(c, second)) emit(residual_base + c, static_cast<uint8_t>(symbol(c, second)));
    }

    // The edge symbol of the block at (y, x) and the mode bits of its centre and edges.
    void emit_block(int L, int y, int x) {
        const int h = 1 << (L - 1);
        size_t centre = planes_.index(y, x), top = planes_.index(y - h, x), left = planes_.index(y, x - h);
        emit_mode_bit(centre);
        // Testing the top edge is enough, since merge_centres clears both edges of a block
        // together. Mode bits are written even for pruned samples, which are still predicted.
        if (maps_.symbols[top] != 0) emit_structural(7, 4, any_field_two(top), any_field_two(left), top, left);
        emit_mode_bit(top);
        emit_mode_bit(left);
    }

    void traverse_level(int L) {
        const int s = 1 << L, h = s / 2;
        for (int y = h; y < planes_.height; y += s)
            for (int x = h; x < planes_.width; x += 2 * s) {
                size_t a = planes_.index(y, x), b = planes_.index(y, x + s);
                if (maps_.symbols[a] != 0) emit_structural(3, 0, any_field_two(a), any_field_two(b), a, b);
                emit_block(L, y, x);
                emit_block(L, y, x + s);
            }
    }

    // Walks the level twice in the same order, first to gather symbol counts and then to write,
    // because the context headers precede the data they describe. The reset gives each level its
    // own statistics.
    void write_level(int L) {
        collecting_ = true;
        traverse_level(L);
        for (auto& context : contexts_) context.write_header(writer_);
        collecting_ = false;
        traverse_level(L);
        for (auto& context : contexts_) context.reset();
    }

    void write_base_grid() {
        for (int c = 0; c < planes_.channels; ++c) {
            AptContextWriter& context = contexts_[0];
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1) context.write_header(writer_);
                for (int y = 0; y < planes_.height; y += 64)
                    for (int x = 0; x < planes_.width; x += 64) {
                        // Each base sample is coded as the difference from the one to its left, or
                        // from the one above in the first column, starting from 0. The difference
                        // wraps to a byte: 10 after 250 is stored as 16.
                        int prediction = x > 0 ? planes_.at(c, planes_.index(y, x - 64))
                                               : y > 0 ? planes_.at(c, planes_.index(y - 64, 0)) : 0;
                        uint8_t value = static_cast<uint8_t>(planes_.at(c, planes_.index(y, x)) - prediction);
                        if (pass == 0) context.collect(value);
                        else context.write_symbol(writer_, value);
                    }
            }
            context.reset();
        }
    }

    AptWriter& writer_;
    AptPlanes& planes_;
    const int width_, height_, quality_;
    AptEncoderMaps& maps_;
    AptPassHeader header_;
    AptSignCounters counters_{};
    // Contexts 0 to 2 hold the residuals of centre pairs and 3 their flags; 4 to 6 hold edge
    // residuals and 7 the edge symbols. Context 0 also serves the base grid, before any level is
    // written.
    AptContextWriter contexts_[kAptContextCount];
    bool collecting_ = false;
};

}  // namespace

// The width and height are the real image size, while planes carries the padded one. The samples
// of this pass are overwritten, so a caller that still needs them must pass a copy.
void apt_encode_pass(AptWriter& writer, AptPlanes& planes, int width, int height, int quality,
                     AptEncoderMaps& maps) {
    assert(quality >= 0 && quality <= 100);
    PassEncoder(writer, planes, width, height, quality, maps).run();
}
