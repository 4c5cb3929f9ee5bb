// The markup: spans per style switched by tags, closing tags out of order or of styles not open,
// unknown style names, attributes, escapes and entities with their markup sizes, and the style
// table's sharing of equal styles.
#include <gtest/gtest.h>

#include "helpers/log_capture.h"
#include "unit/objects/text/text_test_layer.h"

namespace {

class TextMarkup : public TextLayer {};

// The style table entry of each span of the first line, with the span's codes.
std::vector<std::pair<std::string, const StyleValues*>> spans_of(const text_static_2d* t) {
    std::vector<std::pair<std::string, const StyleValues*>> out;
    for (const TextSpan& span : t->LINES->front().spans)
        out.emplace_back(TextLayer::codes_of(span), &style_table_entry(span.style));
    return out;
}

TEST_F(TextMarkup, TagsSwitchStylesSpanBySpan) {
    text_static_2d* t = make_text(500, 100);
    tag_style(t, "b", 0xFF0000FF);
    LogCapture log;
    set_text(t, "a<b>c</b>d");
    ASSERT_EQ(t->LINES->size(), 1u);
    auto spans = spans_of(t);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].first, "a");
    EXPECT_EQ(spans[1].first, "c");
    EXPECT_EQ(spans[2].first, "d\n");
    EXPECT_EQ(spans[0].second->font_color, 0x000000FFu);
    EXPECT_EQ(spans[1].second->font_color, 0xFF0000FFu);
    EXPECT_EQ(spans[1].second->font_size, 14) << "the tag changes only what the style assigned";
    EXPECT_EQ(spans[2].second, spans[0].second) << "the base style again after the close";
    const TextLine& line = t->LINES->front();
    EXPECT_EQ(line.first, 0);
    EXPECT_EQ(line.count, 11) << "the whole markup and the consumed newline";
    EXPECT_EQ(line.spans[1].first, 4);
    EXPECT_EQ(line.spans[1].count, 1);
    EXPECT_FLOAT_EQ(line.spans[1].x, A);
    EXPECT_FLOAT_EQ(line.spans[2].x, 2 * A);
    EXPECT_FLOAT_EQ(line.width, 3 * A);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextMarkup, ClosingTagsOutOfOrderAndOfClosedStyles) {
    text_static_2d* t = make_text(500, 100);
    style* b = tag_style(t, "b", 0xFF0000FF);
    b->bold = 700;
    b->CHANGED |= STYLE_BOLD;
    tag_style(t, "i", 0x00FF00FF);
    {
        // A style that is not open is closed silently; x and y stay in b.
        LogCapture log;
        set_text(t, "<b>x</i>y</b>z");
        auto spans = spans_of(t);
        ASSERT_EQ(spans.size(), 3u);
        EXPECT_EQ(spans[0].second->font_color, 0xFF0000FFu);
        EXPECT_EQ(spans[1].second->font_color, 0xFF0000FFu);
        EXPECT_EQ(spans[2].second->font_color, 0x000000FFu);
        EXPECT_EQ(spans[2].second->bold, 400);
        EXPECT_TRUE(log.lines().empty());
    }
    {
        // b closed under i: the warning, then y in the base style with i's assigned properties.
        LogCapture log;
        set_text(t, "<b><i>x</b>y</i>z");
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("styles are incorrectly nested."), std::string::npos);
        auto spans = spans_of(t);
        ASSERT_EQ(spans.size(), 3u);
        EXPECT_EQ(spans[0].second->font_color, 0x00FF00FFu);
        EXPECT_EQ(spans[0].second->bold, 700);
        EXPECT_EQ(spans[1].first, "y");
        EXPECT_EQ(spans[1].second->font_color, 0x00FF00FFu);
        EXPECT_EQ(spans[1].second->bold, 400);
        EXPECT_EQ(spans[2].second->font_color, 0x000000FFu);
    }
}

