#include "platform/ipc/length_prefixed_string.h"

std::u16string read_length_prefixed_string(const uint8_t*& cursor, size_t& remaining) {
    if (remaining < 4) throw "Read past EOF";
    uint32_t length = (static_cast<uint32_t>(cursor[0]) << 24) | (static_cast<uint32_t>(cursor[1]) << 16) |
                      (static_cast<uint32_t>(cursor[2]) << 8) | static_cast<uint32_t>(cursor[3]);
    if (length > remaining - 4) throw "Read past EOF";
    cursor += 4;
    remaining -= 4;
    std::u16string result;
    result.reserve(length);
    for (uint32_t i = 0; i < length; ++i) result.push_back(static_cast<char16_t>(cursor[i]));
    cursor += length;
    remaining -= length;
    return result;
}
