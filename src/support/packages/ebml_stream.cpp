/*
 * Writes and reads EBML elements in memory. Written bytes all pass through sink, which puts them
 * in the innermost open master's buffer or, with none open, in the output string; end_master then
 * emits id, size and body one level up, so a size is known before it is written. A reader calls
 * ebml_read_element for a header, then reads, skips or enters the payload, and asks master_ended
 * when to leave a master. Both directions share the master stack and the status, and an error
 * status stays until reset.
 */
#include "support/packages/ebml_stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace {

// The fewest bytes holding the unsigned value (0 for 0).
int unsigned_length(uint64_t value) {
    // Zero takes no bytes at all: write_uint(0) emits just the size byte 0x80, and read_uint turns
    // size 0 back into 0.
    int n = 0;
    while (value != 0) {
        ++n;
        value >>= 8;
    }
    return n;
}

// The fewest bytes of two's complement holding the value (0 for 0).
int signed_length(int64_t value) {
    if (value == 0) return 0;
    // The sign bit must fit too: 127 and -128 take one byte, 128 takes two (0x00 0x80). The loop
    // stops at 7 because the limit for 8 bytes would not fit in int64_t.
    for (int n = 1; n < 8; ++n) {
        int64_t limit = int64_t{1} << (8 * n - 1);
        if (value >= -limit && value < limit) return n;
    }
    return 8;
}

// Appends the low n bytes of the value, most significant first.
void put_big_endian(std::string* out, uint64_t value, int n) {
    for (int i = n - 1; i >= 0; --i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

int ebml_size_length(uint64_t value) {
    // n bytes carry 7 × n value bits, and the all-ones pattern is kept out because it means
    // unknown size. So 126 takes one byte but 127 takes two. 0 means the value is too large for
    // eight bytes.
    for (int n = 1; n <= 8; ++n)
        if (value < (uint64_t{1} << (7 * n)) - 1) return n;
    return 0;
}

bool ebml_id_valid(uint32_t id) {
    // Each range is one id length with its marker bit included, which is why write_id can take the
    // byte count from the value itself.
    return (id >= 0x81 && id <= 0xFF) || (id >= 0x4001 && id <= 0x7FFF) || (id >= 0x200001 && id <= 0x3FFFFF) ||
           (id >= 0x10000001 && id <= 0x1FFFFFFF);
}

bool EbmlStream::set_input(const uint8_t* bytes, size_t length) {
    // Released first, so refused input leaves the stream with none. The bytes are not copied and
    // must outlive the reading; status and open masters are left for reset to clear.
    release_input();
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()) || (bytes == nullptr && length != 0)) return false;
    static const uint8_t kEmpty = 0;
    input_ = bytes ? bytes : &kEmpty;
    length_ = length;
    return true;
}

void EbmlStream::release_input() {
    input_ = nullptr;
    length_ = 0;
    position_ = 0;
}

void EbmlStream::set_output(std::string* output) {
    output_ = output;
    // Writing starts at the end of what the string already holds.
    output_position_ = output ? output->size() : 0;
}

void EbmlStream::reset() {
    status_ = kStatusGood;
    depth_ = 0;
}

// --- writing ---

void EbmlStream::sink(const void* bytes, size_t count) {
    if (depth_ > 0) {
        MasterFrame& frame = masters_[depth_ - 1];
        frame.buffer.append(static_cast<const char*>(bytes), count);
        frame.size += count;
        return;
    }
    if (!output_) return;
    // After a seek past the end the gap is filled with zero bytes.
    if (output_position_ > output_->size()) output_->resize(output_position_);
    // Overwrites what is there and appends the rest: with 10 bytes, position 8 and 5 new ones, 2
    // are replaced, 3 are added and the string ends at 13.
    size_t overlap = std::min(count, output_->size() - output_position_);
    output_->replace(output_position_, overlap, static_cast<const char*>(bytes), count);
    output_position_ += count;
}

void EbmlStream::start_master(uint32_t id) {
    // When the stack is full no master is opened, so the caller must not call end_master for it.
    if (depth_ >= kMaxDepth) {
        status_ = kStatusInvalid;
        return;
    }
    MasterFrame& frame = masters_[depth_++];
    frame.id = id;
    frame.start = static_cast<int64_t>(output_position_);
    frame.size = 0;
    frame.buffer.clear();
}

