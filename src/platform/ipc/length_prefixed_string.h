// Reading a length-prefixed byte string from a buffer: a 32-bit big-endian byte count, then that many
// bytes, each becoming one character (0..255) of the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads one string at cursor, advancing the cursor and reducing remaining by what was read. Throws
// the C string "Read past EOF" (const char*) when fewer than 4 bytes remain or the count exceeds what
// remains after them; then cursor and remaining are left as they were before the count was read.
std::u16string read_length_prefixed_string(const uint8_t*& cursor, size_t& remaining);
