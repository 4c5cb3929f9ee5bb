// Queries of the laid-out lines. Invariant: nothing here writes to the object; every index handed
// out is inside LINES, the line's spans or the span's glyphs as they are now.
#include "objects/text/text_queries.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "objects/text/text_layout_parts.h"
#include "support/values/string_utils.h"

namespace {

constexpr char16_t kNewline = u'\n';
constexpr float kCaretMinWidth = 3;

const TextLines& lines_of(const text_static_2d* self) {
    assert(self->LINES);
    return *self->LINES;
}

// The glyph a point selects inside the span, as text_offset_at_point takes it: its index, or the
// glyph count when the point lies past the last glyph.
size_t glyph_under_x(const TextLine& line, const TextSpan& span, float x) {
    for (size_t i = 0; i < span.glyphs.size(); ++i) {
        const PlacedGlyph& g = span.glyphs[i];
        if (line.x + g.x + g.advance / 2 >= x) return i;
    }
    return span.glyphs.size();
}

// The markup offset where a line without glyphs puts its caret.
int32_t empty_span_offset(const TextLine& line, const TextSpan& span) {
    return std::max({span.first, line.first, 0});
}

// Whether the span's characters read right to left (its records then stand last to first).
bool reads_right_to_left(const TextSpan& span) { return !span.glyphs.empty() && (span.glyphs.front().level & 1); }

// Where the caret before the character stands (its left edge, or its right one when it reads
// right to left), and the caret after it.
float leading_edge(const PlacedGlyph& g) { return g.level & 1 ? g.x + g.advance : g.x; }
float trailing_edge(const PlacedGlyph& g) { return g.level & 1 ? g.x : g.x + g.advance; }

// The record of the character at the markup offset on the line; null when none starts there.
const PlacedGlyph* glyph_at(const TextLine& line, int32_t offset) {
    for (const TextSpan& s : line.spans)
        for (const PlacedGlyph& g : s.glyphs)
            if (g.source_offset == offset && !g.added) return &g;
    return nullptr;
}

// The line's last character in reading order, its newline left out.
const PlacedGlyph* logical_last(const TextLine& line) {
    const PlacedGlyph* last = nullptr;
    for (const TextSpan& s : line.spans)
        for (const PlacedGlyph& g : s.glyphs)
            if (!g.added && g.code != kNewline && (!last || g.source_offset > last->source_offset)) last = &g;
    return last;
}

// Where the caret at the offset stands on a line in visual order: before the character there, or,
// at the line's end (its newline, or the text's end on the last line), after the line's last
// character in reading order, next to the text typed last rather than at the paragraph's edge.
bool bidirectional_position(const TextLine& line, int32_t offset, bool last_line, vec2* point) {
    const PlacedGlyph* g = glyph_at(line, offset);
    if (g && g->code != kNewline) {
        *point = {line.x + leading_edge(*g), line.y};
        return true;
    }
    if (!g && !(last_line && offset == line.first + line.count)) return false;
    const PlacedGlyph* last = logical_last(line);
    if (!last && !g) return false;
    *point = {line.x + (last ? trailing_edge(*last) : g->x), line.y};
    return true;
}

// The caret offset nearest to x on a line in visual order: of the places before and after each
// character, the nearest. On a tie the place before a character wins, as text_offset_position draws
// an offset there; where two offsets share one place (the two ends of a run in the other
// direction), the later one, so that a caret at the end of the text stays at the end.
TextHit bidirectional_hit(const TextLine& line, float x) {
    TextHit hit;
    hit.offset = std::max(line.first, 0);
    float best = 0;
    bool found = false, best_leading = false;
    auto consider = [&](float edge, int32_t offset, bool leading) {
        const float distance = std::abs(line.x + edge - x);
        const bool better = !found || distance < best ||
                            (distance == best && (leading != best_leading ? leading : offset > hit.offset));
        if (!better) return;
        found = true;
        best = distance;
        best_leading = leading;
        hit.offset = offset;
    };
    for (const TextSpan& s : line.spans)
        for (size_t i = 0; i < s.glyphs.size(); ++i) {
            const PlacedGlyph& g = s.glyphs[i];
            // The newline's offset is the place after the last character (bidirectional_position).
            if (g.added || g.code == kNewline || is_macron_record(s.glyphs, i)) continue;
            consider(leading_edge(g), g.source_offset, true);
            consider(trailing_edge(g), g.source_offset + g.size_right, false);
        }
    if (const PlacedGlyph* at = glyph_at(line, hit.offset)) {
        hit.size_left = at->size_left;
        hit.size_right = at->size_right;
    } else {
        for (const TextSpan& s : line.spans)
            for (const PlacedGlyph& g : s.glyphs)
                if (!g.added && g.source_offset + g.size_right == hit.offset) hit.size_left = g.size_right;
    }
    return hit;
}

}  // namespace

