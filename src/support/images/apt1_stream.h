// APT1 stream access: the one reader that serves whole bytes, big-endian words and MSB-first bit
// fields of a stream, the bit writer the encoder appends to, and the pass header both sides share.
//
// Invariants: the reader never touches a byte outside [data, data + size). Whole-byte reads and
// single raw bits past the end raise "Read past EOF"; multi-bit look-ahead past the end reads zero
// bytes, but only a few of them (a well-formed stream needs at most two), so a truncated stream
// fails instead of decoding on phantom zeros. The reader's position counts such phantom bytes, so
// giving unused bytes back at the end of a pass stays exact. A pass header that is read has 1 or 3
// channels, a known transform, non-zero steps and matrix entries within +-32768.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A stream fault; the message is the text logged for the failed decode.
class AptError : public std::runtime_error {
public:
    explicit AptError(const char* message) : std::runtime_error(message) {}
};

class AptReader {
public:
    AptReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next whole byte; "Read past EOF" at the end.
    uint8_t byte();
    // The next four bytes as a big-endian unsigned value; "Read past EOF" when they are not all there.
    uint32_t u32();
    // One raw bit from the bit buffer, refilled with one whole byte ("Read past EOF" at the end).
    uint32_t bit();
    // k raw bits (0 <= k <= 16), most significant first; missing bytes read as zero.
    uint32_t bits(int k);
    // Makes at least k (<= 16) bits available in the buffer, missing bytes reading as zero, and
    // returns the next k bits without consuming them.
    uint32_t peek(int k);
    // Consumes k bits that peek made available.
    void skip(int k);
    // Ends a pass: whole unused bytes in the bit buffer are given back ("Read before BOF" when that
    // would step before the start), a partly used byte is dropped.
    void realign();
    size_t position() const { return position_; }

private:
    // Appends the next byte (zero past the end, within the look-ahead allowance) to the buffer.
    void fetch();

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;  // may pass size_ by the phantom bytes fetched
    uint32_t buffer_ = 0;
    int count_ = 0;        // unread bits at the low end of buffer_
};

class AptWriter {
public:
    // Appends the low k bits (0 <= k <= 16) of value, most significant first.
    void bits(uint32_t value, int k);
    // Appends a whole byte; the bit stream must be on a byte boundary.
    void byte(uint8_t value);
    // Appends a big-endian 32-bit value on a byte boundary.
    void u32(uint32_t value);
    // Completes a pending partial byte with zero bits.
    void flush();
    std::vector<uint8_t>& bytes() { return out_; }

private:
    std::vector<uint8_t> out_;
    uint32_t pending_ = 0;
    int pending_bits_ = 0;
};

// The header of one pass: channel count, transform, colour matrix (transform 1), the twelve
// quantiser steps (centre then edge, level 6 first), each channel's range before the transform and
// the overall range of the coded samples.
struct AptPassHeader {
    int channels = 1;  // 1 or 3
    int transform = 0; // 0 plain, 1 colour matrix, 2 plain three channels, 3 and 4 two-level
    int32_t matrix[9] = {};
    int steps[12] = {};
    int channel_min[3] = {}, channel_max[3] = {};
    int lo = 0, hi = 0;
};

// The largest matrix entry magnitude: entries are unit vector components scaled by 32768.
constexpr int32_t kAptMatrixScale = 32768;

// Reads a pass header. Raises AptError for a channel count other than 1 or 3, an unknown
// transform, a colour matrix without three channels or with entries beyond +-32768, and a step of 0.
AptPassHeader apt_read_pass_header(AptReader& reader);
// Writes a pass header.
void apt_write_pass_header(AptWriter& writer, const AptPassHeader& header);
