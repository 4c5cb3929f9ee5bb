/*
 * Expands printf-style formats with its own parser, so that char16_t text and the I64 and I32
 * prefixes work beside the usual conversions. Every entry point ends in format_vtext, which copies
 * plain text, reads one directive at a time and takes the matching argument. Numbers go to
 * snprintf through a rebuilt format, while characters and strings are converted and padded here.
 * Wide formats are converted to UTF-8, expanded there and converted back. A directive that cannot
 * be expanded fails the whole call, and the variadic functions then return an empty text.
 */
#include "support/core/text_format.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "support/core/text_codecs.h"

namespace {

enum class Length { none, hh, h, l, ll, L, j, z, t, i64, i32 };

// One parsed directive. A width or precision of -1 means it was not given, which differs from 0:
// "%.0f" must pass its precision on, "%f" must not.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
    char conv = 0;
};

// Number of code points in a UTF-8 text (for padding text conversions to a width).
size_t code_points(const std::string& s) {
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
            // Stops at the lead byte of the first code point too many, so no character is split.
            // Cutting "éa" to one code point keeps the two bytes of "é".
            if (n == max) break;
            ++n;
        }
    }
    return s.substr(0, i);
}

void append_padded(std::string& out, const std::string& text, const Directive& directive) {
    size_t len = code_points(text);
    bool left = directive.flags.find('-') != std::string::npos;
    // The comparison comes before the subtraction because these sizes are unsigned and would wrap.
    // With width 5, "né" has three bytes but two code points and gets three spaces.
    size_t pad = directive.width > 0 && static_cast<size_t>(directive.width) > len ? directive.width - len : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
}

// snprintf in the "C" numeric locale, independent of what the process's locale is.
template <class T>
void append_number(std::string& out, const std::string& sub, T value) {
    // Created once and kept. uselocale changes the calling thread only, so other threads keep
    // their locale, and the old one is put back below.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t old = uselocale(c_locale);
    char small[128];
    int n = snprintf(small, sizeof small, sub.c_str(), value);
    // snprintf returns the length the full text needs, without the NUL. Up to 127 characters fit
    // the small buffer; from 128 on the number is printed again into a buffer of exactly the
    // needed size.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.append(small, n);
    } else if (n >= 0) {
        std::string big(n + 1, '\0');
        snprintf(big.data(), big.size(), sub.c_str(), value);
        out.append(big.data(), n);
    }
    uselocale(old);
}

// Rebuilds the directive for snprintf with any '*' already replaced by its number and with the
// length prefix the caller chose. "%*d" with a width of 6 becomes "%6d".
std::string number_format(const Directive& directive, const char* length) {
    std::string sub = "%" + directive.flags;
    if (directive.width >= 0) sub += std::to_string(directive.width);
    if (directive.precision >= 0) sub += "." + std::to_string(directive.precision);
    sub += length;
    sub += directive.conv;
    return sub;
}

}  // namespace

