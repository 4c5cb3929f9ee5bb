// The alignment pass: every span listed in SPANS with its indexes, and each line placed by the align
// of its first span's style: left, centre, right, or justified (full: wider spaces; loose: wider
// spaces and glyph gaps).
//
// Invariant: a justified line's last counted glyph ends exactly at the object's right edge; the last
// line of a paragraph is never justified.
#include <algorithm>

#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"

namespace {

// Places the glyphs again with the line's extras; the line's width becomes the end of its last
// counted glyph (trailing spaces after it are placed but not counted).
void redistribute(TextLine& line, vec2& native) {
    float pen = 0, content_end = 0;
    int32_t spaces_left = line.space_count;
    int32_t gaps_left = std::max(line.glyph_count - 1, 0);
    int32_t counted = 0;
    for (TextSpan& span : line.spans) {
        span.x = pen;
        for (size_t i = 0; i < span.glyphs.size(); ++i) {
            PlacedGlyph& g = span.glyphs[i];
            if (is_macron_record(span.glyphs, i)) {
                // Keeps its place above the base letter that follows.
                g.x = pen + (g.x - span.glyphs[i + 1].x);
                continue;
            }
            g.x = pen;
            pen += g.advance;
            if (counted < line.glyph_count) {
                ++counted;
                content_end = pen;
            }
            if (gaps_left > 0) {
                --gaps_left;
                pen += line.glyph_extra;
            }
            if (g.code == u' ' && spaces_left > 0) {
                --spaces_left;
                pen += line.space_extra;
            }
        }
        span.width = pen - span.x;
    }
    line.width = content_end;
    native.x = std::max(native.x, pen);
}

}  // namespace

void text_align_lines(text_static_2d* self) {
    text_layout_key_mark_aligned(self);
    if (!self->SPANS) self->SPANS = new TextSpanList();
    self->SPANS->clear();
    const float width = self->base.size.x;
    if (!(width > 0) || !self->LINES) return;
    vec2& native = self->base.native;
    for (size_t i = 0; i < self->LINES->size(); ++i) {
        TextLine& line = (*self->LINES)[i];
        for (TextSpan& span : line.spans) {
            span.line_index = static_cast<int32_t>(i);
            span.flat_index = static_cast<int32_t>(self->SPANS->size());
            self->SPANS->push_back(&span);
        }
        line.space_extra = line.glyph_extra = 0;
        if (line.spans.empty()) continue;
        switch (style_table_entry(line.spans.front().style).align) {
        case ALIGN_CENTRE:
            line.x = (width - line.width) * 0.5f;
            native.x = std::max(native.x, line.x + line.width);
            break;
        case ALIGN_RIGHT:
            line.x = width - line.width;
            native.x = std::max(native.x, line.x + line.width);
            break;
        case ALIGN_FULL:
            if (line.ends_paragraph) break;
            if (line.space_count > 0) line.space_extra = (width - line.width) / static_cast<float>(line.space_count);
            redistribute(line, native);
            break;
        case ALIGN_LOOSE:
            if (line.ends_paragraph) break;
            if (line.space_count > 0) {
                const float e = (width - line.width) / static_cast<float>(line.space_count) * 0.4f;
                line.space_extra = e;
                if (line.glyph_count > 1)
                    line.glyph_extra = (width - (static_cast<float>(line.space_count) * e + line.width)) /
                                       static_cast<float>(line.glyph_count - 1);
            }
            redistribute(line, native);
            break;
        default:
            break;
        }
    }
}
