/*
 * Encoding packs three bytes into a 24-bit group and writes it as four 6-bit table lookups;
 * decoding rebuilds the group from sextet() values and cuts bytes out of it. Both work from their
 * arguments alone and share only the constant alphabet, whose order the ranges in sextet() must
 * match.
 */
#include "support/text/base64.h"

#include <cassert>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, -1 for any other byte.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64_encode_bytes(const void* bytes, size_t count) {
    assert(bytes || count == 0);
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        uint32_t group = uint32_t(in[i]) << 16;
        if (i + 1 < count) group |= uint32_t(in[i + 1]) << 8;
        if (i + 2 < count) group |= in[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        // Missing input bytes count as zero bits, and a character holding none of the input
        // becomes "=": the single byte 0x4D gives sextets 19 and 16, so "TQ==".
        out += i + 1 < count ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < count ? kAlphabet[group & 63] : '=';
    }
    return out;
}

bool base64_decode_text(const std::string& text, std::string* out) {
    assert(out);
    // Clearing comes before text is read, so out must not be the same string as text.
    out->clear();
    size_t n = text.size();
    if (n == 0 || n % 4 != 0) return false;
    size_t padding = 0;
    if (text[n - 1] == '=') ++padding;
    if (text[n - 2] == '=') ++padding;
    // Catches "AB=C", where the one "=" counted is not the last character.
    if (padding == 1 && text[n - 2] == '=') return false;
    std::string bytes;
    bytes.reserve(n / 4 * 3);
    for (size_t i = 0; i < n; i += 4) {
        bool last = i + 4 == n;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            int value = sextet(c);
            if (value < 0) {
                // With padding 1 only k = 3 may be "=", with padding 2 also k = 2, so "A===" fails
                // at k = 1.
                if (!(c == '=' && last && k >= 4 - padding)) return false;
                value = 0;
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16);
        if (!last || padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
        if (!last || padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    *out = std::move(bytes);
    return true;
}
