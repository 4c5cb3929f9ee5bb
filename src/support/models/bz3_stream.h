// The container of BZ3 model files and big-endian field reading and writing inside its chunks.
//
// A BZ3 file is a 64-byte header (magic "bz3 " or "BZiK", version) and three chunks in the order
// geometry, materials, skeleton; each chunk is a 16-byte header (stored length + 16, CRC-32 of the
// stored bytes, coding flags) and its stored data, plain, zlib or bzip2.
//
// Invariants: a reader never reads outside its chunk's bytes; a field that does not fit throws
// Bz3ReadPastEnd, which the readers of this folder catch before returning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/geometry/vector_types.h"

constexpr uint32_t kBz3Version10 = 0x00010000;
constexpr uint32_t kBz3Version11 = 0x00010001;
constexpr size_t kBz3HeaderSize = 64;
constexpr size_t kBz3ChunkHeaderSize = 16;

// Thrown by a field read beyond its chunk.
struct Bz3ReadPastEnd {
    const char* what = "Read past EOF";
};

// The decoded data of the three chunks and the file's version.
struct Bz3Container {
    uint32_t version = 0;
    std::vector<uint8_t> chunks[3];  // geometry, materials, skeleton
};

enum Bz3ContainerResult { kBz3Ok, kBz3Corrupted, kBz3Undecodable };

// Splits the file into its version and decoded chunks. kBz3Corrupted (log "Corrupted bz3") when the
// file is shorter than its header, has another magic, or a chunk header or its stated data does not
// fit in the file; kBz3Undecodable ("Unable to uncompress bz3") when a chunk's decoder fails. Logs
// nothing itself.
Bz3ContainerResult bz3_read_container(const uint8_t* bytes, size_t count, Bz3Container* out);

// Reads big-endian fields from one chunk's bytes.
class Bz3Reader {
public:
    explicit Bz3Reader(const std::vector<uint8_t>& data) : data_(data.data()), size_(data.size()) {}

    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float real();
    vec3 vec3_value();
    vec2 vec2_value();
    // A counted string as UTF-16 (its bytes read as UTF-8), letter case as stored.
    std::u16string text();
    // Skips n bytes.
    void skip(size_t n);
    // Throws unless count items of at least item_size bytes each can still follow: a count field may
    // not promise more than the chunk holds.
    void require_items(uint64_t count, size_t item_size);
    size_t remaining() const { return size_ - position_; }

private:
    const uint8_t* take(size_t n);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Appends big-endian fields to a growing chunk.
class Bz3Writer {
public:
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void real(float v);
    void vec3_value(const vec3& v);
    void vec2_value(const vec2& v);
    // A counted string in UTF-8.
    void text(const std::u16string& s);
    // A colour word 0xRRGGBBAA as four reals channel / 255.
    void color(uint32_t rgba);

    std::vector<uint8_t> bytes;
};

// A colour from four reals in 0..1: each channel truncated(real x 255), clamped to 0..255 (NaN: 0).
uint32_t bz3_color_from_reals(float r, float g, float b, float a);

// The whole file around three chunk data blocks, each zlib-compressed when that saves two bytes or
// more.
std::vector<uint8_t> bz3_write_container(const std::vector<uint8_t> chunks[3]);
