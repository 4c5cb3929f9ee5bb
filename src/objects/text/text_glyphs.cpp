// Glyph lookup for the text layout: the current style's glyphs through the font manager, and the
// vowels with macron a font lacks drawn as base letter plus a macron glyph.
//
// Invariants: the cached font style is the font manager's view of the style table entry whose index
// it records, so it is valid for as long as the table (for ever); the answers remembered beside it
// are what the font manager answered for that style, and stay valid because cached glyphs never
// move nor go. A character no face has is remembered as such too: the faces a style can reach are
// loaded once and never change, so asking again (and fontconfig with it) would answer the same.
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "host/fonts/font_glyphs.h"
#include "objects/text/text_layout_parts.h"

namespace {

// The font styles of the table entries asked for so far, by index; a deque, so that an entry handed
// out stays where it is as later ones are added.
std::deque<StyleGlyphs>& font_styles() {
    static auto* made = new std::deque<StyleGlyphs>();
    return *made;
}

TextGlyphStats g_glyph_stats;

}  // namespace

StyleGlyphs* text_style_glyphs(int32_t index) {
    std::deque<StyleGlyphs>& cache = font_styles();
    if (static_cast<size_t>(index) >= cache.size()) cache.resize(static_cast<size_t>(index) + 1);
    StyleGlyphs& entry = cache[static_cast<size_t>(index)];
    if (entry.index != index) {
        entry.style = style_table_entry(index).font_style();
        entry.index = index;
    }
    return &entry;
}


const Glyph* text_glyph_asking(StyleGlyphs* entry, int32_t code, float* scale) {
    if (!(entry->style.font_size > 0)) return nullptr;
    GlyphAnswer* answer = nullptr;
    if (code >= 0 && code < StyleGlyphs::kTableCodes) {
        if (entry->low.empty()) entry->low.resize(StyleGlyphs::kTableCodes);
        answer = &entry->low[static_cast<size_t>(code)];
    } else {
        answer = &entry->high[code];
    }
    if (answer->asked) {
        ++entry->remembered;
        *scale = answer->scale;
        return answer->glyph;
    }
    ++g_glyph_stats.asked;
    float found_scale = 1;
    answer->glyph = font_get_glyph(&entry->style, code, &found_scale);
    answer->scale = found_scale;
    answer->asked = true;
    *scale = found_scale;
    return answer->glyph;
}

namespace {

struct MacronVowel {
    char16_t vowel, base, alternative_base;
};
constexpr MacronVowel kMacronVowels[] = {
        {0x0100, u'A', 0}, {0x0101, u'a', 0}, {0x0112, u'E', 0}, {0x0113, u'e', 0},      {0x012A, u'I', 0},
        {0x012B, u'i', 0x0131}, {0x014C, u'O', 0}, {0x014D, u'o', 0}, {0x016A, u'U', 0}, {0x016B, u'u', 0},
};

}  // namespace

TextGlyphStats text_glyph_stats() {
    TextGlyphStats stats = g_glyph_stats;
    for (const StyleGlyphs& entry : font_styles()) stats.remembered += entry.remembered;
    return stats;
}

const FontStyle& current_font_style() { return text_style_glyphs(current_style_index())->style; }

const Glyph* text_glyph(int32_t code, float* scale) {
    return text_glyph_in(text_style_glyphs(current_style_index()), code, scale);
}

const Glyph* text_glyph_of_entry(int32_t style_index, int32_t code, float* scale) {
    return text_glyph_in(text_style_glyphs(style_index), code, scale);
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
