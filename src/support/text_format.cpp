/*
 * Expands printf-style formats into UTF-8 or UTF-16 strings. One parser, format_vtext, splits each
 * % sequence into a Spec and fetches the argument with the type that its length and conversion ask
 * for. Numbers go through snprintf with a rebuilt one-argument format, while characters and
 * strings are converted to UTF-8 and padded here. The wide entry points turn the format into
 * UTF-8, run the same parser with wide_format set and convert the result back. When expansion
 * fails, format_vtext can leave partial text behind, which the variadic wrappers clear.
 */
#include "support/text_format.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "support/text_codecs.h"

namespace {

enum class Length { none, hh, h, l, ll, L, j, z, t, i64, i32 };

// One parsed % sequence. A width or precision of -1 means that none was given, which differs from
// a precision of 0: "%.0s" yields no text, "%s" yields all of it.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
    char conv = 0;
};

// Number of code points in a UTF-8 text (for padding text conversions to a width).
size_t code_points(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a character and are skipped, so "é" (two bytes) counts
    // once.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts a UTF-8 text to at most max code points.
std::string cut_code_points(const std::string& s, size_t max) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The stop comes at the lead byte of the next character, so the continuation bytes of
            // the last kept one stay in. "aéb" cut to 2 ends before "b" and gives three bytes.
            if (n == max) break;
            ++n;
        }
    }
    return s.substr(0, i);
}

// Pads with spaces by code points, where snprintf would count bytes: "été" in width 6 gets three
// spaces although it occupies five bytes. Text longer than the width is kept whole, and of the
// flags just '-' matters here.
void append_padded(std::string& out, const std::string& text, const Spec& spec) {
    size_t len = code_points(text);
    bool left = spec.flags.find('-') != std::string::npos;
    size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > len ? spec.width - len : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
}

// snprintf in the "C" numeric locale, independent of what the process's locale is.
template <class T>
void append_number(std::string& out, const std::string& sub, T value) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    // uselocale switches the calling thread alone, so other threads keep their locale. The old one
    // has to be put back before returning, and no path between the two calls returns early.
    locale_t old = uselocale(c_locale);
    char small[128];
    int n = snprintf(small, sizeof small, sub.c_str(), value);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.append(small, n);
    } else if (n >= 0) {
        // snprintf returned the full length without the terminator, so a result of 128 or more
        // characters is printed again into a buffer of n + 1. The terminator is not appended.
        std::string big(n + 1, '\0');
        snprintf(big.data(), big.size(), sub.c_str(), value);
        out.append(big.data(), n);
    }
    uselocale(old);
}

// Rebuilds a format for a single argument. Width and precision given as '*' are already resolved
// and appear as digits, and the caller picks a length matching the type it fetched: "%-*I64d" with
// width 8 becomes "%-8lld".
std::string number_format(const Spec& spec, const char* length) {
    std::string sub = "%" + spec.flags;
    if (spec.width >= 0) sub += std::to_string(spec.width);
    if (spec.precision >= 0) sub += "." + std::to_string(spec.precision);
    sub += length;
    sub += spec.conv;
    return sub;
}

}  // namespace