void EbmlStream::end_master() {
    if (depth_ == 0) return;
    // Popped before anything is written, so that sink now targets the enclosing master or the
    // output and not the buffer being closed.
    MasterFrame closed = std::move(masters_[--depth_]);
    masters_[depth_].buffer.clear();
    if (write_id(closed.id) != 0) return;
    if (write_size(closed.buffer.size()) != 0) return;
    sink(closed.buffer.data(), closed.buffer.size());
}

int EbmlStream::write_id(uint32_t id) {
    if (!ebml_id_valid(id)) {
        status_ = kStatusInvalid;
        return -1;
    }
    std::string bytes;
    put_big_endian(&bytes, id, unsigned_length(id));
    sink(bytes.data(), bytes.size());
    return 0;
}

int EbmlStream::write_size(uint64_t value) {
    int n = ebml_size_length(value);
    if (n == 0) {
        status_ = kStatusInvalid;
        return -1;
    }
    std::string bytes;
    // Sets the length marker just above the value bits: 500 (0x1F4) takes two bytes and becomes
    // 0x41F4.
    put_big_endian(&bytes, value | (uint64_t{1} << (7 * n)), n);
    sink(bytes.data(), bytes.size());
    return 0;
}

void EbmlStream::write_uint(uint64_t value) {
    int n = unsigned_length(value);
    std::string bytes;
    put_big_endian(&bytes, value, n);
    write_size(bytes.size());
    sink(bytes.data(), bytes.size());
}

void EbmlStream::write_int(int64_t value) {
    int n = signed_length(value);
    std::string bytes;
    put_big_endian(&bytes, static_cast<uint64_t>(value), n);
    write_size(bytes.size());
    sink(bytes.data(), bytes.size());
}

void EbmlStream::write_float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    put_big_endian(&bytes, bits, 4);
    write_size(4);
    sink(bytes.data(), bytes.size());
}

void EbmlStream::write_string(const std::string& text) {
    if (write_size(text.size()) != 0) return;
    sink(text.data(), text.size());
}

void EbmlStream::write_binary(const void* bytes, size_t count) {
    if (write_size(count) != 0) return;
    sink(bytes, count);
}

// Affects only bytes that reach the output; those written inside an open master still go to its
// buffer.
void EbmlStream::seek_output(int64_t position) { output_position_ = position < 0 ? 0 : static_cast<size_t>(position); }

// --- reading ---

int EbmlStream::next_byte() {
    if (position_ >= length_) return -1;
    return input_[position_++];
}

bool EbmlStream::push_frame(uint32_t id, int64_t start, uint64_t size) {
    if (depth_ >= kMaxDepth) {
        status_ = kStatusInvalid;
        return false;
    }
    MasterFrame& frame = masters_[depth_++];
    frame.id = id;
    frame.start = start;
    frame.size = size;
    return true;
}

int EbmlStream::read_header(uint32_t* id, uint64_t* size) {
    *size = 0;
    int first = next_byte();
    if (first < 0) {
        // Running out before the first byte is the ordinary end of input; a cut later in the
        // header is invalid instead.
        status_ = kStatusEnd;
        return -1;
    }
    int id_length = (first & 0x80) ? 1 : (first & 0x40) ? 2 : (first & 0x20) ? 3 : (first & 0x10) ? 4 : 0;
    if (id_length == 0) {
        status_ = kStatusInvalid;
        return -1;
    }
    // The marker bit stays part of the id, unlike in the size below.
    uint32_t value = static_cast<uint32_t>(first);
    for (int i = 1; i < id_length; ++i) {
        int b = next_byte();
        if (b < 0) {
            status_ = kStatusInvalid;  // the file ends inside a header
            return -1;
        }
        value = (value << 8) | static_cast<uint32_t>(b);
    }
    int lead = next_byte();
    // Refusing 0 also guarantees that the marker search below finds a bit and stops with n at most
    // 8.
    if (lead <= 0) {  // cut before the size, or a size byte 0 (no length marker)
        status_ = kStatusInvalid;
        return -1;
    }
    int n = 1;
    while (!(lead & (0x80 >> (n - 1)))) ++n;
    // Drops the marker and keeps the value bits: for 0x41 0xF4, n is 2, the first byte leaves 1,
    // and the result is 0x1F4, or 500.
    uint64_t length = static_cast<uint64_t>(lead) & ((0xFFu >> n));
    uint64_t all_ones = (uint64_t{1} << (7 * n)) - 1;
    for (int i = 1; i < n; ++i) {
        int b = next_byte();
        if (b < 0) {
            status_ = kStatusInvalid;
            return -1;
        }
        length = (length << 8) | static_cast<uint64_t>(b);
    }
    if (length == all_ones) {  // the unknown-size pattern: not used by these formats
        status_ = kStatusInvalid;
        return -1;
    }
    *id = value;
    *size = length;
    return 0;
}

