// APT1 table building and context writing (see the header for the invariants).
#include "support/images/apt1_entropy_writer.h"

#include <algorithm>
#include <cassert>

namespace {

// Turns a list of symbols into prefix-code tables and then into bits. A context collects its
// symbols, and write_header counts them, decides on group mode and has apt_build_table weigh raw,
// stored and consecutive tables for the primary and secondary codes. Code lengths come from
// Huffman merging, are cut to the limit and then become canonical codes, which the reading side
// can rebuild from the counts per length alone. write_symbol must afterwards replay the same list
// in the same order, and reset readies the context for another list.
constexpr int kMaxLength = 12;
constexpr int kMaxRawLength = 300;  // a code-length bound above anything 256 symbols can reach

// Gives 0 for 0, so a raw table whose only symbol is 0 spends no bits per symbol; 200 gives 8.
int bit_width(uint32_t value) {
    int width = 0;
    while (value) {
        ++width;
        value >>= 1;
    }
    return width;
}

// Huffman code lengths of the symbols with non-zero counts: repeated merging of the two least
// counts (ties: the first symbol met), each merge lengthening every member of both chains.
void code_lengths(const uint64_t* counts_in, int* code_size) {
    uint64_t freq[256];
    int others[256];
    for (int i = 0; i < 256; ++i) {
        freq[i] = counts_in[i];
        others[i] = -1;
        code_size[i] = 0;
    }
    for (;;) {
        int v1 = -1, v2 = -1;
        for (int i = 0; i < 256; ++i) {
            if (freq[i] == 0) continue;
            if (v1 < 0 || freq[i] < freq[v1]) {
                if (v1 >= 0 && (v2 < 0 || freq[v1] < freq[v2])) v2 = v1;
                v1 = i;
            } else if (v2 < 0 || freq[i] < freq[v2]) {
                v2 = i;
            }
        }
        // Fewer than two live counts end the merging, so a lone symbol keeps length 0. Counts 1,
        // 1, 2 first join symbols 0 and 1, then add symbol 2, giving lengths 2, 2, 1.
        if (v2 < 0) break;
        freq[v1] += freq[v2];
        freq[v2] = 0;
        ++code_size[v1];
        while (others[v1] >= 0) {
            v1 = others[v1];
            ++code_size[v1];
        }
        // The walk above left v1 at the tail of its chain, so the whole second chain is hooked on
        // there and later merges lengthen both.
        others[v1] = v2;
        ++code_size[v2];
        while (others[v2] >= 0) {
            v2 = others[v2];
            ++code_size[v2];
        }
    }
}

// Counts of codes per length for the code sizes, brought down to 12 bits: the longest codes are
// paired off and a shorter code split, until nothing is longer than the limit.
void limited_counts(const int* code_size, int* bits /* [kMaxRawLength + 1] */) {
    for (int i = 0; i <= kMaxRawLength; ++i) bits[i] = 0;
    for (int s = 0; s < 256; ++s)
        if (code_size[s] > 0) ++bits[code_size[s]];
    for (int i = kMaxRawLength; i > kMaxLength; --i) {
        while (bits[i] > 0) {
            // Two codes of length i free a prefix of length i - 1 for one of them; the other
            // shares a split code of length j. With i = 13 and j = 11, length 13 loses two, 11
            // loses one and 12 gains three, so the number of codes and the code space used stay
            // the same.
            int j = i - 2;
            while (j > 1 && bits[j] == 0) --j;
            bits[i] -= 2;
            bits[i - 1] += 1;
            bits[j + 1] += 2;
            bits[j] -= 1;
        }
    }
}

// Fills the table's lengths, counts and canonical codes for the symbols in code order, taking the
// lengths from the limited counts in that order; returns false when a length holds more than 255
// codes (which the header cannot say).
bool assign_codes(AptTablePlan& table, const int* bits) {
    table.longest = 0;
    for (int l = 1; l <= kMaxLength; ++l) {
        table.counts[l] = bits[l];
        if (bits[l] > 0) table.longest = l;
        // The count field has eight bits: 256 equally frequent symbols would all get length 8, and
        // such a table is refused.
        if (bits[l] > 255) return false;
    }
    table.length.fill(0);
    table.code.fill(0);
    uint32_t code = 0;
    size_t k = 0;
    for (int l = 1; l <= table.longest; ++l) {
        // Lengths go out by position in the order list, not by each symbol's own Huffman length.
        // Counts of one code of length 1 and two of length 2 give 0, 10 and 11, the numbering
        // AptCodeTable::read_header repeats.
        for (int n = 0; n < bits[l]; ++n, ++k) {
            assert(k < table.order.size());
            table.length[table.order[k]] = static_cast<uint8_t>(l);
            table.code[table.order[k]] = static_cast<uint16_t>(code++);
        }
        code <<= 1;
    }
    return true;
}

// Bits a coded table saves over W raw bits per symbol (negative when it costs more).
int64_t saving(const AptTablePlan& table, const uint32_t* counts, uint64_t total, bool stored) {
    // The 5 covers the four-bit longest length and the one-bit form flag, and each length adds an
    // eight-bit count. The mode bit and width field are in both forms and cancel out.
    int64_t value = static_cast<int64_t>(table.raw_width) * static_cast<int64_t>(total) - (8 * table.longest + 5);
    if (stored) value -= static_cast<int64_t>(table.raw_width) * static_cast<int64_t>(table.order.size());
    for (int s = 0; s < 256; ++s) value -= static_cast<int64_t>(table.length[s]) * counts[s];
    return value;
}

// The coded table over the symbols with non-zero counts (scaled), in order of length then value, or
// in value order when `consecutive`. False when it cannot be stated.
bool coded_table(AptTablePlan& table, const uint64_t* scaled, bool consecutive) {
    int code_size[256];
    code_lengths(scaled, code_size);
    table.order.clear();
    // Runs past 12 because these lengths are not yet limited, and starts at 0 to catch a lone
    // symbol.
    for (int l = 0; l <= kMaxRawLength && !consecutive; ++l)
        for (int s = 0; s < 256; ++s)
            if (scaled[s] > 0 && code_size[s] == l) table.order.push_back(static_cast<uint8_t>(s));
    for (int s = 0; s < 256 && consecutive; ++s)
        if (scaled[s] > 0) table.order.push_back(static_cast<uint8_t>(s));
    if (table.order.empty()) table.order.push_back(0);
    int bits[kMaxRawLength + 1];
    limited_counts(code_size, bits);
    return assign_codes(table, bits);
}

}  // namespace

