// APT1 symbol coding, writing side: code tables built from symbol counts (Huffman lengths limited
// to 12 bits, raw, stored-symbol or consecutive-symbol tables, whichever is cheapest) and the
// context coder that collects a level's symbols, writes its header and then writes the symbols in
// the order they were collected.
//
// Invariants: a context writes exactly the symbols it collected, in the same order; every written
// symbol has a code in its table; the header written describes exactly the codes used, in the form
// the reading side accepts (lengths <= 12, at most 255 codes of one length, symbols of W <= 8 bits).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/images/apt1_stream.h"

struct AptTablePlan {
    int mode = 0;        // 0 raw, 1 stored symbols, 2 consecutive symbols
    int longest = 0;     // L
    int raw_width = 0;   // W
    int base = 0;        // first symbol in mode 2
    int counts[13] = {};             // codes of each length 1..L
    std::vector<uint8_t> order;      // symbols in code order
    std::array<uint16_t, 256> code{};
    std::array<uint8_t, 256> length{};
};

// Builds the cheapest table for the 256 symbol counts.
AptTablePlan apt_build_table(const uint32_t* counts);
// Writes the table's header.
void apt_write_table_header(AptWriter& writer, const AptTablePlan& table);
// Writes one symbol with the table (W raw bits, or its code).
void apt_write_table_symbol(AptWriter& writer, const AptTablePlan& table, uint8_t symbol);

class AptContextWriter {
public:
    // Appends a symbol to the list of this level.
    void collect(uint8_t symbol) { symbols_.push_back(symbol); }
    // Decides group mode, builds the tables and writes the context header.
    void write_header(AptWriter& writer);
    // Writes the next collected symbol, which must be `symbol`.
    void write_symbol(AptWriter& writer, uint8_t symbol);
    // Forgets the level's symbols and tables.
    void reset();

private:
    std::vector<uint8_t> symbols_;
    std::vector<uint8_t> groups_;  // group codes in writing order, runs merged
    AptTablePlan primary_, secondary_;
    bool ternary_ = false;
    uint8_t frequent_a_ = 0, frequent_b_ = 0;
    size_t written_ = 0;
    size_t next_group_ = 0;
    int phase_ = 0;
    uint32_t run_ = 0;
};