int ebml_read_element(EbmlStream& stream, uint32_t* id, uint64_t* size) {
    for (;;) {
        *size = 0;
        if (stream.status_ != EbmlStream::kStatusGood) return -1;
        uint64_t length = 0;
        if (stream.read_header(id, &length) != 0) return -1;
        // Padding is passed over, so callers do not see it.
        if (*id == EbmlStream::kIdVoid) {
            stream.skip(length);
            continue;
        }
        if (*id == EbmlStream::kIdTransparent) {
            // The frame starts at the first payload byte. Its children are then returned as if
            // they belonged to the enclosing master, and master_ended drops the frame silently.
            if (!stream.push_frame(*id, stream.tell(), length)) return -1;
            continue;
        }
        *size = length;
        return 0;
    }
}

void EbmlStream::enter_master(uint32_t id, uint64_t size) { push_frame(id, tell(), size); }

bool EbmlStream::master_ended() {
    while (depth_ > 0) {
        const MasterFrame& frame = masters_[depth_ - 1];
        // Unsigned on purpose of the comparison: a position before the start wraps to a huge value
        // and counts as ended, as does one past the end.
        uint64_t read = static_cast<uint64_t>(tell() - frame.start);
        if (read < frame.size) return false;
        --depth_;
        // Answers true for one real master per call, so two masters ending at the same byte need
        // two calls. After a transparent frame the loop goes on to test the one around it.
        if (frame.id != kIdTransparent) return true;
    }
    return false;
}

uint64_t EbmlStream::read_uint(uint64_t size) {
    if (status_ != kStatusGood || size == 0) return 0;
    // An oversized integer is refused without consuming its payload.
    if (size > 8) {
        status_ = kStatusInvalid;
        return 0;
    }
    uint64_t value = 0;
    for (uint64_t i = 0; i < size; ++i) {
        int b = next_byte();
        if (b < 0) {
            status_ = kStatusEnd;
            return 0;
        }
        value = (value << 8) | static_cast<uint64_t>(b);
    }
    return value;
}

int64_t EbmlStream::read_int(uint64_t size) {
    uint64_t raw = read_uint(size);
    if (size == 0 || size >= 8 || status_ != kStatusGood) return static_cast<int64_t>(raw);
    // Moves the value's sign bit to the top and back down to extend it: one byte 0xFE is shifted
    // by 56 each way and gives -2.
    unsigned shift = static_cast<unsigned>(64 - 8 * size);
    return static_cast<int64_t>(raw << shift) >> shift;
}

double EbmlStream::read_float(uint64_t size) {
    if (status_ != kStatusGood) return 0;
    if (size != 4 && size != 8) {
        // The payload is passed over even though the size is refused; size 0 is refused as well.
        skip(size);
        status_ = kStatusInvalid;
        return 0;
    }
    uint64_t bits = read_uint(size);
    if (size == 4) {
        uint32_t narrow = static_cast<uint32_t>(bits);
        float value;
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string EbmlStream::read_string(uint64_t size) {
    if (status_ != kStatusGood) return {};
    // Tested before the string is built, so a huge declared size cannot cause a huge allocation.
    if (size > remaining()) {
        position_ = length_;
        status_ = kStatusEnd;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(input_ + position_), static_cast<size_t>(size));
    position_ += static_cast<size_t>(size);
    return text;
}

size_t EbmlStream::read_bytes(void* buffer, size_t count) {
    // A short read shows only in the returned count; the status does not change.
    size_t n = std::min(count, remaining());
    if (n) std::memcpy(buffer, input_ + position_, n);
    position_ += n;
    return n;
}

void EbmlStream::skip(uint64_t count) {
    // The minimum is taken in 64 bits before narrowing. Skipping past the end stops there without
    // an error, and the next header read reports the end.
    position_ += static_cast<size_t>(std::min<uint64_t>(count, remaining()));
}

void EbmlStream::seek(int64_t position) {
    if (position < 0) position = 0;
    position_ = std::min(static_cast<size_t>(position), length_);
    assert(position_ <= length_);
}