bool format_vtext(std::string& out, const char* fmt, va_list ap_in, bool wide_format) {
    out.clear();
    if (!fmt) return false;
    va_list ap;
    // Arguments are read from a copy, so the caller's list is not advanced. Failures leave the
    // loop instead of returning, so that va_end below is still reached.
    va_copy(ap, ap_in);
    bool ok = true;
    for (const char* p = fmt; *p && ok;) {
        if (*p != '%') {
            // Searching bytewise for '%' cannot split a character, because the bytes of a
            // multi-byte UTF-8 sequence are all 0x80 or above.
            const char* q = p;
            while (*q && *q != '%') ++q;
            out.append(p, q - p);
            p = q;
            continue;
        }
        ++p;
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        Spec spec;
        while (*p && std::string_view("-+ #0'").find(*p) != std::string_view::npos) spec.flags.push_back(*p++);
        // Arguments are consumed in the order width, precision, value, so these steps must not be
        // swapped. A negative '*' width means left alignment: -6 becomes the flag '-' with width
        // 6.
        if (*p == '*') {
            spec.width = va_arg(ap, int);
            if (spec.width < 0) { spec.flags.push_back('-'); spec.width = -spec.width; }
            ++p;
        } else if (*p >= '0' && *p <= '9') {
            spec.width = 0;
            while (*p >= '0' && *p <= '9') spec.width = spec.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            // A lone '.' means precision 0. A negative '*' precision counts as not given.
            spec.precision = 0;
            if (*p == '*') {
                spec.precision = va_arg(ap, int);
                if (spec.precision < 0) spec.precision = -1;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') spec.precision = spec.precision * 10 + (*p++ - '0');
            }
        }
        switch (*p) {
            case 'h': ++p; if (*p == 'h') { ++p; spec.length = Length::hh; } else spec.length = Length::h; break;
            case 'l': ++p; if (*p == 'l') { ++p; spec.length = Length::ll; } else spec.length = Length::l; break;
            case 'L': case 'q': ++p; spec.length = Length::L; break;
            case 'j': ++p; spec.length = Length::j; break;
            case 'z': ++p; spec.length = Length::z; break;
            case 't': ++p; spec.length = Length::t; break;
            // The Windows prefixes: I64 fetches a 64-bit argument like ll, and I32 falls through
            // to the plain int case below.
            case 'I':
                ++p;
                if (p[0] == '6' && p[1] == '4') { p += 2; spec.length = Length::i64; }
                else if (p[0] == '3' && p[1] == '2') { p += 2; spec.length = Length::i32; }
                else spec.length = Length::i32;
                break;
            default: break;
        }
        spec.conv = *p;
        // The format ended inside a % sequence. This break leaves the for loop, and the text
        // expanded so far stays in out.
        if (!*p) { ok = false; break; }
        ++p;
        switch (spec.conv) {
            case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
                bool is_signed = spec.conv == 'd' || spec.conv == 'i';
                switch (spec.length) {
                    case Length::ll: case Length::i64: case Length::j: case Length::L:
                        if (is_signed) append_number(out, number_format(spec, "ll"), va_arg(ap, long long));
                        else append_number(out, number_format(spec, "ll"), va_arg(ap, unsigned long long));
                        break;
                    // Reading z and t as long relies on size_t and ptrdiff_t being as wide as
                    // long.
                    case Length::l: case Length::z: case Length::t:
                        if (is_signed) append_number(out, number_format(spec, "l"), va_arg(ap, long));
                        else append_number(out, number_format(spec, "l"), va_arg(ap, unsigned long));
                        break;
                    // Arguments narrower than int are promoted when passed through "...", so an
                    // int is fetched. The hh in the rebuilt format makes snprintf narrow it again:
                    // 300 with %hhd prints 44.
                    case Length::hh:
                        if (is_signed) append_number(out, number_format(spec, "hh"), va_arg(ap, int));
                        else append_number(out, number_format(spec, "hh"), va_arg(ap, unsigned));
                        break;
                    case Length::h:
                        if (is_signed) append_number(out, number_format(spec, "h"), va_arg(ap, int));
                        else append_number(out, number_format(spec, "h"), va_arg(ap, unsigned));
                        break;
                    default:
                        if (is_signed) append_number(out, number_format(spec, ""), va_arg(ap, int));
                        else append_number(out, number_format(spec, ""), va_arg(ap, unsigned));
                        break;
                }
                break;
            }
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                if (spec.length == Length::L)
                    append_number(out, number_format(spec, "L"), va_arg(ap, long double));
                else
                    append_number(out, number_format(spec, ""), va_arg(ap, double));
                break;
            case 'p':
                append_number(out, number_format(spec, ""), va_arg(ap, void*));
                break;
            case 'c': case 'C': {
                // In a wide format a plain %c takes a UTF-16 unit and %hc a byte. In a narrow
                // format %c takes a byte and %lc or %C a UTF-16 unit.
                bool wide = spec.conv == 'C' || spec.length == Length::l || (wide_format && spec.length != Length::h);
                int ch = va_arg(ap, int);
                std::string text;
                if (wide) {
                    char16_t u = static_cast<char16_t>(ch);
                    text = wide_to_utf8(&u, 1);
                } else {
                    text.push_back(static_cast<char>(ch));
                }
                append_padded(out, text, spec);
                break;
            }
            case 's': case 'S': {
                bool wide = spec.conv == 'S' || spec.length == Length::l || (wide_format && spec.length != Length::h);
                if (spec.conv == 'S' && spec.length == Length::h) wide = false;
                std::string text;
                if (wide) {
                    const char16_t* w = va_arg(ap, const char16_t*);
                    if (!w) {
                        text = "(null)";
                    } else {
                        // Precision counts UTF-16 units here but code points on the narrow path
                        // below. A character outside the basic plane therefore uses up two here
                        // and one there.
                        size_t n = 0;
                        while (w[n] && (spec.precision < 0 || n < static_cast<size_t>(spec.precision))) ++n;
                        text = wide_to_utf8(w, n);
                    }
                } else {
                    const char* s = va_arg(ap, const char*);
                    text = s ? std::string(s) : std::string("(null)");
                    if (spec.precision >= 0) text = cut_code_points(text, spec.precision);
                }
                append_padded(out, text, spec);
                break;
            }
            default:
                ok = false;  // %n and unknown conversions cannot be expanded
                break;
        }
    }
    va_end(ap);
    return ok;
}

// Runs the narrow parser over a UTF-8 copy of the format. That temporary lives until the call's
// full expression ends, so its c_str() stays valid throughout the expansion. On failure out stays
// empty, as the partial text remains in narrow.
bool format_vwtext(std::u16string& out, const char16_t* fmt, va_list ap) {
    out.clear();
    if (!fmt) return false;
    std::string narrow;
    if (!format_vtext(narrow, wide_to_utf8(fmt, wide_length(fmt)).c_str(), ap, true)) return false;
    out = utf8_string_to_wide(narrow);
    return true;
}

// A format that cannot be expanded yields an empty string, which callers cannot tell from a format
// that expands to nothing.
std::string format_text(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out;
    if (!format_vtext(out, fmt, ap, false)) out.clear();
    va_end(ap);
    return out;
}

std::u16string format_wtext(const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::u16string out;
    if (!format_vwtext(out, fmt, ap)) out.clear();
    va_end(ap);
    return out;
}
