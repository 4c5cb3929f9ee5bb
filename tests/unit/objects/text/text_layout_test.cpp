// Line breaking: by words and by characters, trailing spaces, scrolling by lines, masking, the
// ellipsis, the empty text's stand-in, sizes without room, styles that draw nothing, characters wider
// than the object and the line that passes the bottom edge.
#include <gtest/gtest.h>

#include <climits>

#include "objects/text/text_layout_parts.h"
#include "unit/objects/text/text_test_layer.h"

namespace {

using Lines = std::vector<std::string>;

class TextLayout : public TextLayer {};

TEST_F(TextLayout, BreaksByWordsOrByCharacters) {
    struct Case {
        const char* what;
        const char* text;
        bool word_wrap;
        Lines lines;
        std::vector<float> widths;  // in character advances
    };
    // Ten and a half characters wide.
    const Case cases[] = {
            {"words, the break space ends the line", "aaaa bbbb cccc", true, {"aaaa bbbb ", "cccc\n"}, {9, 4}},
            {"words, after the last space", "aaaaaa  bbbbbb", true, {"aaaaaa  ", "bbbbbb\n"}, {6, 6}},
            {"a word longer than the line", "aaaaaaaaaaaaa bb", true, {"aaaaaaaaaa", "aaa bb\n"}, {10, 6}},
            {"characters", "aaaaaa bbbbbb", false, {"aaaaaa bbb", "bbb\n"}, {10, 3}},
            {"characters, a space at the edge is consumed", "aaaaaaaaaa bb", false, {"aaaaaaaaaa", "bb\n"}, {10, 2}},
            {"newlines", "ab\n\ncd", true, {"ab\n", "\n", "cd\n"}, {2, 0, 2}},
            {"spaces before a newline are trailing", "ab  \ncd", true, {"ab  \n", "cd\n"}, {2, 2}},
    };
    for (const Case& c : cases) {
        text_static_2d* t = make_text(10.5f * A, 1000);
        t->word_wrap = c.word_wrap;
        set_text(t, c.text);
        EXPECT_EQ(line_codes(t), c.lines) << c.what;
        EXPECT_EQ(t->line_count, static_cast<int32_t>(c.lines.size())) << c.what;
        EXPECT_EQ(t->last_visible_line, t->line_count - 1) << c.what;
        EXPECT_EQ(t->last_visible_character, INT32_MAX) << c.what;
        for (size_t i = 0; i < c.widths.size() && i < t->LINES->size(); ++i) {
            const TextLine& line = (*t->LINES)[i];
            EXPECT_NEAR(line.width, c.widths[i] * A, 1e-3) << c.what << " line " << i;
            EXPECT_FLOAT_EQ(line.y, 14.0f * static_cast<float>(i)) << c.what;
            EXPECT_EQ(line.height, 14) << c.what;
        }
    }

    // Counts, offsets and flags of a wrapped paragraph.
    text_static_2d* t = make_text(10.5f * A, 1000);
    set_text(t, "aa bb cc dd\nee");
    ASSERT_EQ(line_codes(t), (Lines{"aa bb cc ", "dd\n", "ee\n"}));
    const TextLines& lines = *t->LINES;
    EXPECT_EQ(lines[0].first, 0);
    EXPECT_EQ(lines[0].count, 9);
    EXPECT_EQ(lines[0].space_count, 2) << "the break space is no space of the line";
    EXPECT_EQ(lines[0].glyph_count, 8);
    EXPECT_FALSE(lines[0].ends_paragraph);
    EXPECT_EQ(lines[1].first, 9);
    EXPECT_EQ(lines[1].count, 3);
    EXPECT_TRUE(lines[1].ends_paragraph);
    EXPECT_FALSE(lines[1].ends_text);
    EXPECT_TRUE(lines[2].ends_text);
    EXPECT_FLOAT_EQ(t->base.native.x, 9 * A) << "the widest pen, the break space included";
    EXPECT_FLOAT_EQ(t->base.native.y, 42);
}

// A tag inside the part of a line that is read again for word wrap acts once: its closing tag ends it.
TEST_F(TextLayout, WrappedLinesReadTheirTagsOnce) {
    text_static_2d* t = make_text(10.5f * A, 1000);
    tag_style(t, "b", 0xFF0000FF);
    set_text(t, "aa <b>bb cccccccc</b> d");
    ASSERT_EQ(line_codes(t), (Lines{"aa bb ", "cccccccc d\n"}));
    const TextLine& second = (*t->LINES)[1];
    ASSERT_EQ(second.spans.size(), 2u);
    EXPECT_EQ(style_table_entry(second.spans[0].style).font_color, 0xFF0000FFu);
    EXPECT_EQ(style_table_entry(second.spans[1].style).font_color, 0x000000FFu) << "b is closed";
}

TEST_F(TextLayout, FirstVisibleLineAndCharacterScroll) {
    text_static_2d* t = make_text(100, 1000);
    t->first_visible_line = 2;
    set_text(t, "a\nb\nc\nd");
    EXPECT_EQ(line_codes(t), (Lines{"c\n", "d\n"}));
    EXPECT_EQ(t->line_count, 4);
    EXPECT_EQ(t->last_visible_line, 3);
    EXPECT_EQ(t->LINES->front().y, 0) << "dropped lines take no room";
    EXPECT_FLOAT_EQ(t->base.native.y, 28);

    // Characters before the first visible one are skipped, their newlines with them.
    t->first_visible_line = 0;
    t->first_visible_character = 3;
    set_text(t, "a\nb\nc\nd");
    EXPECT_EQ(line_codes(t), (Lines{"\n", "c\n", "d\n"}));
    EXPECT_EQ(t->LINES->front().first, 3);
}

TEST_F(TextLayout, PasswordsAreMasked) {
    text_static_2d* t = make_text(10.5f * A, 1000);
    t->hide_password = true;
    set_text(t, "ab c\nd e");
    EXPECT_EQ(line_codes(t), (Lines{"\u00B7\u00B7\u00B7\u00B7\n", "\u00B7\u00B7\u00B7\n"}));
    EXPECT_EQ(t->LINES->front().space_count, 0) << "a masked space is no space";
    // Long masked text breaks by characters, masked spaces kept.
    set_text(t, "aaaaa aaaaa aa");
    EXPECT_EQ(line_codes(t), (Lines{"\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7",
                                    "\u00B7\u00B7\u00B7\u00B7\n"}));
}

// Formatting marks draw spaces and newlines with visible glyphs; the codes and advances stay.
TEST_F(TextLayout, FormattingMarksShowSpacesAndNewlines) {
    style_stack_reset();
    style_stack_push(base);
    float scale = 0;
    const Glyph* dot = text_glyph(0x00B7, &scale);
    const Glyph* pilcrow = text_glyph(0x00B6, &scale);
    ASSERT_TRUE(dot && pilcrow);
    for (bool marks : {false, true}) {
        text_static_2d* t = make_text(500, 100);
        t->formatting_marks = marks;
        set_text(t, "a b");
        const std::vector<PlacedGlyph>& glyphs = t->LINES->front().spans.front().glyphs;
        ASSERT_EQ(glyphs.size(), 4u);
        EXPECT_EQ(glyphs[1].code, u' ');
        EXPECT_FLOAT_EQ(glyphs[1].advance, A);
        EXPECT_EQ(glyphs[1].glyph, marks ? dot : nullptr);
        EXPECT_EQ(glyphs[3].code, u'\n');
        EXPECT_EQ(glyphs[3].advance, 0);
        EXPECT_EQ(glyphs[3].glyph, marks ? pilcrow : nullptr);
        EXPECT_FLOAT_EQ(t->LINES->front().width, 3 * A);
    }
}

TEST_F(TextLayout, TheLastVisibleLineEndsInAnEllipsis) {
    struct Case {
        const char* what;
        bool multiline;
        float height;
        Lines lines;
    };
    const Case cases[] = {
            {"the line before the overflow line", true, 28, {"aaaa bbbb ", "cccc dd...", "eeee ffff "}},
            {"without multiline the first line", false, 1000, {"aaaa bb...", "cccc dddd ", "eeee ffff ", "g\n"}},
    };
    for (const Case& c : cases) {
        text_static_2d* t = make_text(10.5f * A, c.height);
        t->ellipsis = true;
        t->multiline = c.multiline;
        set_text(t, "aaaa bbbb cccc dddd eeee ffff g");
        EXPECT_EQ(line_codes(t), c.lines) << c.what;
        const TextLine& line = (*t->LINES)[c.multiline ? 1 : 0];
        const TextSpan& span = line.spans.back();
        ASSERT_GE(span.glyphs.size(), 3u);
        const PlacedGlyph& first_dot = span.glyphs[span.glyphs.size() - 3];
        EXPECT_FLOAT_EQ(first_dot.x, 7 * A) << c.what;
        EXPECT_FLOAT_EQ(span.glyphs.back().x, 9 * A) << c.what;
        EXPECT_EQ(first_dot.size_left, 0);
        EXPECT_EQ(span.glyphs.back().size_left, 1);
        EXPECT_FLOAT_EQ(line.width, 7 * A) << c.what << ": the dots are not counted";
    }
    // A line that ends the text gets no dots.
    text_static_2d* t = make_text(10.5f * A, 1000);
    t->ellipsis = true;
    set_text(t, "aaaa bbbb cccc");
    EXPECT_EQ(line_codes(t), (Lines{"aaaa bbbb ", "cccc\n"}));
}

TEST_F(TextLayout, TheEmptyTextShowsOnlyWithoutTheFocus) {
    style* hint = make_style("hint");
    *hint = *base;
    hint->font_color = 0x808080FF;
    hint->CHANGED |= STYLE_FONT_COLOR;
    text_static_2d* t = make_text(500, 100);
    t->empty_text = strings("type here");
    t->empty_style = hint;
    set_text(t, "");
    EXPECT_EQ(line_codes(t), (Lines{"type here\n"}));
    EXPECT_EQ(style_table_entry(t->LINES->front().spans.front().style).font_color, 0x808080FFu);
    layer->set_focus(&t->base.base.base);
    set_text(t, "");
    EXPECT_TRUE(t->LINES->empty());
    EXPECT_EQ(t->line_count, 0);
    EXPECT_EQ(t->last_visible_line, -1);
    // A text of its own is laid out in the base style whatever the focus.
    set_text(t, "x");
    EXPECT_EQ(style_table_entry(t->LINES->front().spans.front().style).font_color, 0x000000FFu);

    // Without any style nothing is laid out.
    t->style = nullptr;
    set_text(t, "x");
    EXPECT_TRUE(t->LINES->empty());
    EXPECT_EQ(t->last_visible_line, INT32_MAX);
}

TEST_F(TextLayout, NoRoomNoLines) {
    for (vec2 size : {vec2{0, 100}, vec2{100, 0}, vec2{-5, 100}}) {
        text_static_2d* t = make_text(size.x, size.y);
        set_text(t, "some text");
        EXPECT_TRUE(t->LINES->empty());
        EXPECT_EQ(t->line_count, 0);
        EXPECT_EQ(t->last_visible_line, 0);
        EXPECT_EQ(t->last_visible_character, 0);
        EXPECT_EQ(t->base.native.x, 0);
    }
}

// A style that draws nothing (no positive size) places no glyph, yet its text still counts one line
// per line feed. A font file that cannot be read is no such style: the default family draws the text,
// in the same lines.
TEST_F(TextLayout, UndrawnTextStillBreaksAtLineFeeds) {
    struct Case {
        const char* text;
        int32_t lines;
    } cases[] = {{"ab", 1}, {"one\ntwo", 2}, {"one\n\nthree\n", 4}};
    for (bool no_size : {true, false}) {
        if (no_size) {
            base->font_size = 0;
        } else {
            base->font_size = 14;
            base->font_filename = strings("/nonexistent/quorel-font.ttf");
        }
        base->CHANGED |= STYLE_FONT_FILENAME | STYLE_FONT_SIZE;
        for (const Case& c : cases) {
            text_static_2d* t = make_text(100, 100);
            set_text(t, c.text);
            EXPECT_EQ(t->LINES->empty(), no_size) << c.text << " " << no_size;
            EXPECT_EQ(t->line_count, c.lines) << c.text << " " << no_size;
            EXPECT_EQ(t->last_visible_line, c.lines - 1) << c.text << " " << no_size;
        }
    }
}

// A character wider than the object sits alone on its line, also with lines of no height.
TEST_F(TextLayout, CharactersWiderThanTheObjectStillAdvance) {
    base->line_spacing = 0;
    base->CHANGED |= STYLE_LINE_SPACING;
    for (bool word_wrap : {true, false}) {
        text_static_2d* t = make_text(0.5f * A, 10);
        t->word_wrap = word_wrap;
        set_text(t, "abc");
        EXPECT_EQ(line_codes(t), (Lines{"a", "b", "c"})) << word_wrap;
        EXPECT_EQ(t->line_count, 3) << word_wrap;
        EXPECT_TRUE(t->LINES->back().ends_text) << word_wrap;
    }
}

// The line that passes the bottom edge is counted once and is the last in LINES; native ends above it.
TEST_F(TextLayout, TheOverflowLineIsCountedOnce) {
    text_static_2d* t = make_text(100, 21);
    set_text(t, "a\nb\nc");
    EXPECT_EQ(line_codes(t), (Lines{"a\n", "b\n"}));
    EXPECT_EQ(t->line_count, 2);
    EXPECT_EQ(t->last_visible_line, 1);
    EXPECT_FALSE(t->LINES->front().overflow);
    EXPECT_TRUE(t->LINES->back().overflow);
    EXPECT_FLOAT_EQ(t->LINES->back().y, 14);
    EXPECT_FLOAT_EQ(t->base.native.y, 14);
}

}  // namespace