bool text_has_no_lines(const text_static_2d* self) {
    return string_length(self->text) == 0 || !self->LINES || self->LINES->empty();
}

const TextLine& text_last_visible_line(const text_static_2d* self) {
    assert(!text_has_no_lines(self));
    const TextLines& lines = lines_of(self);
    return lines.size() > 1 && lines.back().overflow ? lines[lines.size() - 2] : lines.back();
}

int32_t text_visible_end(const text_static_2d* self) {
    const TextLine& last = text_last_visible_line(self);
    return last.first + last.count;
}

int32_t text_line_at_point(const text_static_2d* self, vec2 point) {
    if (text_has_no_lines(self)) return -1;
    const TextLines& lines = lines_of(self);
    for (int32_t i = static_cast<int32_t>(lines.size()) - 1; i >= 0; --i)
        if (lines[i].y <= point.y) return i;
    return -1;
}

int32_t text_span_at_x(const text_static_2d* self, int32_t line, vec2 point) {
    if (text_has_no_lines(self) || line < 0 || line >= static_cast<int32_t>(lines_of(self).size())) return -1;
    const TextLine& l = lines_of(self)[line];
    if (l.spans.empty()) return -1;
    const int32_t last = static_cast<int32_t>(l.spans.size()) - 1;
    for (int32_t i = 0; i < last; ++i) {
        const TextSpan& s = l.spans[i];
        if (point.x <= l.x + s.x + s.width) return i;
    }
    return last;
}

int32_t text_span_at_offset(const text_static_2d* self, int32_t line, int32_t offset) {
    if (text_has_no_lines(self) || line < 0 || line >= static_cast<int32_t>(lines_of(self).size())) return -1;
    const TextLine& l = lines_of(self)[line];
    for (size_t i = 0; i < l.spans.size(); ++i) {
        const TextSpan& s = l.spans[i];
        if (s.first <= offset && offset <= s.first + s.count) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t text_line_at_offset(const text_static_2d* self, int32_t offset) {
    if (text_has_no_lines(self)) return -1;
    const TextLines& lines = lines_of(self);
    const TextLine& last = lines.back();
    if (offset == last.first + last.count) return static_cast<int32_t>(lines.size()) - 1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].first <= offset && offset < lines[i].first + lines[i].count) return static_cast<int32_t>(i);
    return -1;
}

int32_t text_glyph_index_at_offset(const TextSpan& span, int32_t offset) {
    if (span.glyphs.empty()) return -1;
    // A right-to-left span holds its characters last to first.
    const int32_t last = reads_right_to_left(span) ? 0 : static_cast<int32_t>(span.glyphs.size()) - 1;
    if (span.glyphs[static_cast<size_t>(last)].source_offset < offset) return last;
    for (size_t i = 0; i < span.glyphs.size(); ++i)
        if (span.glyphs[i].source_offset == offset) return static_cast<int32_t>(i);
    return -1;
}

vec2 text_glyph_position(const TextLine& line, const TextSpan& span, int32_t glyph_index) {
    if (glyph_index >= 0 && glyph_index < static_cast<int32_t>(span.glyphs.size())) {
        const PlacedGlyph& g = span.glyphs[glyph_index];
        return {line.x + leading_edge(g), line.y + g.y};
    }
    if (reads_right_to_left(span)) return {line.x + span.x, line.y + span.y};
    return {line.x + span.x + span.width, line.y + span.y};
}

