// The layout pass: walks the markup, reads tags into the style stack, places one glyph record per
// character and breaks lines inside the object's size, by words (word_wrap) or by characters.
//
// Invariants:
// - Every line closed holds at least one character of the text, so the walk always advances (a
//   character wider than the object is placed alone on its line).
// - A line that is laid out again for word wrap starts from the style state of its start, so tags
//   read twice act once.
// - Each line is counted once in line_count, an overflow line included.
#include <algorithm>
#include <cassert>
#include <climits>

#include "host/fonts/font_glyphs.h"
#include "host/layer/quorel_layer.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"

namespace {

constexpr char16_t kMiddleDot = 0x00B7;
constexpr char16_t kPilcrow = 0x00B6;
constexpr char16_t kRightArrow = 0x2192;

// Why a chunk of characters stopped.
enum class ChunkStop { TAG, LINE_END, TEXT_END, RELAYOUT };

struct LayoutWalk {
    text_static_2d* self = nullptr;
    std::u16string src;
    int32_t length = 0;
    float width = 0, height = 0;
    bool word_wrap = true, masking = false, marks = false;
    int32_t first_visible_character = 0;
    int32_t first_visible_line = 0;

    int32_t pos = 0;
    float pen_x = 0, y = 0;
    float trailing_width = 0;
    int32_t trailing_count = 0;
    int32_t last_space = -1;
    int32_t wrap_point = -1;
    int32_t previous_size = 0;  // size_right of the last record placed
    int32_t line_records = 0;   // records placed in the current line
    ArabicWord arabic;          // the joining forms of the last Arabic word met
    MarkupStyles* styles = nullptr;  // the styles the tags named so far

    // Where the current line started: markup position, previous size and style state.
    int32_t saved_pos = 0;
    int32_t saved_previous_size = 0;
    StyleState saved_style;

    TextLine line;
    TextSpan span;
    bool ended_at_newline = false;
    bool stopped = false;  // the walk ended at an overflow line

    void save_line_start() {
        saved_pos = pos;
        saved_previous_size = previous_size;
        style_state_save(&saved_style);
    }

    // Lists no span or line holds any more (the last layout's, a line laid out again), empty, their
    // room kept for new spans and lines: a long text would otherwise free and allocate a few lists
    // per line at every layout.
    std::vector<std::vector<PlacedGlyph>> spare_glyphs;
    std::vector<std::vector<TextSpan>> spare_spans;

    template <typename T>
    static std::vector<T> reused(std::vector<T>&& own, std::vector<std::vector<T>>& spare) {
        std::vector<T> room = std::move(own);
        if (room.capacity() == 0 && !spare.empty()) {
            room = std::move(spare.back());
            spare.pop_back();
        }
        room.clear();
        return room;
    }

    // The glyph lists of the line's spans into the spares.
    void keep_room(TextLine& old) {
        for (TextSpan& s : old.spans)
            if (s.glyphs.capacity() > 0) spare_glyphs.push_back(std::move(s.glyphs));
    }

    // The lists of the last layout's lines into the spares, the lines left empty.
    void keep_room(TextLines& old) {
        for (TextLine& l : old) {
            keep_room(l);
            l.spans.clear();
            spare_spans.push_back(std::move(l.spans));
        }
        old.clear();
    }

    void reset_line() {
        keep_room(line);
        std::vector<TextSpan> spans = reused(std::move(line.spans), spare_spans);
        line = TextLine();
        line.spans = std::move(spans);
        pen_x = 0;
        trailing_width = 0;
        trailing_count = 0;
        last_space = -1;
        line_records = 0;
    }

    void reset_span() {
        std::vector<PlacedGlyph> glyphs = reused(std::move(span.glyphs), spare_glyphs);
        span = TextSpan();
        span.glyphs = std::move(glyphs);
        span.style = current_style_index();
    }

    void begin_line_at(int32_t offset) {
        if (line.first < 0) {
            line.first = offset;
            line.y = y;
        }
    }

