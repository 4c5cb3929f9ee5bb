// Text codecs of the runtime besides UTF-8: UTF-16 with byte-order mark or swapped bytes, and the
// single-byte code pages (Windows-1252 as the ANSI page, ASCII).
#include "support/values/string_utils.h"

#include <cstring>

#include "support/core/text_codecs.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page is Latin-1. The five bytes the page leaves
// unassigned map to the C1 control of the same value, as the system's conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kUnmappable = '?';

// The Windows-1252 byte of a code point, or kUnmappable.
char cp1252_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (unsigned i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
    return kUnmappable;
}

char ascii_byte(char32_t cp) { return cp < 0x80 ? static_cast<char>(cp) : kUnmappable; }

// Encodes the units one code point per byte; a surrogate pair is one code point.
std::string single_byte_encode(const char16_t* units, size_t count, char (*byte_of)(char32_t)) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            cp = kUnmappable;
        }
        out.push_back(byte_of(cp));
    }
    return out;
}

}  // namespace

std::u16string utf16_swapped_to_wide(const char16_t* units, size_t count) {
    std::u16string out;
    if (!units) return out;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char16_t>((units[i] << 8) | (units[i] >> 8));
    return out;
}

std::u16string utf16_with_bom_to_wide(const char16_t* units, size_t count) {
    if (!units || count == 0) return std::u16string();
    if (units[0] == 0xFEFF) return std::u16string(units + 1, count - 1);
    if (units[0] == 0xFFFE) return utf16_swapped_to_wide(units + 1, count - 1);
    return std::u16string(units, count);
}

std::u16string ansi_to_wide(const char* bytes, size_t count) {
    std::u16string out;
    if (!bytes) return out;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
    }
    return out;
}

char* wide_to_code_page_buffer(char* dest, const char16_t* text, int32_t size, uint32_t cp) {
    if (!dest || !text) return nullptr;
    if (size > 0) dest[0] = 0;
    size_t count = wide_length(text) + 1;  // the terminator is converted too
    std::string bytes;
    switch (cp) {
        case 65001: bytes = wide_to_utf8(text, count); break;
        case 0: case 1252: bytes = single_byte_encode(text, count, cp1252_byte); break;
        case 20127: bytes = single_byte_encode(text, count, ascii_byte); break;
        default: return nullptr;
    }
    if (size <= 0 || bytes.size() > static_cast<size_t>(size)) return nullptr;
    memcpy(dest, bytes.data(), bytes.size());
    return dest;
}