bool format_vtext(std::string& out, const char* fmt, va_list ap_in, bool wide_format) {
    out.clear();
    if (!fmt) return false;
    va_list ap;
    // Arguments are read from a copy, so the caller's list does not move. Failures below clear ok
    // instead of returning, so that va_end is reached on every path.
    va_copy(ap, ap_in);
    bool ok = true;
    for (const char* p = fmt; *p && ok;) {
        if (*p != '%') {
            const char* q = p;
            while (*q && *q != '%') ++q;
            out.append(p, q - p);
            p = q;
            continue;
        }
        ++p;
        // Recognised only directly after the first '%'. With something in between, as in "%5%",
        // the second '%' is an unknown conversion and the call fails.
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        // Flags are read before the width, so in "%08d" the 0 is a flag and 8 the width.
        Directive directive;
        while (*p && std::string_view("-+ #0'").find(*p) != std::string_view::npos) directive.flags.push_back(*p++);
        if (*p == '*') {
            directive.width = va_arg(ap, int);
            // A negative width argument means left alignment, as in printf: -5 becomes the '-'
            // flag with width 5.
            if (directive.width < 0) { directive.flags.push_back('-'); directive.width = -directive.width; }
            ++p;
        } else if (*p >= '0' && *p <= '9') {
            directive.width = 0;
            while (*p >= '0' && *p <= '9') directive.width = directive.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            // A dot without digits means precision 0, so "%.f" behaves like "%.0f".
            directive.precision = 0;
            if (*p == '*') {
                directive.precision = va_arg(ap, int);
                // A negative precision argument counts as none given.
                if (directive.precision < 0) directive.precision = -1;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') directive.precision = directive.precision * 10 + (*p++ - '0');
            }
        }
        switch (*p) {
            case 'h': ++p; if (*p == 'h') { ++p; directive.length = Length::hh; } else directive.length = Length::h; break;
            case 'l': ++p; if (*p == 'l') { ++p; directive.length = Length::ll; } else directive.length = Length::l; break;
            case 'L': case 'q': ++p; directive.length = Length::L; break;
            case 'j': ++p; directive.length = Length::j; break;
            case 'z': ++p; directive.length = Length::z; break;
            case 't': ++p; directive.length = Length::t; break;
            case 'I':
                ++p;
                // The prefix is not passed on to snprintf: "%I64d" is rebuilt as "%lld" and reads
                // a long long.
                if (p[0] == '6' && p[1] == '4') { p += 2; directive.length = Length::i64; }
                else if (p[0] == '3' && p[1] == '2') { p += 2; directive.length = Length::i32; }
                else directive.length = Length::i32;
                break;
            default: break;
        }
        directive.conv = *p;
        // The format ended inside a directive. This must be caught before p moves on, or the loop
        // would read past the terminator.
        if (!*p) { ok = false; break; }
        ++p;
        // Each branch must take exactly the type the caller passed, since a wrong size here would
        // also misread the arguments after it.
        switch (directive.conv) {
            case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
                bool is_signed = directive.conv == 'd' || directive.conv == 'i';
                switch (directive.length) {
                    case Length::ll: case Length::i64: case Length::j: case Length::L:
                        if (is_signed) append_number(out, number_format(directive, "ll"), va_arg(ap, long long));
                        else append_number(out, number_format(directive, "ll"), va_arg(ap, unsigned long long));
                        break;
                    // size_t and ptrdiff_t are read as long, so these prefixes are rebuilt as "l".
                    case Length::l: case Length::z: case Length::t:
                        if (is_signed) append_number(out, number_format(directive, "l"), va_arg(ap, long));
                        else append_number(out, number_format(directive, "l"), va_arg(ap, unsigned long));
                        break;
                    // Types narrower than int arrive promoted to int. The "hh" handed to snprintf
                    // does the narrowing, so "%hhd" with 300 prints 44.
                    case Length::hh:
                        if (is_signed) append_number(out, number_format(directive, "hh"), va_arg(ap, int));
                        else append_number(out, number_format(directive, "hh"), va_arg(ap, unsigned));
                        break;
                    case Length::h:
                        if (is_signed) append_number(out, number_format(directive, "h"), va_arg(ap, int));
                        else append_number(out, number_format(directive, "h"), va_arg(ap, unsigned));
                        break;
                    default:
                        if (is_signed) append_number(out, number_format(directive, ""), va_arg(ap, int));
                        else append_number(out, number_format(directive, ""), va_arg(ap, unsigned));
                        break;
                }
                break;
            }
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                // A float argument arrives as a double, so only the L prefix needs a different
                // type.
                if (directive.length == Length::L)
                    append_number(out, number_format(directive, "L"), va_arg(ap, long double));
                else
                    append_number(out, number_format(directive, ""), va_arg(ap, double));
                break;
            case 'p':
                append_number(out, number_format(directive, ""), va_arg(ap, void*));
                break;
            case 'c': case 'C': {
                // Plain %c follows the kind of format: a UTF-16 unit in a wide format, a char in a
                // narrow one. The h prefix selects char in a wide format, while l or %C selects a
                // unit in either.
                bool wide = directive.conv == 'C' || directive.length == Length::l || (wide_format && directive.length != Length::h);
                int ch = va_arg(ap, int);
                std::string text;
                if (wide) {
                    // Only one unit is taken, so half of a surrogate pair comes out as U+FFFD.
                    char16_t u = static_cast<char16_t>(ch);
                    text = wide_to_utf8(&u, 1);
                } else {
                    text.push_back(static_cast<char>(ch));
                }
                append_padded(out, text, directive);
                break;
            }
            case 's': case 'S': {
                // Decides which pointer type is read next. In a wide format %s expects char16_t
                // text and %hs expects char text; in a narrow format %s expects char text and %ls
                // or %S expects char16_t text.
                bool wide = directive.conv == 'S' || directive.length == Length::l || (wide_format && directive.length != Length::h);
                if (directive.conv == 'S' && directive.length == Length::h) wide = false;
                std::string text;
                if (wide) {
                    const char16_t* w = va_arg(ap, const char16_t*);
                    if (!w) {
                        text = "(null)";
                    } else {
                        // Precision counts UTF-16 units here, but code points in the narrow branch
                        // below.
                        size_t n = 0;
                        while (w[n] && (directive.precision < 0 || n < static_cast<size_t>(directive.precision))) ++n;
                        text = wide_to_utf8(w, n);
                    }
                } else {
                    const char* s = va_arg(ap, const char*);
                    text = s ? std::string(s) : std::string("(null)");
                    if (directive.precision >= 0) text = cut_code_points(text, directive.precision);
                }
                append_padded(out, text, directive);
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

bool format_vwtext(std::u16string& out, const char16_t* fmt, va_list ap) {
    out.clear();
    if (!fmt) return false;
    std::string narrow;
    // The flag makes plain %s and %c take UTF-16 arguments. On failure out stays empty, because
    // the partial result is only in the local text.
    if (!format_vtext(narrow, wide_to_utf8(fmt, wide_length(fmt)).c_str(), ap, true)) return false;
    out = utf8_string_to_wide(narrow);
    return true;
}

std::string format_text(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out;
    // format_vtext leaves what it had expanded before the failure, so it is cleared to return all
    // or nothing.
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