    void close_span(int32_t end) {
        if (span.first >= 0) {
            span.count = end - span.first;
            span.width = pen_x - span.x;
            if (!span.glyphs.empty()) line.spans.push_back(std::move(span));
        }
        reset_span();
    }

    // Lays the current line out again from its start, for word wrap.
    void relayout_line() {
        pos = saved_pos;
        previous_size = saved_previous_size;
        style_state_restore(saved_style);
        reset_line();
        reset_span();
    }

    void place(PlacedGlyph g) {
        g.size_left = static_cast<uint16_t>(previous_size);
        previous_size = g.size_right;
        if (g.code >= 0x0590) line.may_be_mixed = true;
        span.glyphs.push_back(g);
        ++line_records;
    }

    // Room in the new span for the characters up to the next tag or line end (a line holds no more),
    // so that its records are not moved as it grows; a paragraph that wraps gets a line's worth.
    void reserve_span(int32_t offset) {
        constexpr int32_t kMostReserved = 256;
        int32_t end = offset;
        const int32_t limit = std::min(length, offset + kMostReserved);
        while (end < limit && src[end] != u'<' && src[end] != u'\n') ++end;
        span.glyphs.reserve(static_cast<size_t>(end - offset + 1));
    }

    ChunkStop read_chunk();
    void close_line(bool at_text_end);
    void finish_open_line();
};

ChunkStop LayoutWalk::read_chunk() {
    reset_span();
    // A chunk ends at the next tag, so its characters share the style in force at its start.
    const StyleValues& cs = current_style();
    StyleGlyphs* const glyphs = text_style_glyphs(current_style_index());
    const FontStyle& font = text_glyphs_font_style(glyphs);
    while (pos < length) {
        const char16_t unit = src[pos];
        if (unit == u'<') return ChunkStop::TAG;
        const int32_t offset = pos;
        int32_t size = 1;
        int32_t code = unit;
        if (unit == u'\\' || unit == u'&') code = markup_decode_char(src, pos, &size);
        // A character beyond the 16-bit plane (an emoji, a rare ideograph) is one position: both
        // halves of its surrogate pair.
        if (code >= 0xD800 && code < 0xDC00 && size == 1 && pos + 1 < length && src[pos + 1] >= 0xDC00 &&
            src[pos + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (src[pos + 1] - 0xDC00);
            size = 2;
        } else if (size == 1 && code >= 0x0600) {
            code = text_arabic_form(src, offset, &arabic);
        }
        if (offset < first_visible_character) {
            pos += size;
            continue;
        }
        begin_line_at(offset);
        if (span.first < 0) {
            span.first = offset;
            span.x = pen_x;
            reserve_span(offset);
            span.height = cs.line_spacing * cs.font_size;
            line.height = std::max(line.height, span.height);
        }
        const bool newline = code == u'\n';
        if (offset == wrap_point && !newline && code != u' ') return ChunkStop::LINE_END;

        // The glyph: masked, synthesised for a macron vowel, or the font's.
        float probe = 1;
        if (masking && !newline) code = text_glyph_in(glyphs, kMiddleDot, &probe) ? kMiddleDot : u'*';
        float scale = 1;
        const Glyph* glyph = text_glyph_in(glyphs, code, &scale);
        MacronParts macron;
        if (!glyph && !masking) {
            macron = text_macron_parts(code);
            glyph = macron.base;
            scale = macron.base_scale;
        }
        // A newline ends its line whether or not the style draws it (no font, or no size).
        bool line_ends_here = newline;
        if (glyph) {
            const int32_t next = offset + size < length ? src[offset + size] : 0;
            float kerning = return_zero_real(&font, code, next, scale) * cs.kerning * scale;
            float advance = glyph->advance * scale + kerning + cs.tracking;
            const Glyph* drawn = glyph;
            if (code == u' ') {
                trailing_width += advance;
                drawn = marks ? text_glyph_in(glyphs, kMiddleDot, &probe) : nullptr;
            } else if (!newline) {
                trailing_width = 0;  // a newline keeps the spaces before it trailing
            }
            if (newline) {
                advance = kerning = 0;
                drawn = marks ? text_glyph_in(glyphs, kPilcrow, &probe) : nullptr;
            } else if (code == u'\t') {
                advance *= 3;
                drawn = marks ? text_glyph_in(glyphs, kRightArrow, &probe) : nullptr;
            }
            // Without word wrap a character that passes the right edge starts the next line, unless
            // it would be the line's only one.
            if (!word_wrap && width > 0 && pen_x + advance > width && line_records > 0) {
                if (code == u' ') trailing_width -= advance;
                return ChunkStop::LINE_END;
            }
            if (macron.base && macron.macron) {
                PlacedGlyph mark;
                mark.code = code;
                mark.source_offset = offset;
                mark.size_right = static_cast<uint16_t>(size);
                mark.size_left = static_cast<uint16_t>(previous_size);
                mark.scale_x = mark.scale_y = macron.macron_scale;
                mark.advance = 0;
                float dx = 0, dy = 0;
                text_macron_offset(macron, cs.italic, &dx, &dy);
                mark.x = pen_x + dx;
                mark.y = dy;
                mark.glyph = macron.macron;
                span.glyphs.push_back(mark);  // not a character position of its own
            }
            PlacedGlyph g;
            g.code = macron.base && !macron.macron ? macron.base_code : code;
            g.source_offset = offset;
            g.size_right = static_cast<uint16_t>(size);
            g.scale_x = g.scale_y = scale;
            g.advance = advance;
            g.kerning = kerning;
            g.x = pen_x;
            g.glyph = drawn;
            place(g);
            pen_x += advance;
            if (offset == wrap_point) line_ends_here = true;
        }
        if (line_ends_here) {
            ended_at_newline = newline;
            return ChunkStop::LINE_END;  // pos stays on the character: consumed below
        }
        if (glyph) {
            if (code == u' ') {
                ++line.space_count;
                ++trailing_count;
                last_space = offset;
            } else {
                trailing_count = 0;
            }
            ++line.glyph_count;
        }
        pos += size;
        if (word_wrap && wrap_point < 0 && width > 0 && pen_x > width && code != u' ' && glyph) {
            if (last_space >= 0) {
                wrap_point = last_space;
                return ChunkStop::RELAYOUT;
            }
            // No space to break at: the line ends before this character, or after it when it is
            // the line's only one.
            if (line_records > 1) {
                wrap_point = offset;
                return ChunkStop::RELAYOUT;
            }
            return ChunkStop::LINE_END;
        }
    }
    return ChunkStop::TEXT_END;
}

// Step 9 of the walk for a line that ended at a line end or the end of the text.
void LayoutWalk::close_line(bool at_text_end) {
    self->line_count += 1;
    if (self->line_count > first_visible_line) {
        line.count = pos - line.first;
        line.width = pen_x - trailing_width;
        line.ends_paragraph = ended_at_newline;
        line.ends_text = at_text_end || pos >= length;
        line.space_count -= trailing_count;
        line.glyph_count -= trailing_count;
        vec2& native = self->base.native;
        native.x = std::max(native.x, pen_x);
        y += line.height;
        if (height > 0 && y > height) {
            line.overflow = true;
            stopped = true;
            return;  // the open line is appended by finish_open_line
        }
        native.y = y;
        if (!line.spans.empty()) self->LINES->push_back(std::move(line));
    }
    reset_line();
    wrap_point = -1;
    ended_at_newline = false;
    save_line_start();
}

// Step 10: a line still open after the walk (the text ended inside a tag, or an overflow line).
void LayoutWalk::finish_open_line() {
    if (line.first < 0) return;
    if (line.overflow) {
        // Counted and measured when it overflowed: appended only.
        if (!line.spans.empty()) self->LINES->push_back(std::move(line));
        return;
    }
    self->line_count += 1;
    if (self->line_count <= first_visible_line) return;
    line.count = pos - line.first;
    line.width = pen_x - trailing_width;
    line.ends_paragraph = true;
    line.ends_text = pos >= length;
    line.space_count -= trailing_count;
    line.glyph_count -= trailing_count;
    self->base.native.x = std::max(self->base.native.x, pen_x);
    y += line.height;
    self->base.native.y = y;
    if (!line.spans.empty()) self->LINES->push_back(std::move(line));
}

// The whole pass, the styles the tags named left in *styles.
void lay_out(text_static_2d* self, MarkupStyles* styles) {
    if (!self->LINES) self->LINES = new TextLines();
    if (!self->SPANS) self->SPANS = new TextSpanList();
    LayoutWalk walk;
    walk.keep_room(*self->LINES);
    self->SPANS->clear();
    self->line_count = 0;
    self->base.native = {0, 0};
    self->last_visible_character = 0;
    self->last_visible_line = 0;
    const vec2 size = self->base.size;
    if (!(size.x > 0) || !(size.y > 0)) return;
    self->last_visible_line = self->last_visible_character = INT32_MAX;

    const style* base_style = self->style;
    const std::u16string text = text_markup(self->text);
    if (text.empty()) {
        object* me = &self->base.base.base;
        const bool focused = me->LAYER && me->LAYER->focus() == me;
        walk.src = focused ? std::u16string() : text_markup(self->empty_text) + u"\n";
        if (self->empty_style) base_style = self->empty_style;
    } else {
        walk.src = text + u"\n";
        walk.masking = self->hide_password;
    }
    if (!base_style) return;
    style_stack_reset();
    style_stack_push(base_style);

    walk.self = self;
    walk.styles = styles;
    walk.length = static_cast<int32_t>(walk.src.size());
    walk.width = size.x;
    walk.height = size.y;
    walk.word_wrap = self->word_wrap;
    walk.marks = self->formatting_marks;
    walk.first_visible_character = self->first_visible_character;
    walk.first_visible_line = self->first_visible_line;
    walk.reset_line();
    walk.save_line_start();

    while (walk.pos < walk.length && !walk.stopped) {
        if (walk.src[walk.pos] == u'<') {
            walk.begin_line_at(walk.pos);
            MarkupTag tag = markup_read_tag(walk.src, walk.pos);
            markup_apply_tag(&self->base.base.base, tag, walk.styles);
            walk.pos = tag.end;
            continue;
        }
        const ChunkStop stop = walk.read_chunk();
        if (stop == ChunkStop::RELAYOUT) {
            walk.relayout_line();
            continue;
        }
        // The span ends at the stop; a newline or a break space there still belongs to the line
        // (a masked space is no space).
        walk.close_span(walk.pos);
        if (stop == ChunkStop::LINE_END && walk.pos < walk.length &&
            (walk.src[walk.pos] == u'\n' || (walk.src[walk.pos] == u' ' && !walk.masking))) {
            walk.ended_at_newline = walk.src[walk.pos] == u'\n';
            walk.pos += 1;
        }
        if (stop != ChunkStop::TAG && walk.line.first >= 0) walk.close_line(stop == ChunkStop::TEXT_END);
    }
    walk.finish_open_line();
    self->last_visible_line = self->line_count - 1;
    if (self->ellipsis && !self->LINES->empty()) text_apply_ellipsis(self);
    // In visual order once the line breaks and the ellipsis, which go by the reading order, are made.
    for (TextLine& line : *self->LINES)
        if (line.may_be_mixed) text_order_line(line);
}

}  // namespace

void text_layout(text_static_2d* self) {
    assert(self);
    MarkupStyles styles;
    lay_out(self, &styles);
    text_layout_key_record(self, styles);
}
