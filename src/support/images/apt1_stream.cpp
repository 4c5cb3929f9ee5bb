// The APT1 byte and bit reader and the bit writer (see the header for the invariants).
#include "support/images/apt1_stream.h"

#include <cassert>

#include "support/core/error_log.h"

namespace {
// A valid stream looks ahead at most two bytes past its last code (12 bits of a code plus the bits
// already buffered); a few more are allowed, then the stream counts as cut short.
constexpr size_t kPhantomAllowance = 4;
}  // namespace

// Reads at position_ and leaves buffer_ alone, so bits already fetched must be given back by
// realign() before whole-byte reads resume. The test is >= because fetch() can move position_ past
// size_.
uint8_t AptReader::byte() {
    if (position_ >= size_) throw AptError("Read past EOF");
    return data_[position_++];
}

uint32_t AptReader::u32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
    return value;
}

// Refills through byte(), not fetch(), so a raw bit gets no zero padding at the end of the data.
uint32_t AptReader::bit() {
    if (count_ == 0) {
        buffer_ = byte();
        count_ = 8;
    }
    --count_;
    return (buffer_ >> count_) & 1u;
}

// Phantom bytes advance position_ like real ones, so realign() can undo both alike. With 10 bytes
// of data, positions 10 to 13 yield zeros and a fetch at 14 throws.
void AptReader::fetch() {
    uint32_t next = 0;
    if (position_ < size_) {
        next = data_[position_];
    } else {
        if (position_ >= size_ + kPhantomAllowance) throw AptError("Read past EOF");
        log_printf(LOG_INFO, "Ignoring exception.");
    }
    ++position_;
    buffer_ = (buffer_ << 8) | next;
    count_ += 8;
}

// With 11 unread bits and k = 4, the shift by 7 brings the oldest four down and the mask removes
// consumed bits above them.
uint32_t AptReader::peek(int k) {
    assert(k >= 0 && k <= 16);
    while (count_ < k) fetch();
    return (buffer_ >> (count_ - k)) & ((1u << k) - 1u);
}

void AptReader::skip(int k) {
    assert(k <= count_);
    count_ -= k;
}

uint32_t AptReader::bits(int k) {
    uint32_t value = peek(k);
    count_ -= k;
    return value;
}

// At position 7 with 13 unread bits, one byte goes back, giving position 6, and the other 5 bits
// are dropped.
void AptReader::realign() {
    while (count_ >= 8) {
        count_ -= 8;
        if (position_ == 0) throw AptError("Read before BOF");
        --position_;
    }
    count_ = 0;
}

void AptWriter::bits(uint32_t value, int k) {
    assert(k >= 0 && k <= 16);
    for (int i = k - 1; i >= 0; --i) {
        pending_ = (pending_ << 1) | ((value >> i) & 1u);
        if (++pending_bits_ == 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ = 0;
            pending_bits_ = 0;
        }
    }
}

void AptWriter::byte(uint8_t value) {
    assert(pending_bits_ == 0);
    out_.push_back(value);
}

void AptWriter::u32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) byte(static_cast<uint8_t>(value >> shift));
}

// With 3 bits pending this adds 5 zeros, which makes bits() emit the byte; on a boundary it does
// nothing. Call it before byte() or u32(), which need alignment.
void AptWriter::flush() {
    if (pending_bits_ > 0) bits(0, 8 - pending_bits_);
}

AptPassHeader apt_read_pass_header(AptReader& reader) {
    AptPassHeader header;
    header.channels = reader.byte();
    header.transform = reader.byte();
    if (header.channels != 1 && header.channels != 3) throw AptError("Bad channel count");
    // Transform 1 needs three channels because its inverse mixes planes 0 to 2.
    if (header.transform > 4 || (header.transform == 1 && header.channels != 3))
        throw AptError("Bad transform");
    if (header.transform == 1) {
        for (int32_t& entry : header.matrix) {
            entry = static_cast<int32_t>(reader.u32());
            if (entry < -kAptMatrixScale || entry > kAptMatrixScale) throw AptError("Bad transform");
        }
    }
    for (int& step : header.steps) {
        step = reader.byte();
        if (step == 0) throw AptError("Bad quantiser step");
    }
    for (int c = 0; c < header.channels; ++c) {
        header.channel_min[c] = reader.byte();
        header.channel_max[c] = reader.byte();
    }
    header.lo = reader.byte();
    header.hi = reader.byte();
    return header;
}

// Must keep the field order of apt_read_pass_header. Values are narrowed to bytes, so steps must
// be 1 to 255: 256 would be stored as 0, which the reader rejects.
void apt_write_pass_header(AptWriter& writer, const AptPassHeader& header) {
    writer.byte(static_cast<uint8_t>(header.channels));
    writer.byte(static_cast<uint8_t>(header.transform));
    if (header.transform == 1)
        for (int32_t entry : header.matrix) writer.u32(static_cast<uint32_t>(entry));
    for (int step : header.steps) writer.byte(static_cast<uint8_t>(step));
    for (int c = 0; c < header.channels; ++c) {
        writer.byte(static_cast<uint8_t>(header.channel_min[c]));
        writer.byte(static_cast<uint8_t>(header.channel_max[c]));
    }
    writer.byte(static_cast<uint8_t>(header.lo));
    writer.byte(static_cast<uint8_t>(header.hi));
}
