// APT1 symbol decoding: code tables, the eight context coders with their three-symbol group mode,
// and the expansion of the two structural symbols (pair flags and edge symbols).
//
// Invariants: a code table read from a stream describes at most one code per entry of its 2^L
// lookup (L <= 12), its symbols are bytes and its raw width is at most 8; a header that breaks any of
// these raises an AptError before anything is stored. Every lookup entry is filled, so a decode
// never reads outside the table whatever bits follow.
#pragma once

#include <array>
#include <cstdint>

#include "support/images/apt1_stream.h"

constexpr int kAptMaxCodeLength = 12;
constexpr int kAptContextCount = 8;

class AptCodeTable {
public:
    // Reads a table header (coded or raw, stored or consecutive symbols) and builds the lookup.
    void read_header(AptReader& reader);
    // Decodes one symbol with the table.
    uint8_t decode(AptReader& reader) const;

private:
    bool coded_ = false;
    int longest_ = 0;    // L
    int raw_width_ = 0;  // W
    std::array<uint8_t, 1 << kAptMaxCodeLength> symbol_{};
    std::array<uint8_t, 1 << kAptMaxCodeLength> length_{};
};

class AptContextReader {
public:
    // Reads the context header: the group flag, the two frequent symbols, the primary table and,
    // in group mode, the secondary table; clears the group state.
    void read_header(AptReader& reader);
    // Decodes the next symbol of the context.
    uint8_t symbol(AptReader& reader);

private:
    AptCodeTable primary_, secondary_;
    bool ternary_ = false;
    uint8_t frequent_a_ = 0, frequent_b_ = 0;
    int phase_ = 0;
    uint32_t run_ = 0;
    uint32_t group_ = 0;
};

// What a pair flags symbol or an edge symbol stands for: residual symbols of the first and second
// sample per channel, and the two flags (edge-present of the A and B centres, or the upper and lower
// pair markers).
struct AptExpansion {
    uint8_t first[3] = {0, 0, 0};
    uint8_t second[3] = {0, 0, 0};
    bool flag_one = false;
    bool flag_two = false;
};

// Reads a structural symbol from context `own` and the residual symbols it calls for from the
// contexts residual_base + channel, for a pass of `channels` (1 or 3) channels.
AptExpansion apt_read_expansion(AptReader& reader, AptContextReader* contexts, int own, int residual_base,
                                int channels);