AptTablePlan apt_build_table(const uint32_t* counts) {
    uint64_t total = 0;
    int lo = -1, hi = 0;
    for (int s = 0; s < 256; ++s) {
        total += counts[s];
        if (counts[s]) {
            if (lo < 0) lo = s;
            hi = s;
        }
    }
    if (total == 0) total = 1;
    if (lo < 0) lo = 0;
    const int width = bit_width(static_cast<uint32_t>(hi));

    AptTablePlan raw;
    raw.raw_width = width;

    uint64_t plain[256];
    for (int s = 0; s < 256; ++s) plain[s] = counts[s];
    AptTablePlan stored;
    stored.mode = 1;
    stored.raw_width = width;
    bool stored_ok = coded_table(stored, plain, false);
    // A refused table scores -1, which loses to raw in the comparisons below.
    int64_t stored_saving = stored_ok ? saving(stored, counts, total, true) : -1;

    // The consecutive form has two bits for its base, so it cannot start above 3.
    if (lo > 3 || hi > 200) return stored_saving > 0 ? stored : raw;

    uint64_t scaled[256] = {};
    for (int s = lo; s <= hi; ++s) scaled[s] = static_cast<uint64_t>(counts[s]) * 256;
    // Makes the weights fall strictly from lo to hi, so codes handed out in value order never
    // shorten and absent values in between get codes too. Counts 5, 0, 3 scale to 1280, 0, 768 and
    // end as 1280, 769, 768.
    for (int current = hi; current > lo; --current)
        for (int s = lo; s < current; ++s)
            if (scaled[s] <= scaled[current]) scaled[s] = scaled[current] + 1;
    AptTablePlan consecutive;
    consecutive.mode = 2;
    consecutive.raw_width = width;
    consecutive.base = lo;
    bool consecutive_ok = coded_table(consecutive, scaled, true);
    // Priced with the true counts, since the scaled ones only shape the code.
    int64_t consecutive_saving = consecutive_ok ? saving(consecutive, counts, total, false) : -1;

    if (stored_saving <= 0 && consecutive_saving <= 0) return raw;
    if (consecutive_saving < stored_saving) return stored;
    return consecutive;
}

