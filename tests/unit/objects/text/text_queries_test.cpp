// The layout queries on texts laid out with fixed metrics (10 units a character, 20 a line): the
// offset a point selects with the markup units around it, lines and spans of an offset, where an
// offset is drawn, and the answers for an empty text and for points outside the lines.
#include <gtest/gtest.h>

#include "objects/text/text_queries.h"
#include "helpers/text_edit_fixture.h"

namespace {

class TextQueries : public TextEditFixture {};

// "a", "b", escaped "<" (2 units), "c", newline; then "d", "e" on the second line.
const std::u16string kTwoLines = u"ab\\<c\nde";

TEST_F(TextQueries, OffsetAtPointGivesTheCaretOffsetAndTheUnitsAroundIt) {
    text_editable_2d* t = make_text(kTwoLines);
    struct Case {
        vec2 point;
        int32_t offset, size_left, size_right;
        bool at_end;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0, 1, false},       // left half of "a"
        {{14, 5}, 1, 1, 1, false},      // left half of "b"
        {{16, 5}, 2, 1, 2, false},      // right half of "b": the escape after it, 2 units
        {{26, 5}, 4, 2, 1, false},      // right half of the escape: "c", 2 units to its left
        {{200, 5}, 5, 1, 1, false},     // past a line's end: its newline
        {{0, 25}, 6, 1, 1, false},      // second line
        {{200, 39}, 8, 1, 0, false},    // past the last glyph: the end of the text
        {{200, 500}, 8, 1, 0, false},   // below the lines: the last line
        {{5, -1}, 0, 0, 0, true},       // above the first line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y);
        const TextHit hit = text_offset_at_point(&t->base, c.point);
        EXPECT_EQ(hit.offset, c.offset);
        EXPECT_EQ(hit.size_left, c.size_left);
        EXPECT_EQ(hit.size_right, c.size_right);
        EXPECT_EQ(hit.at_end_of_text, c.at_end);
    }
}

TEST_F(TextQueries, OffsetsMapToLinesGlyphsAndPositions) {
    text_editable_2d* t = make_text(kTwoLines);
    // Line of an offset: the newline belongs to its line, the text's end to the last line.
    const int32_t lines[][2] = {{0, 0}, {5, 0}, {6, 1}, {8, 1}, {9, -1}, {-1, -1}};
    for (auto& c : lines) EXPECT_EQ(text_line_at_offset(&t->base, c[0]), c[1]) << "offset " << c[0];

    vec2 p{-7, -7};
    EXPECT_TRUE(text_offset_position(&t->base, 8, &p));
    EXPECT_EQ(p.x, 20) << "end of the last line: right edge of its last glyph";
    EXPECT_EQ(p.y, 20);
    EXPECT_TRUE(text_offset_position(&t->base, 4, &p));
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 0);
    p = {-7, -7};
    EXPECT_FALSE(text_offset_position(&t->base, 3, &p)) << "inside an escape there is no glyph";
    EXPECT_EQ(p.x, -7);

    const TextSpan& first = (*t->base.LINES)[0].spans[0];
    const TextSpan& second = (*t->base.LINES)[1].spans[0];
    EXPECT_EQ(text_glyph_index_at_offset(first, 2), 2);
    EXPECT_EQ(text_glyph_index_at_offset(first, 3), -1);
    EXPECT_EQ(text_glyph_index_at_offset(second, 8), 1) << "beyond the span: its last glyph";
    const vec2 right_end = text_glyph_position((*t->base.LINES)[1], second, 5);
    EXPECT_EQ(right_end.x, 20);
    EXPECT_EQ(right_end.y, 20);
}

TEST_F(TextQueries, SpansAreFoundByXAndByOffset) {
    // "ab" and "cd" in two spans split by a tag of 3 units.
    text_editable_2d* t = make_text(u"ab<b>cd");
    ASSERT_EQ((*t->base.LINES)[0].spans.size(), 2u);
    EXPECT_EQ(text_span_at_x(&t->base, 0, {20, 0}), 0) << "the first span reaches its right end";
    EXPECT_EQ(text_span_at_x(&t->base, 0, {21, 0}), 1);
    EXPECT_EQ(text_span_at_x(&t->base, 0, {999, 0}), 1) << "past every span: the last";
    EXPECT_EQ(text_span_at_x(&t->base, 1, {0, 0}), -1) << "no such line";
    EXPECT_EQ(text_span_at_offset(&t->base, 0, 2), 0);
    EXPECT_EQ(text_span_at_offset(&t->base, 0, 5), 1);
    EXPECT_EQ(text_span_at_offset(&t->base, 0, 3), -1) << "inside the tag";
    EXPECT_EQ(text_line_at_point(&t->base, {0, 19}), 0);
    EXPECT_EQ(text_line_at_point(&t->base, {0, -0.5f}), -1);
}

TEST_F(TextQueries, AnEmptyTextHasNoLineSpanOrOffset) {
    text_editable_2d* t = make_text(u"");
    EXPECT_EQ(text_line_at_point(&t->base, {0, 0}), -1);
    EXPECT_EQ(text_span_at_x(&t->base, 0, {0, 0}), -1);
    EXPECT_EQ(text_span_at_offset(&t->base, 0, 0), -1);
    EXPECT_EQ(text_line_at_offset(&t->base, 0), -1);
    vec2 p{};
    EXPECT_FALSE(text_offset_position(&t->base, 0, &p));
    const TextHit hit = text_offset_at_point(&t->base, {0, 0});
    EXPECT_TRUE(hit.at_end_of_text);
    EXPECT_EQ(hit.offset, 0);
    vec2 position{-1, -1}, size{};
    ASSERT_TRUE(text_caret_rect(&t->base, {0, 0}, &position, &size));
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(size.x, 3);
    EXPECT_EQ(size.y, 16) << "the style's font size";
}

TEST_F(TextQueries, CaretRectCoversTheGlyphOrStandsAtTheEnd) {
    text_editable_2d* t = make_text(u"ab<b>cd\nxy", {200, 30});
    struct Case {
        vec2 point;
        vec2 position, size;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {10, 20}},    // first glyph of the line
        {{12, 0}, {10, 0}, {10, 20}},  // "b"
        {{22, 0}, {20, 0}, {10, 20}},  // "c": the second span's first glyph, at the span's left edge
        {{500, 0}, {50, 0}, {3, 20}},  // past the newline: the span's right end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x);
        vec2 position{}, size{};
        ASSERT_TRUE(text_caret_rect(&t->base, c.point, &position, &size));
        EXPECT_EQ(position.x, c.position.x);
        EXPECT_EQ(position.y, c.position.y);
        EXPECT_EQ(size.x, c.size.x);
        EXPECT_EQ(size.y, c.size.y);
    }
    vec2 position{}, size{};
    EXPECT_FALSE(text_caret_rect(&t->base, {0, 25}, &position, &size)) << "the overflowing line";
    t->base.style = nullptr;
    EXPECT_FALSE(text_caret_rect(&t->base, {0, 0}, &position, &size));
}

TEST_F(TextQueries, CaretPastASpanEndStandsOnTheNextSpansFirstGlyph) {
    text_editable_2d* t = make_text(u"ab<b>cd");
    // Past "b" but inside the first span's reach: the point selects the end of the first span.
    vec2 position{}, size{};
    t->base.LINES->at(0).spans[0].width = 25;  // the span reaches a little past its last glyph
    ASSERT_TRUE(text_caret_rect(&t->base, {19, 0}, &position, &size));
    EXPECT_EQ(position.x, 20) << "the next span's left edge";
    EXPECT_EQ(size.x, 10);
}

}  // namespace
