// Glyph lookup for the text layout: the current style's glyphs through the font manager, and the
// vowels with macron a font lacks drawn as base letter plus a macron glyph.
//
// Invariants: the cached font style is the font manager's view of the style table entry whose index
// it records, so it is valid for as long as the table (for ever); the glyphs remembered beside it
// are what the font manager answered for that style, and stay valid because cached glyphs never
// move nor go. Only found glyphs are remembered: a character the fonts lack is asked again.
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/fonts/font_glyphs.h"
#include "objects/text/text_layout_parts.h"

namespace {

struct CachedFontStyle {
    int32_t index = -1;
    FontStyle style;
    std::unordered_map<int32_t, std::pair<const Glyph*, float>> glyphs;  // code: glyph, scale
};

// The font styles of the table entries asked for so far, by index.
std::vector<CachedFontStyle>& font_styles() {
    static auto* made = new std::vector<CachedFontStyle>();
    return *made;
}

CachedFontStyle& cached_entry(int32_t index) {
    std::vector<CachedFontStyle>& cache = font_styles();
    if (static_cast<size_t>(index) >= cache.size()) cache.resize(static_cast<size_t>(index) + 1);
    CachedFontStyle& entry = cache[static_cast<size_t>(index)];
    if (entry.index != index) {
        entry.style = style_table_entry(index).font_style();
        entry.index = index;
    }
    return entry;
}

const FontStyle& font_style_of_entry(int32_t index) { return cached_entry(index).style; }

TextGlyphStats g_glyph_stats;

// The glyph of the code in the style of the table entry, remembered once found.
const Glyph* glyph_of_entry(int32_t index, int32_t code, float* scale) {
    CachedFontStyle& entry = cached_entry(index);
    if (!(entry.style.font_size > 0)) return nullptr;
    auto found = entry.glyphs.find(code);
    if (found != entry.glyphs.end()) {
        ++g_glyph_stats.remembered;
        *scale = found->second.second;
        return found->second.first;
    }
    ++g_glyph_stats.asked;
    const Glyph* glyph = font_get_glyph(&entry.style, code, scale);
    if (glyph) entry.glyphs.emplace(code, std::make_pair(glyph, *scale));
    return glyph;
}

struct MacronVowel {
    char16_t vowel, base, alternative_base;
};
constexpr MacronVowel kMacronVowels[] = {
        {0x0100, u'A', 0}, {0x0101, u'a', 0}, {0x0112, u'E', 0}, {0x0113, u'e', 0},      {0x012A, u'I', 0},
        {0x012B, u'i', 0x0131}, {0x014C, u'O', 0}, {0x014D, u'o', 0}, {0x016A, u'U', 0}, {0x016B, u'u', 0},
};

}  // namespace

TextGlyphStats text_glyph_stats() { return g_glyph_stats; }

const FontStyle& current_font_style() { return font_style_of_entry(current_style_index()); }

const Glyph* text_glyph(int32_t code, float* scale) { return glyph_of_entry(current_style_index(), code, scale); }

const Glyph* text_glyph_of_entry(int32_t style_index, int32_t code, float* scale) {
    return glyph_of_entry(style_index, code, scale);
}

MacronParts text_macron_parts(int32_t code) {
    MacronParts parts;
    for (const MacronVowel& v : kMacronVowels) {
        if (v.vowel != code) continue;
        if (v.alternative_base) {
            parts.base = text_glyph(v.alternative_base, &parts.base_scale);
            parts.base_code = v.alternative_base;
        }
        if (!parts.base) {
            parts.base = text_glyph(v.base, &parts.base_scale);
            parts.base_code = v.base;
        }
        if (!parts.base) return MacronParts();
        for (int32_t mark : {0x00AF, int32_t{'-'}, int32_t{'_'}}) {
            parts.macron = text_glyph(mark, &parts.macron_scale);
            if (parts.macron) break;
        }
        return parts;
    }
    return parts;
}

void text_macron_offset(const MacronParts& parts, bool italic, float* x, float* y) {
    const Glyph& m = *parts.macron;
    const Glyph& b = *parts.base;
    const float s = parts.macron_scale;
    const float slant = italic ? static_cast<float>(std::sin(15.0 * std::numbers::pi / 180.0)) : 0.0f;
    const float h = 1.2f * static_cast<float>(m.height) + static_cast<float>(b.top_offset);
    *x = s * ((b.advance - static_cast<float>(m.width)) * 0.5f + slant * h - static_cast<float>(m.left_bearing));
    *y = -s * (h - static_cast<float>(m.top_offset));
}

bool is_macron_record(const std::vector<PlacedGlyph>& glyphs, size_t i) {
    return i + 1 < glyphs.size() && glyphs[i].advance == 0 && glyphs[i + 1].source_offset == glyphs[i].source_offset &&
           glyphs[i].y != 0;
}
