// MD5 as RFC 1321 defines it: 64-byte blocks, four rounds of sixteen steps, little-endian words.
#include "support/text/md5.h"

#include <cassert>
#include <cstring>

namespace {

// The count n must stay within 1 to 31, because a shift by 32 is undefined; the shift table holds
// 4 to 23.
inline uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The per-step shift amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// T[i] = floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Mixes one full 64-byte block into state. The words are assembled byte by byte with shifts, so
// the result depends on neither the host's byte order nor the alignment of block, and md5_update
// can pass pointers into the caller's input directly.
void transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int k;
        // k picks the message word, and each round visits all sixteen in its own order: round two
        // starts 1, 6, 11, 0, since (5 * 19 + 1) % 16 is 0.
        switch (i / 16) {
            case 0: f = (b & c) | (~b & d); k = i; break;
            case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) % 16; break;
            case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
            default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        // Computed before the registers move down, as it needs the old a and b.
        uint32_t rotated = b + rotate_left(a + f + x[k] + kSine[i], kShift[i / 16][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void md5_init(Md5Context* context) {
    assert(context);
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void md5_update(Md5Context* context, const void* bytes, size_t count) {
    assert(context && (bytes || count == 0));
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // Bytes already waiting in the buffer, taken from the bit count before this call's input is
    // added to it.
    size_t index = (context->count[0] >> 3) & 0x3F;
    uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(count) * 8;
    context->count[0] = static_cast<uint32_t>(bits);
    context->count[1] = static_cast<uint32_t>(bits >> 32);

    size_t room = 64 - index;
    size_t i = 0;
    // With 10 bytes waiting and 100 arriving, room is 54: those complete a block, no whole block
    // follows, and the last 46 go to the buffer's start. With less than room, i stays 0 and
    // everything is appended at index.
    if (count >= room) {
        memcpy(context->buffer + index, input, room);
        transform(context->state, context->buffer);
        for (i = room; i + 63 < count; i += 64) transform(context->state, input + i);
        index = 0;
    }
    if (count > i) memcpy(context->buffer + index, input + i, count - i);
}

void md5_final(Md5Context* context, uint8_t digest[16]) {
    assert(context && digest);
    uint8_t length[8];
    // The length is saved first, because the padding also passes through md5_update and changes
    // the count.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(context->count[i / 4] >> ((i % 4) * 8));
    static const uint8_t kPadding[64] = {0x80};
    size_t index = (context->count[0] >> 3) & 0x3F;
    // Padding ends at byte 56 of a block, leaving 8 for the length. Index 3 takes 53 bytes; index
    // 60 takes 60, running into another block; index 56 takes all 64. At least the 0x80 byte is
    // thus added.
    md5_update(context, kPadding, index < 56 ? 56 - index : 120 - index);
    md5_update(context, length, 8);
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(context->state[i / 4] >> ((i % 4) * 8));
    memset(context, 0, sizeof(*context));
}

std::string md5_hex_upper(const void* bytes, size_t count) {
    Md5Context context;
    md5_init(&context);
    md5_update(&context, bytes, count);
    uint8_t digest[16];
    md5_final(&context, digest);
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}
