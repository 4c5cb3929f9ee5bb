// Lines of mixed direction: each laid-out line put in visual order by FriBidi (the paragraph's
// direction from its first strong character), its spans split into runs of one style and one
// direction, the characters of right-to-left runs mirrored where they have a mirror form; and the
// joining forms of Arabic letters, which FriBidi's shaper picks from the neighbouring letters.
//
// Invariants:
// - A line holding no right-to-left character and no embedding control is left exactly as laid out,
//   so left-to-right text pays for one scan of its codes.
// - Reordering moves records, never drops or adds one: every character keeps its record, its
//   offset and its advance, so the line's width and its character count are unchanged.
// - A synthesised macron stays immediately before its base letter.
#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"

namespace {

// Code points whose bidirectional class is strong right to left, and the controls that open a
// right-to-left embedding, override or isolate: only these make a line need ordering.
bool may_need_order(int32_t code) {
    if (code < 0x0590) return false;
    return code < 0x0900 || (code >= 0xFB1D && code < 0xFE00) || (code >= 0xFE70 && code < 0xFF00) ||
           code == 0x200F || code == 0x202B || code == 0x202E || code == 0x2067 ||
           (code >= 0x10800 && code < 0x11000) || (code >= 0x1E800 && code < 0x1F000);
}

// A character position of the line: one record, or a synthesised macron and its base letter.
struct Unit {
    size_t span = 0;
    size_t record = 0;
    size_t count = 1;
};

// The markup range of the records of a span; an added record (an ellipsis dot) counts at the
// line's end.
void span_range(const TextLine& line, TextSpan* span) {
    int32_t first = -1, end = -1;
    for (const PlacedGlyph& g : span->glyphs) {
        if (g.added) continue;
        first = first < 0 ? g.source_offset : std::min(first, g.source_offset);
        end = std::max(end, g.source_offset + static_cast<int32_t>(g.size_right));
    }
    if (first < 0) first = end = line.first + line.count;
    span->first = first;
    span->count = end - first;
}

}  // namespace

int32_t text_arabic_form(const std::u16string& src, int32_t pos, ArabicWord* word) {
    const char16_t unit = src[static_cast<size_t>(pos)];
    if (unit < 0x0600) return unit;
    if (pos >= word->first && pos < word->first + static_cast<int32_t>(word->forms.size()))
        return static_cast<int32_t>(word->forms[static_cast<size_t>(pos - word->first)]);
    auto joins = [](char16_t c) { return c >= 0x0600 && fribidi_get_joining_type(c) != FRIBIDI_JOINING_TYPE_U; };
    if (!joins(unit)) return unit;
    // The word: the run of joining characters around pos (Arabic letters are never escaped, so the
    // markup's own units are the characters).
    int32_t first = pos, end = pos + 1;
    while (first > 0 && joins(src[static_cast<size_t>(first - 1)])) --first;
    while (end < static_cast<int32_t>(src.size()) && joins(src[static_cast<size_t>(end)])) ++end;
    const auto n = static_cast<FriBidiStrIndex>(end - first);
    std::vector<FriBidiChar> chars(src.begin() + first, src.begin() + end);
    std::vector<FriBidiCharType> types(static_cast<size_t>(n));
    std::vector<FriBidiLevel> levels(static_cast<size_t>(n), 1);
    std::vector<FriBidiArabicProp> props(static_cast<size_t>(n));
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_joining_types(chars.data(), n, props.data());
    fribidi_join_arabic(types.data(), n, levels.data(), props.data());
    fribidi_shape_arabic(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), n, props.data(),
                         chars.data());
    word->first = first;
    word->forms = std::move(chars);
    return static_cast<int32_t>(word->forms[static_cast<size_t>(pos - first)]);
}

