// The colour natives: text and variant conversions, the colour text parser, grey and sepia.
#include "support/geometry/color.h"

#include <atomic>
#include <cstring>

#include "support/geometry/color_keywords.h"
#include "support/core/library_globals.h"
#include "support/core/text_format.h"
#include "support/core/type_queries.h"

namespace {

// Null stands for "no registry", and named_constant then reads the built-in keyword table. The
// pointer is stored with release order and loaded with acquire order, so a thread that sees the
// new hook also sees everything the installing thread wrote before it.
std::atomic<ColorConstantLookup> g_constant_lookup{nullptr};

// Tone arithmetic runs in extended precision, as the channel formulas are defined.
using Extended = long double;

uint32_t red_of(uint32_t c) { return (c >> 24) & 0xff; }
uint32_t green_of(uint32_t c) { return (c >> 16) & 0xff; }
uint32_t blue_of(uint32_t c) { return (c >> 8) & 0xff; }
uint32_t alpha_of(uint32_t c) { return c & 0xff; }

// Inverse of the four accessors above: 0x12, 0x34, 0x56, 0x78 packs to 0x12345678. The masks keep
// an oversized channel from spilling into its neighbour.
uint32_t make_color(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xff) << 24 | (g & 0xff) << 16 | (b & 0xff) << 8 | (a & 0xff);
}

// Up to eight hexadecimal digits after "0x"; 0 when the first is not one.
uint32_t hex_color(const std::string& text) {
    // The prefix is taken as already checked by color_from_string; "0x" alone is too short and
    // gives 0.
    if (text.size() < 3 || !is_hex_digit(static_cast<unsigned char>(text[2]))) return 0;
    uint32_t value = 0;
    // Index 10 is the limit because two prefix characters and eight digits fill 32 bits, so no
    // digit is shifted out. Reading stops quietly at the first other character, and short texts
    // are not padded: "0xFF" gives 0x000000FF, which is black with full alpha, not white.
    for (size_t i = 2; i < text.size() && i < 10 && is_hex_digit(static_cast<unsigned char>(text[i])); ++i)
        value = value << 4 | hex_digit_value(static_cast<unsigned char>(text[i]));
    return value;
}

// Only the text is folded to lower case, so prefix must be passed in lower case. The folding
// covers A to Z and does not depend on the locale.
bool has_prefix_ignoring_case(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool named_constant(std::string_view name, uint32_t* value) {
    Layer* layer = current_layer();
    ColorConstantLookup lookup = g_constant_lookup.load(std::memory_order_acquire);
    // The hook's answer is final: when it returns false, the keyword table is not tried as a
    // second source.
    if (lookup && layer) return lookup(layer, name, value);
    return color_keyword_value(name, value);
}

// The channel value of a sepia component: 255 above 1, 0 below 0, else the fraction of 255 truncated.
uint32_t sepia_channel(Extended level) {
    if (level > 1) return 255;
    if (level < 0) return 0;
    return static_cast<uint32_t>(level * 255);
}

}  // namespace

