/*
 * The four functions take the same path: check the arguments, size and allocate an output block,
 * run the library over the whole input, then hand over through replace() or clean up through
 * fail(). The caller's block is the library's input, so it is released only once the call has
 * succeeded.
 */
#include "support/text/compression.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstddef>

#include "support/core/gc.h"

namespace {

// Capacities are computed in floating point and truncated, then capped to what a length can hold.
uint32_t capacity_of(double bytes) { return bytes >= 4294967294.0 ? 4294967294u : static_cast<uint32_t>(bytes); }

// A new block of capacity + 1 bytes (room for the zero byte); null when it cannot be had.
char* new_block(uint32_t capacity) { return static_cast<char*>(tracked_malloc(size_t(capacity) + 1, __FILE__, __LINE__)); }

// Replaces the caller's buffer with the result and terminates it.
int replace(char** buffer, uint32_t* length, char* block, uint32_t size) {
    // The zero byte fits because size is at most the capacity and new_block() adds one byte to it.
    tracked_free(*buffer, __FILE__);
    block[size] = 0;
    *buffer = block;
    *length = size;
    return 0;
}

int fail(char* block) {
    tracked_free(block, __FILE__);
    return -1;
}

// A zero length is refused, so an empty buffer makes all four functions return -1.
bool valid(char** buffer, uint32_t* length) { return buffer && length && *buffer && *length > 0; }

}  // namespace

int bzip_compress_buffer(char** buffer, uint32_t* length, int block_size) {
    if (!valid(buffer, length)) return -1;
    uint32_t capacity = capacity_of(*length * 1.01 + 600);
    char* block = new_block(capacity);
    if (!block) return -1;
    // Goes in as the room available and comes back as the bytes written.
    unsigned int size = capacity;
    int rc = BZ2_bzBuffToBuffCompress(block, &size, *buffer, *length, block_size, 0, 0);
    // For a 100-byte input a result of 98 bytes is kept and one of 99 is dropped.
    if (rc != BZ_OK || size + 1 >= *length) return fail(block);
    return replace(buffer, length, block, size);
}

int bzip_decompress_buffer(char** buffer, uint32_t* length, uint32_t expected) {
    if (!valid(buffer, length)) return -1;
    // The addition is done in double, so the largest expected value cannot wrap to 0. The figure
    // is a limit and not a demand: shorter output succeeds with its real size.
    uint32_t capacity = expected ? capacity_of(double(expected) + 1) : capacity_of(*length * 64.0);
    char* block = new_block(capacity);
    if (!block) return -1;
    unsigned int size = capacity;
    int rc = BZ2_bzBuffToBuffDecompress(block, &size, *buffer, *length, 0, 0);
    if (rc != BZ_OK) return fail(block);
    return replace(buffer, length, block, size);
}

int zlib_compress_buffer(char** buffer, uint32_t* length) {
    if (!valid(buffer, length)) return -1;
    uint32_t capacity = capacity_of(*length * 1.001 + 13);
    char* block = new_block(capacity);
    if (!block) return -1;
    // zlib's length type can be wider than 32 bits, so a local is passed; the result never exceeds
    // capacity and fits when cast back.
    uLongf size = capacity;
    int rc = compress2(reinterpret_cast<Bytef*>(block), &size, reinterpret_cast<const Bytef*>(*buffer), *length,
                       Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK || size + 1 >= *length) return fail(block);
    return replace(buffer, length, block, static_cast<uint32_t>(size));
}

int zlib_uncompress_buffer(char** buffer, uint32_t* length) {
    if (!valid(buffer, length)) return -1;
    // A 100-byte input gets room for 4224 bytes.
    uint32_t capacity = capacity_of(*length * 32.0 + 1024);
    char* block = new_block(capacity);
    if (!block) return -1;
    uLongf size = capacity;
    int rc = uncompress(reinterpret_cast<Bytef*>(block), &size, reinterpret_cast<const Bytef*>(*buffer), *length);
    if (rc != Z_OK) return fail(block);
    return replace(buffer, length, block, static_cast<uint32_t>(size));
}
