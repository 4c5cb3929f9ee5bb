/*
 * Hashes script strings and produces two kinds of text that need no input. Both digests convert
 * the string to UTF-8 first, so they depend on those bytes and not on the string's own units.
 */
#include "support/text/digests.h"

#include <zlib.h>

#include <cstdio>

#include "support/text/md5.h"
#include "support/text/random_bytes.h"

extern "C" {

string* md5__PZ6string__PZ6string(const string* text) {
    if (string_is_empty(text)) return nullptr;
    std::string bytes = string_to_utf8(text);
    return string_from_std_string(md5_hex_upper(bytes.data(), bytes.size()));
}

uint32_t crc32__j__PZ6string(const string* text) {
    std::string bytes = string_to_utf8(text);
    if (bytes.empty()) return 0;
    // crc32_z takes a size_t length, so a long text's size is not narrowed to zlib's uInt.
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

string* create_guid__PZ6string__v() {
    uint8_t b[16];
    random_bytes(sizeof b, b);
    // The mask keeps the low four random bits: 0xAB becomes 0x4B.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
    // Six random bits stay, so this byte's first digit is 8, 9, a or b: 0xFF becomes 0xBF.
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    // 32 digits, 4 hyphens, 2 braces and the terminator take 39.
    char text[40];
    snprintf(text, sizeof text, "{%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x}", b[0], b[1], b[2],
             b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return string_from_utf8(text);
}

string* lorem_ipsum__PZ6string__v() {
    return string_from_utf8(
        "Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor incididunt ut labore et dolore "
        "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
        "consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla "
        "pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est "
        "laborum.\n");
}

}  // extern "C"