void apt_write_table_header(AptWriter& writer, const AptTablePlan& table) {
    writer.bits(table.mode != 0 ? 1 : 0, 1);
    if (table.mode != 0) {
        writer.bits(static_cast<uint32_t>(table.longest), 4);
        writer.bits(table.mode == 2 ? 1 : 0, 1);
        if (table.mode == 2) writer.bits(static_cast<uint32_t>(table.base), 2);
    }
    writer.bits(static_cast<uint32_t>(table.raw_width), 4);
    if (table.mode == 0) return;
    for (int l = 1; l <= table.longest; ++l) writer.bits(static_cast<uint32_t>(table.counts[l]), 8);
    if (table.mode == 1)
        for (uint8_t symbol : table.order) writer.bits(symbol, table.raw_width);
}

void apt_write_table_symbol(AptWriter& writer, const AptTablePlan& table, uint8_t symbol) {
    if (table.mode == 0) {
        writer.bits(symbol, table.raw_width);
        return;
    }
    writer.bits(table.code[symbol], table.length[symbol]);
}

void AptContextWriter::write_header(AptWriter& writer) {
    uint32_t counts[256] = {};
    for (uint8_t s : symbols_) ++counts[s];
    int a = 0;
    for (int s = 1; s < 256; ++s)
        if (counts[s] > counts[a]) a = s;
    // Starts from a value other than a, so the two stay distinct even when one symbol is all there
    // is.
    int b = a == 0 ? 1 : 0;
    for (int s = 0; s < 256; ++s)
        if (s != a && counts[s] > counts[b]) b = s;
    const size_t n = symbols_.size();
    const uint64_t pair = static_cast<uint64_t>(counts[a]) + counts[b];
    // A list of one repeated symbol is left out because a plain table already codes it in zero
    // bits per symbol.
    ternary_ = pair > 15 && 2 * pair >= n && counts[a] != n;

    uint32_t primary_counts[256] = {};
    groups_.clear();
    if (ternary_) {
        frequent_a_ = static_cast<uint8_t>(a);
        frequent_b_ = static_cast<uint8_t>(b);
        uint32_t secondary_counts[256] = {};
        for (size_t i = 0; i < n; i += 3) {
            int code = 0;
            for (size_t k = i; k < i + 3; ++k) {
                int digit = 2;  // past the end: padded with A
                if (k < n) {
                    uint8_t s = symbols_[k];
                    digit = s == frequent_a_ ? 2 : s == frequent_b_ ? 1 : 0;
                    // Group codes already tell where A and B stand, so the primary table counts
                    // only the remaining symbols.
                    if (digit == 0) ++primary_counts[s];
                }
                code = code * 3 + digit;
            }
            // An all-A group extends the last run instead of adding a code: two in a row become
            // 27, and 63 holds 38 groups, after which a new 26 starts. The counts move along so
            // that the secondary table fits the merged list.
            if (code == 26 && !groups_.empty() && groups_.back() >= 26 && groups_.back() < 63) {
                --secondary_counts[groups_.back()];
                ++groups_.back();
                ++secondary_counts[groups_.back()];
            } else {
                groups_.push_back(static_cast<uint8_t>(code));
                ++secondary_counts[code];
            }
        }
        secondary_ = apt_build_table(secondary_counts);
    } else {
        for (uint8_t s : symbols_) ++primary_counts[s];
    }
    primary_ = apt_build_table(primary_counts);

    writer.bits(ternary_ ? 1 : 0, 1);
    if (ternary_) {
        writer.bits(frequent_a_, 8);
        writer.bits(frequent_b_, 8);
    }
    apt_write_table_header(writer, primary_);
    if (ternary_) apt_write_table_header(writer, secondary_);
    written_ = 0;
    next_group_ = 0;
    phase_ = 0;
    run_ = 0;
}

void AptContextWriter::write_symbol(AptWriter& writer, uint8_t symbol) {
    assert(written_ < symbols_.size() && symbols_[written_] == symbol);
    ++written_;
    if (!ternary_) {
        apt_write_table_symbol(writer, primary_, symbol);
        return;
    }
    if (phase_ == 0) {
        if (run_ > 0) {
            --run_;
        } else {
            assert(next_group_ < groups_.size());
            // The group code goes out before the literals of its three symbols, where
            // AptContextReader::symbol expects it.
            uint8_t code = groups_[next_group_++];
            apt_write_table_symbol(writer, secondary_, code);
            if (code > 26) run_ = code - 26u;
        }
    }
    phase_ = (phase_ + 1) % 3;
    if (symbol != frequent_a_ && symbol != frequent_b_) apt_write_table_symbol(writer, primary_, symbol);
}

// Leaves the table contents in place; the next write_header rebuilds the tables it will use.
void AptContextWriter::reset() {
    symbols_.clear();
    groups_.clear();
    ternary_ = false;
    written_ = 0;
    next_group_ = 0;
    phase_ = 0;
    run_ = 0;
}