TEST_F(TextMarkup, UnknownStylesAndAttributes) {
    text_static_2d* t = make_text(500, 100);
    tag_style(t, "b", 0xFF0000FF);
    {
        LogCapture log;
        set_text(t, "<zz>x</zz>");
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("style 'zz' not found."), std::string::npos);
        EXPECT_EQ(line_codes(t), std::vector<std::string>{"x\n"});
    }
    // Attributes, quoted values holding ">" and spaces included, change nothing.
    set_text(t, "a<b x='1 >' y = \"2>\" z=w_1 flag>c</b>d");
    auto spans = spans_of(t);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].first, "c");
    EXPECT_EQ(spans[1].second->font_color, 0xFF0000FFu);
    EXPECT_EQ(spans[2].second->font_color, 0x000000FFu);

    // A tag cut off by the end of the text ends there; its line still counts.
    set_text(t, "ab<b x='");
    EXPECT_EQ(t->line_count, 1);
    EXPECT_EQ(line_codes(t), std::vector<std::string>{"ab"});
    EXPECT_TRUE(t->LINES->front().ends_paragraph);
}

TEST_F(TextMarkup, EscapesAndEntitiesWithTheirSizes) {
    struct Case {
        const char* markup;
        const char* shown;
        std::vector<int> sizes;  // size_right of each record, the newline's included
    };
    const Case cases[] = {
            {"&lt;b&gt;", "<b>\n", {4, 1, 4, 1}},
            {"\\<b>", "<b>\n", {2, 1, 1, 1}},
            {"&amp;&quot;&apos;", "&\"'\n", {5, 6, 6, 1}},
            {"\\\\\\>", "\\>\n", {2, 2, 1}},
            {"&x \\q&amp", "&x \\q&amp\n", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        text_static_2d* t = make_text(500, 100);
        set_text(t, c.markup);
        ASSERT_EQ(t->LINES->size(), 1u) << c.markup;
        EXPECT_EQ(line_codes(t)[0], c.shown) << c.markup;
        std::vector<int> sizes, lefts, expected_lefts;
        int previous = 0, offset = 0;
        for (const PlacedGlyph& g : t->LINES->front().spans.front().glyphs) {
            sizes.push_back(g.size_right);
            lefts.push_back(g.size_left);
            EXPECT_EQ(g.source_offset, offset) << c.markup;
            offset += g.size_right;
        }
        for (int size : c.sizes) {
            expected_lefts.push_back(previous);
            previous = size;
        }
        EXPECT_EQ(sizes, c.sizes) << c.markup;
        EXPECT_EQ(lefts, expected_lefts) << c.markup;
    }
    // The three tokens are 9 units; the line also holds the newline it consumed.
    text_static_2d* t = make_text(500, 100);
    set_text(t, "&lt;b&gt;");
    EXPECT_EQ(t->LINES->front().count, 10);
    EXPECT_EQ(t->LINES->front().spans.front().count, 9);
}

TEST_F(TextMarkup, EqualStylesShareOneTableEntry) {
    style* one = make_style("one");
    style* two = make_style("two");
    for (style* s : {one, two}) {
        s->font_size = 30;
        s->CHANGED |= STYLE_FONT_SIZE;
    }
    const int32_t index = style_intern(style_values_of(one));
    const int32_t size = style_table_size();
    EXPECT_EQ(style_intern(style_values_of(two)), index);
    EXPECT_EQ(style_table_size(), size);
    two->family = strings("Other");
    EXPECT_NE(style_intern(style_values_of(two)), index);
    EXPECT_EQ(style_table_entry(index).font_size, 30);

    // A null string equals an empty one; the mask is not compared.
    StyleValues plain = style_values_of(one);
    plain.changed = 0;
    EXPECT_EQ(style_intern(plain), index);
    one->bullet = strings("");
    EXPECT_EQ(style_intern(style_values_of(one)), index);
}

}  // namespace
