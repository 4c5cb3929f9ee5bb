// Queries of a text object's laid-out lines: which line, span and glyph lie at a point or at a markup
// offset, where a markup offset is drawn, and the caret's rectangle.
//
// Every query reads LINES and SPANS as the last layout and alignment left them and never lays the
// text out itself. Line indexes count the laid-out (visible) lines; span indexes count the spans of
// one line (TextSpan::flat_index is the span's place in SPANS). A text without lines answers as an
// empty text. Positions are in object units: line x and y plus the span's or glyph's offsets.
// On a line of mixed direction (TextLine::bidirectional) the caret before a right-to-left character
// stands at its right edge, and a point answers the caret place nearest to it.
#pragma once

#include <cstdint>

#include "objects/text/text_records.h"

// What a point of the text stands for: the markup offset of the caret placed there and the markup
// units of the characters before and after it.
struct TextHit {
    int32_t offset = 0;
    int32_t size_left = 0;
    int32_t size_right = 0;
    bool at_end_of_text = false;  // no line or span was found at the point
};

// Whether the object has no text to query (null or empty text, or no laid-out line).
bool text_has_no_lines(const text_static_2d* self);

// The last laid-out line that does not overflow (the only line when that one overflows); the
// text must have lines.
const TextLine& text_last_visible_line(const text_static_2d* self);
// The markup offset where that line ends.
int32_t text_visible_end(const text_static_2d* self);

// The last line whose y is not below the point's y; -1 above the first line or without lines.
int32_t text_line_at_point(const text_static_2d* self, vec2 point);
// The first span of the line (the last one excepted) whose right end is not left of point.x, else
// the line's last span; -1 without lines, for a line index out of range or a line without spans.
int32_t text_span_at_x(const text_static_2d* self, int32_t line, vec2 point);
// The first span of the line whose markup range [first, first + count] holds the offset; -1 when
// none does or without lines.
int32_t text_span_at_offset(const text_static_2d* self, int32_t line, int32_t offset);
// The line whose markup range holds the offset (the end of the last line belongs to the last line);
// -1 when none does or without lines.
int32_t text_line_at_offset(const text_static_2d* self, int32_t offset);
// The span's last glyph when the offset lies beyond its markup offset, else the first glyph at
// exactly the offset; -1 when neither exists.
int32_t text_glyph_index_at_offset(const TextSpan& span, int32_t offset);
// The left edge of the span's glyph (line x + glyph x, line y + glyph y); for an index outside the
// span, the span's right end.
vec2 text_glyph_position(const TextLine& line, const TextSpan& span, int32_t glyph_index);
// Where the caret at the markup offset is drawn: the end of the last line for its end offset, else
// the left edge of the glyph at that offset. False, *point unchanged, when no glyph is there.
bool text_offset_position(const text_static_2d* self, int32_t offset, vec2* point);
// The caret offset nearest to the point: the first glyph of the span under it whose middle is not
// left of point.x, or past the span's last glyph the end of that glyph (a newline is taken itself).
// Without line or span at the point: offset 0, sizes 0, at_end_of_text.
TextHit text_offset_at_point(const text_static_2d* self, vec2 point);
// The caret's rectangle at the point: the glyph text_offset_at_point finds (its advance less its
// kerning, at least 3 wide, the line's height tall), the first glyph of the next span of the same
// line past a span's end, or a 3-wide bar at the span's right end. Without line or span: (0, 0),
// 3 × the style's font size. False without a style or on a line that overflows.
bool text_caret_rect(const text_static_2d* self, vec2 point, vec2* position, vec2* size);
