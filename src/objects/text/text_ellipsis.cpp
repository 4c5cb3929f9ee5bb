// The ellipsis: the last visible line of a text that goes on past it ends in three dots, characters
// taken off its end until they fit.
//
// Invariant: the dots are placed after the line's content and are not counted in span or line
// widths; a line that ends the text never gets them.
#include "host/fonts/font_glyphs.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"

namespace {

// The "." of a style table entry and its advance in that style; false when the style has no dot.
bool dot_of(int32_t style_index, const Glyph** dot, float* scale, float* w) {
    *dot = text_glyph_of_entry(style_index, u'.', scale);
    if (!*dot) return false;
    *w = (*dot)->advance * *scale + style_table_entry(style_index).tracking;
    return true;
}

}  // namespace

// The receiving line: with multiline the last line of LINES, or the one before an overflow line;
// otherwise the first.
void text_apply_ellipsis(text_static_2d* self) {
    TextLines& lines = *self->LINES;
    if (lines.empty()) return;
    size_t target = 0;
    if (self->multiline) {
        target = lines.size() - 1;
        if (lines.back().overflow && target > 0) --target;
    }
    TextLine& line = lines[target];
    if (line.ends_text || line.spans.empty()) return;
    const float width = self->base.size.x;
    TextSpan* last = &line.spans.back();
    const Glyph* dot = nullptr;
    float scale = 1, w = 0;
    if (!dot_of(last->style, &dot, &scale, &w)) return;
    float end = last->x + last->width;
    bool removed = false;
    while ((width > 0 && end + 3 * w > width) || last->glyphs.back().code == u' ') {
        const float advance = last->glyphs.back().advance;
        last->glyphs.pop_back();
        last->width -= advance;
        end -= advance;
        last->count -= 1;
        removed = true;
        if (last->glyphs.empty()) {
            line.spans.pop_back();
            if (line.spans.empty()) {
                line.width = 0;
                return;
            }
            last = &line.spans.back();
            if (!dot_of(last->style, &dot, &scale, &w)) return;
            end = last->x + last->width;
        }
    }
    // The content now ends at the last glyph kept (no trailing space is left).
    if (removed) line.width = end;
    for (int32_t i = 0; i < 3; ++i) {
        PlacedGlyph g;
        g.code = u'.';
        g.source_offset = 0;
        g.size_right = 1;
        g.size_left = i == 0 ? 0 : 1;
        g.scale_x = g.scale_y = scale;
        g.advance = w;
        g.x = end + static_cast<float>(i) * w;
        g.glyph = dot;
        g.added = true;
        last->glyphs.push_back(g);
    }
}