void text_order_line(TextLine& line) {
    bool needed = false;
    for (const TextSpan& span : line.spans)
        for (const PlacedGlyph& g : span.glyphs) needed = needed || may_need_order(g.code);
    if (!needed) return;

    std::vector<Unit> units;
    for (size_t s = 0; s < line.spans.size(); ++s) {
        const std::vector<PlacedGlyph>& glyphs = line.spans[s].glyphs;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const size_t count = is_macron_record(glyphs, i) ? 2 : 1;
            units.push_back({s, i, count});
            i += count - 1;
        }
    }
    const auto n = static_cast<FriBidiStrIndex>(units.size());
    std::vector<FriBidiChar> chars(units.size());
    for (size_t u = 0; u < units.size(); ++u) {
        const Unit& unit = units[u];
        chars[u] = static_cast<FriBidiChar>(line.spans[unit.span].glyphs[unit.record + unit.count - 1].code);
    }
    std::vector<FriBidiCharType> types(units.size());
    std::vector<FriBidiBracketType> brackets(units.size());
    std::vector<FriBidiLevel> levels(units.size());
    std::vector<FriBidiStrIndex> map(units.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character; left to right without one
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0) return;
    for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<size_t>(i)] = i;
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(), nullptr,
                             map.data()) == 0)
        return;

    // The records in visual order, each with its level; a right-to-left character with a mirror form
    // (a bracket) is drawn in that form.
    std::vector<PlacedGlyph> visual;
    std::vector<int32_t> styles;
    visual.reserve(units.size() + 1);
    for (FriBidiStrIndex v = 0; v < n; ++v) {
        const size_t u = static_cast<size_t>(map[static_cast<size_t>(v)]);
        const Unit& unit = units[u];
        const int32_t style = line.spans[unit.span].style;
        for (size_t k = 0; k < unit.count; ++k) {
            PlacedGlyph g = line.spans[unit.span].glyphs[unit.record + k];
            g.level = static_cast<uint8_t>(levels[u]);
            FriBidiChar mirrored = 0;
            if ((g.level & 1) && fribidi_get_mirror_char(static_cast<FriBidiChar>(g.code), &mirrored)) {
                float scale = 1;
                if (const Glyph* glyph = text_glyph_of_entry(style, static_cast<int32_t>(mirrored), &scale)) {
                    g.code = static_cast<int32_t>(mirrored);
                    if (g.glyph) g.glyph = glyph;
                }
            }
            visual.push_back(g);
            styles.push_back(style);
        }
    }

    // Spans again: a new one wherever the style or the direction changes. Pen positions from the
    // left; a right-to-left paragraph's trailing blanks stand left of its content, which still
    // starts at 0 so the line keeps its width.
    float pen = 0, lead = 0;
    const bool rtl = direction == FRIBIDI_PAR_RTL;
    if (rtl) {
        for (size_t v = 0; v < visual.size(); ++v) {
            const int32_t c = visual[v].code;
            if (c != u' ' && c != u'\n' && c != u'\t') break;
            lead += visual[v].advance;
        }
    }
    pen = -lead;
    std::vector<TextSpan> spans;
    const float height = line.spans.front().height;
    for (size_t v = 0; v < visual.size(); ++v) {
        PlacedGlyph& g = visual[v];
        const bool fresh = spans.empty() || spans.back().style != styles[v] ||
                           ((spans.back().glyphs.back().level ^ g.level) & 1) != 0;
        if (fresh) {
            if (!spans.empty()) span_range(line, &spans.back());
            TextSpan span;
            span.style = styles[v];
            span.x = pen;
            span.height = height;
            spans.push_back(std::move(span));
        }
        TextSpan& span = spans.back();
        // A macron keeps its offset from the base letter that follows it.
        const bool macron = is_macron_record(visual, v);
        if (macron) g.x = pen + (g.x - visual[v + 1].x);
        else g.x = pen;
        if (!macron) pen += g.advance;
        span.glyphs.push_back(g);
        span.width = pen - span.x;
    }
    if (!spans.empty()) span_range(line, &spans.back());
    for (TextSpan& span : spans)
        for (const TextSpan& old : line.spans)
            if (old.style == span.style) span.height = old.height;
    line.spans = std::move(spans);
    line.bidirectional = true;
    line.right_to_left = rtl;
}
