// APT1 symbol decoding (see the header for the invariants).
#include "support/images/apt1_entropy.h"

#include <cassert>

// Rebuilds prefix-code lookups from header bits and decodes symbols through them one at a time. A
// context header must be read before its symbols. After that, symbol() decodes straight from the
// primary table or, in group mode, takes a base-3 group code from the secondary table and asks the
// primary for what the group leaves open. apt_read_expansion sits on top and splits one structural
// symbol into flags and residuals. All of them draw on one reader, so the order of calls is the
// order of the bits.
void AptCodeTable::read_header(AptReader& reader) {
    coded_ = reader.bits(1) != 0;
    bool consecutive = false;
    uint32_t base = 0;
    longest_ = 0;
    if (coded_) {
        longest_ = static_cast<int>(reader.bits(4));
        consecutive = reader.bits(1) != 0;
        if (consecutive) base = reader.bits(2);
    }
    raw_width_ = static_cast<int>(reader.bits(4));
    if (longest_ > kAptMaxCodeLength) throw AptError("Bad code length");
    if (raw_width_ > 8) throw AptError("Bad symbol width");
    if (!coded_) return;

    int counts[kAptMaxCodeLength + 1] = {};
    size_t codes = 1;  // L = 0: one code of length 0
    if (longest_ > 0) {
        codes = 0;
        for (int length = 1; length <= longest_; ++length) {
            counts[length] = static_cast<int>(reader.bits(8));
            codes += static_cast<size_t>(counts[length]);
        }
    }
    if (codes > (size_t{1} << longest_)) throw AptError("Bad code table");
    if (consecutive && base + codes > 256) throw AptError("Bad code table");

    // Entries no code claims decode as symbol 0 with the full length.
    const size_t entries = size_t{1} << longest_;
    for (size_t i = 0; i < entries; ++i) {
        symbol_[i] = 0;
        length_[i] = static_cast<uint8_t>(longest_);
    }
    if (longest_ == 0) {
        symbol_[0] = static_cast<uint8_t>(consecutive ? base : reader.bits(raw_width_));
        length_[0] = 0;
        return;
    }
    uint32_t code = 0;
    uint32_t next_symbol = base;
    for (int length = 1; length <= longest_; ++length) {
        for (int k = 0; k < counts[length]; ++k) {
            // The total checked above does not bound each length: with L = 2, three codes of
            // length 1 pass as 3 <= 4, yet the third would fill entries 4 and 5.
            if (code >= (1u << length)) throw AptError("Bad code table");
            uint32_t symbol = consecutive ? next_symbol++ : reader.bits(raw_width_);
            // A short code owns each index that begins with its bits: code 2 of length 2 under L =
            // 4 fills entries 8 to 11.
            size_t first = static_cast<size_t>(code) << (longest_ - length);
            size_t last = static_cast<size_t>(code + 1) << (longest_ - length);
            assert(last <= entries);
            for (size_t i = first; i < last; ++i) {
                symbol_[i] = static_cast<uint8_t>(symbol);
                length_[i] = static_cast<uint8_t>(length);
            }
            ++code;
        }
        code <<= 1;
    }
}

uint8_t AptCodeTable::decode(AptReader& reader) const {
    if (!coded_) return static_cast<uint8_t>(reader.bits(raw_width_));
    uint32_t index = reader.peek(longest_);
    // Only the code's own length is consumed; the other peeked bits belong to the next symbol.
    reader.skip(length_[index]);
    return symbol_[index];
}

void AptContextReader::read_header(AptReader& reader) {
    ternary_ = reader.bits(1) != 0;
    if (ternary_) {
        frequent_a_ = static_cast<uint8_t>(reader.bits(8));
        frequent_b_ = static_cast<uint8_t>(reader.bits(8));
    }
    primary_.read_header(reader);
    if (ternary_) {
        secondary_.read_header(reader);
        phase_ = 0;
        run_ = 0;
    }
}

uint8_t AptContextReader::symbol(AptReader& reader) {
    if (!ternary_) return primary_.decode(reader);
    if (phase_ == 0) {
        if (run_ > 0) {
            --run_;
            group_ = 26;
        } else {
            group_ = secondary_.decode(reader);
            if (group_ > 26) {
                // Symbols above 26 pack runs of all-A groups: 29 stands for this group and three
                // more, which then pass without a read.
                run_ = group_ - 26;
                group_ = 26;
            }
        }
    } else {
        // Brings the next base-3 digit into the nines place: group 14 gives digits 1, 1, 2 through
        // 14, 42 and 126. The largest start, 26, reaches 234, so the remainder changes nothing.
        group_ = (group_ * 3) % 256;
    }
    phase_ = (phase_ + 1) % 3;
    switch ((group_ / 9) % 3) {
        case 2: return frequent_a_;
        case 1: return frequent_b_;
        default: return primary_.decode(reader);
    }
}

AptExpansion apt_read_expansion(AptReader& reader, AptContextReader* contexts, int own, int residual_base,
                                int channels) {
    AptExpansion out;
    uint32_t v = contexts[own].symbol(reader);
    if (channels == 1) {
        // With both flags set, 52 puts symbol 1 in the first sample or, after a 1 bit, in the
        // second (49); 56 and 50 do the same for symbol 2.
        if (v == 52 && reader.bit()) v = 49;
        else if (v == 56 && reader.bit()) v = 50;
        out.flag_one = (v & 0x20) != 0;
        out.flag_two = (v & 0x10) != 0;
        // A field of 3 is an escape to the residual context: 45 sets flag_one, reads the first
        // symbol from there and takes 1 as the second.
        uint32_t first = (v >> 2) & 3, second = v & 3;
        out.first[0] = static_cast<uint8_t>(first == 3 ? contexts[residual_base].symbol(reader) : first);
        out.second[0] = static_cast<uint8_t>(second == 3 ? contexts[residual_base].symbol(reader) : second);
        return out;
    }
    out.flag_one = (v & 0x01) != 0;
    out.flag_two = (v & 0x02) != 0;
    // The first sample's symbols for all channels come before any of the second's; a channel
    // without its bit keeps symbol 0.
    for (int c = 0; c < 3; ++c)
        if (v & (0x04u << (2 * c))) out.first[c] = contexts[residual_base + c].symbol(reader);
    for (int c = 0; c < 3; ++c)
        if (v & (0x08u << (2 * c))) out.second[c] = contexts[residual_base + c].symbol(reader);
    return out;
}