bool text_offset_position(const text_static_2d* self, int32_t offset, vec2* point) {
    if (text_has_no_lines(self)) return false;
    const TextLines& lines = lines_of(self);
    const TextLine& last = lines.back();
    if (offset == last.first + last.count && !last.bidirectional) {
        for (auto s = last.spans.rbegin(); s != last.spans.rend(); ++s) {
            if (s->glyphs.empty()) continue;
            const PlacedGlyph& g = s->glyphs.back();
            *point = {last.x + g.x + g.advance, last.y};
            return true;
        }
    }
    for (const TextLine& line : lines) {
        if (offset < line.first || offset > line.first + line.count) continue;
        if (line.bidirectional) {
            if (bidirectional_position(line, offset, &line == &last, point)) return true;
            continue;
        }
        for (const TextSpan& s : line.spans)
            for (const PlacedGlyph& g : s.glyphs)
                if (g.source_offset == offset && !g.added) {
                    *point = {line.x + leading_edge(g), line.y};
                    return true;
                }
    }
    return false;
}

TextHit text_offset_at_point(const text_static_2d* self, vec2 point) {
    TextHit hit;
    const int32_t line = text_line_at_point(self, point);
    if (line >= 0 && lines_of(self)[line].bidirectional) return bidirectional_hit(lines_of(self)[line], point.x);
    const int32_t span = line < 0 ? -1 : text_span_at_x(self, line, point);
    if (span < 0) {
        hit.at_end_of_text = true;
        return hit;
    }
    const TextLine& l = lines_of(self)[line];
    const TextSpan& s = l.spans[span];
    if (s.glyphs.empty()) {
        hit.offset = empty_span_offset(l, s);
        return hit;
    }
    const size_t i = glyph_under_x(l, s, point.x);
    if (i < s.glyphs.size() || s.glyphs.back().code == kNewline) {
        const PlacedGlyph& g = s.glyphs[std::min(i, s.glyphs.size() - 1)];
        hit.offset = g.source_offset;
        hit.size_left = g.size_left;
        hit.size_right = g.size_right;
        return hit;
    }
    const PlacedGlyph& g = s.glyphs.back();
    hit.offset = g.source_offset + g.size_right;
    hit.size_left = g.size_right;
    hit.size_right = 0;
    return hit;
}

bool text_caret_rect(const text_static_2d* self, vec2 point, vec2* position, vec2* size) {
    if (!self->style) return false;
    const int32_t line = text_line_at_point(self, point);
    const int32_t span = line < 0 ? -1 : text_span_at_x(self, line, point);
    if (span < 0) {
        *position = {0, 0};
        *size = {kCaretMinWidth, self->style->font_size};
        return true;
    }
    const TextLine& l = lines_of(self)[line];
    if (l.overflow) return false;
    if (l.bidirectional) {
        // A bar where the caret stands, over the character after it: on its right edge when that
        // character reads right to left.
        const TextHit hit = bidirectional_hit(l, point.x);
        const PlacedGlyph* g = glyph_at(l, hit.offset);
        vec2 at = {l.x, l.y};
        text_offset_position(self, hit.offset, &at);
        *position = {at.x - (g && (g->level & 1) ? kCaretMinWidth : 0), l.y};
        *size = {kCaretMinWidth, l.height};
        return true;
    }
    const TextSpan& s = l.spans[span];
    // The caret over glyph i of span t: the span's left edge for its first glyph.
    auto over = [&](const TextSpan& t, size_t i) {
        const PlacedGlyph& g = t.glyphs[i];
        *position = i == 0 ? vec2{l.x + t.x, l.y + t.y} : vec2{l.x + g.x, l.y + g.y};
        *size = {std::max(kCaretMinWidth, g.advance - g.kerning), l.height};
        return true;
    };
    const size_t i = glyph_under_x(l, s, point.x);
    if (i < s.glyphs.size()) return over(s, i);
    const bool after_newline = !s.glyphs.empty() && s.glyphs.back().code == kNewline;
    const size_t next = static_cast<size_t>(span) + 1;
    if (!after_newline && next < l.spans.size() && !l.spans[next].glyphs.empty()) return over(l.spans[next], 0);
    *position = {l.x + s.x + s.width, l.y + s.y};
    *size = {kCaretMinWidth, l.height};
    return true;
}
