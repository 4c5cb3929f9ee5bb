// The BZ3 container (header and chunks) and the field reader and writer.
#include "support/models/bz3_stream.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

#include "support/core/gc.h"
#include "support/core/text_codecs.h"
#include "support/text/compression.h"

namespace {

// Splits a BZ3 file into its three decoded chunks, joins three chunks back into a file, and
// converts fields between numbers and big-endian bytes. Reading walks the chunk headers in file
// order and checks each stated length against the bytes left before decode_chunk sees the data.
// The field reads of Bz3Reader all pass through take, which holds the bounds check and moves the
// position. Writing goes through put_be, and the header's checksum is patched in once the bytes it
// covers are final.
uint64_t be64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

// Each byte is widened to unsigned before its shift: as a plain int, a first byte of 0x80 or more
// shifted by 24 would run into the sign bit.
uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Pushes the highest of the requested bytes first: 0x0102 with bytes = 2 appends 01, then 02. Bits
// of v above the requested width are dropped.
void put_be(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t crc_of(const uint8_t* data, size_t n) {
    return static_cast<uint32_t>(crc32_z(0, data, n));
}

// Decodes one chunk's stored bytes by the low four flag bits; false when the decoder fails.
bool decode_chunk(const uint8_t* stored, size_t length, uint32_t flags, std::vector<uint8_t>* out) {
    const uint32_t coding = flags & 0xF;
    // An unknown coding (5 to 15) or an empty chunk is taken as plain data, not as an error. Of
    // the rest, 1 goes to zlib and 2 to 4 go to bzip2.
    if (coding == 0 || coding > 4 || length == 0) {
        out->assign(stored, stored + length);
        return true;
    }
    // Stored data over 67,108,863 bytes is refused, so the cast to 32 bits loses nothing and 32
    // times the length still fits in 32 bits.
    if (length > UINT32_MAX / 64) return false;
    uint32_t size = static_cast<uint32_t>(length);
    char* buffer = static_cast<char*>(tracked_malloc(length + 1, __FILE__, __LINE__));
    if (!buffer) return false;
    std::memcpy(buffer, stored, length);
    buffer[length] = 0;
    // The decoders get the addresses of buffer and size, so the copy and the free below must use
    // the values left there, not the earlier ones.
    int result = coding == 1 ? zlib_uncompress_buffer(&buffer, &size) : bzip_decompress_buffer(&buffer, &size, 0);
    if (result == 0) out->assign(buffer, buffer + size);
    tracked_free(buffer, __FILE__);
    return result == 0;
}

}  // namespace

Bz3ContainerResult bz3_read_container(const uint8_t* bytes, size_t count, Bz3Container* out) {
    if (!bytes || count < kBz3HeaderSize) return kBz3Corrupted;
    if (std::memcmp(bytes, "bz3 ", 4) != 0 && std::memcmp(bytes, "BZiK", 4) != 0) return kBz3Corrupted;
    out->version = be32(bytes + 4);
    size_t position = kBz3HeaderSize;
    for (std::vector<uint8_t>& chunk : out->chunks) {
        // position never exceeds count here: it starts at 64, which count was checked against, and
        // each chunk is checked before position moves past it. The unsigned subtraction therefore
        // cannot wrap.
        if (count - position < kBz3ChunkHeaderSize) return kBz3Corrupted;
        const uint64_t stated = be64(bytes + position);
        const uint32_t flags = be32(bytes + position + 12);
        position += kBz3ChunkHeaderSize;
        // The stated length covers the chunk header; data running past the file is corrupt.
        if (stated < kBz3ChunkHeaderSize || stated - kBz3ChunkHeaderSize > count - position) return kBz3Corrupted;
        const size_t length = static_cast<size_t>(stated - kBz3ChunkHeaderSize);
        if (!decode_chunk(bytes + position, length, flags, &chunk)) return kBz3Undecodable;
        position += length;
    }
    return kBz3Ok;
}

const uint8_t* Bz3Reader::take(size_t n) {
    // Comparing n with what is left avoids the sum position_ + n, which could overflow for a huge
    // n. On a throw the position has not moved.
    if (n > remaining()) throw Bz3ReadPastEnd{};
    const uint8_t* p = data_ + position_;
    position_ += n;
    return p;
}

uint16_t Bz3Reader::u16() {
    const uint8_t* p = take(2);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t Bz3Reader::u32() { return be32(take(4)); }

float Bz3Reader::real() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

vec3 Bz3Reader::vec3_value() {
    vec3 v;
    // Separate statements fix the order x, y, z; as arguments of one call the three reads could
    // run in any order.
    v.x = real();
    v.y = real();
    v.z = real();
    return v;
}

vec2 Bz3Reader::vec2_value() {
    vec2 v;
    v.x = real();
    v.y = real();
    return v;
}

std::u16string Bz3Reader::text() {
    uint32_t n = u32();
    // The count is checked against the chunk before any conversion, so an oversized one throws
    // here.
    const uint8_t* p = take(n);
    return utf8_to_wide(reinterpret_cast<const char*>(p), n);
}

void Bz3Reader::skip(size_t n) { take(n); }

void Bz3Reader::require_items(uint64_t count, size_t item_size) {
    // Dividing avoids an overflow in count * item_size. With 10 bytes left and items of 4, a count
    // of 2 passes and 3 throws. An item size of 0 skips the check and so the division by zero.
    if (item_size != 0 && count > remaining() / item_size) throw Bz3ReadPastEnd{};
}

void Bz3Writer::u16(uint16_t v) { put_be(bytes, v, 2); }
void Bz3Writer::u32(uint32_t v) { put_be(bytes, v, 4); }
void Bz3Writer::u64(uint64_t v) { put_be(bytes, v, 8); }

void Bz3Writer::real(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void Bz3Writer::vec3_value(const vec3& v) {
    real(v.x);
    real(v.y);
    real(v.z);
}

void Bz3Writer::vec2_value(const vec2& v) {
    real(v.x);
    real(v.y);
}

void Bz3Writer::text(const std::u16string& s) {
    std::string utf8 = wide_to_utf8_string(s);
    // The count is in UTF-8 bytes, not characters, which is what Bz3Reader::text expects.
    u32(static_cast<uint32_t>(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
}

void Bz3Writer::color(uint32_t rgba) {
    for (int shift = 24; shift >= 0; shift -= 8) real(static_cast<float>((rgba >> shift) & 0xFF) / 255.0f);
}

uint32_t bz3_color_from_reals(float r, float g, float b, float a) {
    uint32_t word = 0;
    for (float channel : {r, g, b, a}) {
        float scaled = channel * 255.0f;
        // The cast runs only for values from 1 up to below 255, since converting a float outside
        // the integer's range is undefined. 0.5 gives 127.5 and so 127; negative values keep the
        // 0.
        uint32_t byte = 0;
        if (scaled >= 255.0f) byte = 255;
        else if (scaled >= 1.0f) byte = static_cast<uint32_t>(scaled);  // truncated; NaN fails both tests
        word = (word << 8) | byte;
    }
    return word;
}

std::vector<uint8_t> bz3_write_container(const std::vector<uint8_t> chunks[3]) {
    std::vector<uint8_t> stored[3];
    uint32_t flags[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The plain copy is the fallback: if the allocation or the compression fails, it is
        // written with flags 0.
        stored[i] = chunks[i];
        uint32_t size = static_cast<uint32_t>(chunks[i].size());
        char* buffer = static_cast<char*>(tracked_malloc(size + 1, __FILE__, __LINE__));
        if (!buffer) continue;
        if (size) std::memcpy(buffer, chunks[i].data(), size);
        // Readers give zlib 32 times the stored length plus 1,024 bytes of room: a chunk that shrinks
        // more than that is kept plain, so that every file written here reads back.
        if (size && zlib_compress_buffer(&buffer, &size) == 0 && chunks[i].size() <= 32ull * size + 1024) {
            // For example, a chunk of 100,000 bytes is stored compressed only if the result has at
            // least 3,093 bytes, as 32 * 3,093 + 1,024 is exactly 100,000.
            stored[i].assign(buffer, buffer + size);
            flags[i] = 1;
        }
        tracked_free(buffer, __FILE__);
    }
    std::vector<uint8_t> file = {'b', 'z', '3', ' '};
    file.reserve(kBz3HeaderSize);
    put_be(file, kBz3Version11, 4);
    uint64_t total = kBz3HeaderSize + 3 * kBz3ChunkHeaderSize;
    for (const auto& s : stored) total += s.size();
    put_be(file, total, 8);
    put_be(file, 0, 4);  // CRC of bytes 24..63, filled in below
    put_be(file, 0, 4);
    put_be(file, UINT64_MAX, 8);
    put_be(file, UINT64_MAX, 8);
    file.resize(kBz3HeaderSize, 0);
    // The checksum must wait until bytes 24 to 63 are final. It is patched into bytes 16 to 19,
    // outside the range it covers, so the patch does not change it.
    uint32_t header_crc = crc_of(file.data() + 24, kBz3HeaderSize - 24);
    for (int i = 0; i < 4; ++i) file[16 + i] = static_cast<uint8_t>(header_crc >> (24 - 8 * i));
    for (int i = 0; i < 3; ++i) {
        put_be(file, kBz3ChunkHeaderSize + stored[i].size(), 8);
        put_be(file, crc_of(stored[i].data(), stored[i].size()), 4);
        put_be(file, flags[i], 4);
        file.insert(file.end(), stored[i].begin(), stored[i].end());
    }
    return file;
}
