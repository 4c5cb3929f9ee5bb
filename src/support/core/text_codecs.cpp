/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, replacing what is malformed
 * instead of failing. Decoding and validation share decode_sequence, so they agree on which bytes
 * are well formed and differ only in what they do with a bad sequence. Encoding joins surrogate
 * pairs before append_utf8 sees them. The string and NUL-terminated variants only work out a
 * length and forward to the counted functions.
 */
#include "support/core/text_codecs.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void append_code_point(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Subtracting 0x10000 leaves 20 bits, ten for each surrogate. U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Does not look for surrogates; wide_to_utf8 has replaced unpaired ones by then. As an example,
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

namespace {

// Decodes the sequence starting at p[i] (a byte of 0x80 or more), checking each continuation byte
// against the ranges that keep the result a valid, shortest-form scalar value (Unicode table 3-7).
// The index after the sequence, with *cp set when it was valid; after an invalid sequence the index
// after its maximal invalid part, *valid false.
size_t decode_sequence(const unsigned char* p, size_t i, size_t count, char32_t* cp, bool* valid) {
    unsigned char b = p[i];
    size_t need;
    // Limits for the first continuation byte only. The lead bytes below narrow them: E0 and F0 to
    // refuse longer forms than needed, ED to refuse surrogates, F4 to refuse values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) { need = 1; *cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) {
        need = 2; *cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3; *cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        *valid = false;
        // A stray continuation byte, or a lead byte that can start no valid sequence, is consumed
        // alone, so the caller's loop still advances.
        return i + 1;
    }
    size_t j = i + 1;
    *valid = true;
    for (size_t k = 0; k < need; ++k, ++j) {
        if (j >= count) { *valid = false; break; }
        unsigned char c = p[j];
        unsigned char clo = k == 0 ? lo : 0x80, chi = k == 0 ? hi : 0xBF;
        if (c < clo || c > chi) { *valid = false; break; }
        *cp = (*cp << 6) | (c & 0x3F);
    }
    // On failure j is at the offending byte, which is not consumed. For E2 82 41 the result is the
    // index of 41, so the caller emits one replacement and then reads 'A' normally.
    return j;
}

}  // namespace

std::u16string utf8_to_wide(const char* bytes, size_t count) {
    std::u16string out;
    if (!bytes) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    if (count >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
    // Enough for any input: a four-byte sequence makes two units, and each shorter sequence or
    // invalid part makes one unit from at least one byte.
    out.reserve(count - i);
    while (i < count) {
        unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        bool valid = false;
        i = decode_sequence(p, i, count, &cp, &valid);
        if (valid) {
            append_code_point(out, cp);
        } else {
            out.push_back(kReplacement);
        }
    }
    return out;
}

bool is_valid_utf8(const char* bytes, size_t count) {
    if (!bytes) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        bool valid = false;
        i = decode_sequence(p, i, count, &cp, &valid);
        if (!valid) return false;
    }
    return true;
}

std::u16string utf8_cstr_to_wide(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return utf8_to_wide(text, n);
}

std::u16string utf8_string_to_wide(const std::string& text) { return utf8_to_wide(text.data(), text.size()); }

std::u16string utf8_chars_to_wide(const char* bytes, size_t count) { return utf8_to_wide(bytes, count); }

std::string wide_to_utf8(const char16_t* units, size_t count) {
    std::string out;
    if (!units) return out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // A run of ASCII (most of any text) is narrowed in one go rather than appended byte by byte.
        size_t run = i;
        while (run < count && units[run] < 0x80) ++run;
        if (run > i) {
            size_t at = out.size();
            out.resize(at + (run - i));
            char* to = out.data() + at;
            for (; i < run; ++i) *to++ = static_cast<char>(units[i]);
            // The run reached the end of the text, so there is no unit left to read below.
            if (i == count) break;
        }
        char32_t u = units[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired. D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600, and the
        // extra step of i skips the low half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        append_utf8(out, u);
    }
    return out;
}

std::string wide_to_utf8_string(const std::u16string& text) { return wide_to_utf8(text.data(), text.size()); }

size_t wide_length(const char16_t* text) {
    size_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}
