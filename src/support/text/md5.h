// MD5 message digest (RFC 1321), written out because no crypto library is linked.
//
// Invariant: a context is used as md5_init, any number of md5_update calls, then one md5_final;
// md5_final wipes the context, which must be initialised again before reuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Md5Context {
    uint32_t count[2];    // number of bits hashed so far, low word first
    uint32_t state[4];    // A, B, C, D
    uint8_t buffer[64];   // input not yet hashed (count / 8 mod 64 bytes)
};

// Starts a digest.
void md5_init(Md5Context* context);
// Adds count bytes; null bytes with count 0 are allowed.
void md5_update(Md5Context* context, const void* bytes, size_t count);
// Pads, writes the 16-byte digest and clears the context.
void md5_final(Md5Context* context, uint8_t digest[16]);

// The digest of the bytes as 32 upper-case hexadecimal digits.
std::string md5_hex_upper(const void* bytes, size_t count);