bool is_hex_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Zero is returned both for '0' and for a character that is no digit, so callers that must tell
// them apart test is_hex_digit first.
uint32_t hex_digit_value(char32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

void set_color_constant_lookup(ColorConstantLookup lookup) {
    g_constant_lookup.store(lookup, std::memory_order_release);
}

uint32_t color_from_string(const string* s) {
    if (string_is_empty(s)) return 0;
    std::string text = string_to_utf8(s);
    // This comparison is exact, unlike the one for the name prefixes: a text starting with "0X" is
    // not read as hexadecimal here.
    if (text.compare(0, 2, "0x") == 0) return hex_color(text);

    // The length of the matched prefix, where the name begins; 0 doubles as "no prefix".
    size_t name_start = has_prefix_ignoring_case(text, "color.")    ? 6
                        : has_prefix_ignoring_case(text, "colour.") ? 7
                                                                    : 0;
    uint32_t value = 0;
    if (name_start != 0 && named_constant(std::string_view(text).substr(name_start), &value)) return value;
    // Also reached when a prefixed name is unknown; the whole text, prefix included, is then read
    // as a number. A negative number wraps to 32 bits, so -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(string_to_int(s));
}

uint32_t color_to_grey(uint32_t color) {
    // Pure red 0xFF0000FF gives 255 × 0.239 = 60.9, truncated to 60, so the result is 0x3C3C3CFF.
    Extended level = Extended(red_of(color)) * 0.239f + Extended(green_of(color)) * 0.686f +
                     Extended(blue_of(color)) * 0.075f;
    uint32_t grey = static_cast<uint32_t>(static_cast<int64_t>(level)) & 0xff;
    return make_color(grey, grey, grey, alpha_of(color));
}

uint32_t color_to_sepia(uint32_t color) {
    // Each fraction, and the brightness y below, is rounded to single precision while the
    // arithmetic between runs in extended precision. Dropping a cast can shift a truncated channel
    // by one.
    float r = static_cast<float>(Extended(red_of(color)) / 255);
    float g = static_cast<float>(Extended(green_of(color)) / 255);
    float b = static_cast<float>(Extended(blue_of(color)) / 255);
    float y = static_cast<float>(Extended(0.299f) * r + Extended(0.587f) * g + Extended(0.114f) * b);
    // The offsets warm the tone by raising red and lowering green and blue, and sepia_channel
    // clamps what leaves 0 to 1. White (y = 1) becomes 255, 241, 198; black (y = 0) becomes 48, 0,
    // 0.
    return make_color(sepia_channel(Extended(y) + 0.191f), sepia_channel(Extended(y) - 0.054f),
                      sepia_channel(Extended(y) - 0.221f), alpha_of(color));
}

extern "C" {

string* to__PZ6string__Z5color(uint32_t color) { return string_from_std_string(format_text("%u", color)); }

string* to__PZ6string__PZ5color(const uint32_t* color) { return to__PZ6string__Z5color(color ? *color : 0); }

string* typeof__PZ6string__Z5color(uint32_t) { return string_from_utf8("color"); }

string* typeof__PZ6string__PZ5color(const uint32_t*) { return string_from_utf8("color"); }

uint32_t to__Z5color__PZ6string(const string* s) { return color_from_string(s); }

VAR* to__PZ3var__Z5color(uint32_t color) {
    VAR* v = var_alloc(TYPE_COLOR);
    // Clears the whole 64-bit payload first, so no stale bits remain beside the 32-bit colour.
    v->payload.u64 = 0;
    v->payload.u32 = color;
    return v;
}

uint32_t to__Z5color__PZ3var(const VAR* v) {
    // Starts zeroed, so a conversion that stores nothing yields 0.
    VAR converted{};
    var_convert(&converted, v, TYPE_COLOR);
    return converted.payload.u32;
}

uint32_t to__Z5color__j(uint32_t value) { return value; }
// An alias gives the same function a second symbol. The target must be defined in this source
// file, and its name matches the string only because extern "C" turns off C++ name mangling.
uint32_t to__j__Z5color(uint32_t color) __attribute__((alias("to__Z5color__j")));

uint32_t to__j__PZ5color(const uint32_t* color) { return color ? *color : 0; }

void aS__v__PZ5colorZ5color(uint32_t* target, uint32_t color) {
    if (target) *target = color;
}

uint32_t to_monochrome__Z5color__Z5color(uint32_t color) { return color_to_grey(color); }
uint32_t to_grey_scale__Z5color__Z5color(uint32_t color) __attribute__((alias("to_monochrome__Z5color__Z5color")));
uint32_t to_gray_scale__Z5color__Z5color(uint32_t color) __attribute__((alias("to_monochrome__Z5color__Z5color")));

uint32_t to_sepia__Z5color__Z5color(uint32_t color) { return color_to_sepia(color); }

}  // extern "C"
