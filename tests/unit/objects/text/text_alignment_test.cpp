// Alignment: centre and right placement, full and loose justification reaching the right edge with
// the last line of a paragraph left alone, and the span list with its indexes.
#include <gtest/gtest.h>

#include "unit/objects/text/text_test_layer.h"

namespace {

class TextAlignment : public TextLayer {};

TEST_F(TextAlignment, LinesArePlacedByTheirFirstSpansAlign) {
    struct Case {
        const char* what;
        int32_t align;
        float line_x;        // of the first line, in character advances
        float space_extra;   // of the first line
        float second_glyph;  // x of the first line's second glyph
    };
    // Lines "aa bb cc " (8 wide, 2 spaces, 8 glyphs), "dd ee ff ", "gg" in 10.5 advances.
    const Case cases[] = {
            {"left", ALIGN_LEFT, 0, 0, 1},
            {"centre", ALIGN_CENTRE, 1.25f, 0, 1},
            {"right", ALIGN_RIGHT, 2.5f, 0, 1},
            {"full", ALIGN_FULL, 0, 1.25f, 1},
            {"loose", ALIGN_LOOSE, 0, 0.5f, 1 + 1.5f / 7},
    };
    for (const Case& c : cases) {
        base->align = c.align;
        base->CHANGED |= STYLE_ALIGN;
        text_static_2d* t = make_text(10.5f * A, 1000);
        set_text(t, "aa bb cc dd ee ff gg");
        ASSERT_EQ(line_codes(t), (std::vector<std::string>{"aa bb cc ", "dd ee ff ", "gg\n"})) << c.what;
        const TextLine& first = t->LINES->front();
        EXPECT_NEAR(first.x, c.line_x * A, 1e-3) << c.what;
        EXPECT_NEAR(first.space_extra, c.space_extra * A, 1e-3) << c.what;
        EXPECT_NEAR(first.spans[0].glyphs[1].x, c.second_glyph * A, 1e-3) << c.what;
        if (c.align == ALIGN_FULL || c.align == ALIGN_LOOSE) {
            for (size_t i = 0; i < 2; ++i) {
                const TextLine& line = (*t->LINES)[i];
                const PlacedGlyph& last = line.spans.back().glyphs[line.spans.back().glyphs.size() - 2];
                EXPECT_NEAR(last.x + last.advance, 10.5f * A, 1e-3) << c.what << ": the last glyph ends at the edge";
                EXPECT_NEAR(line.width, 10.5f * A, 1e-3) << c.what;
            }
            const TextLine& last_line = t->LINES->back();
            EXPECT_EQ(last_line.x, 0) << c.what;
            EXPECT_EQ(last_line.space_extra, 0) << c.what;
            EXPECT_FLOAT_EQ(last_line.spans[0].glyphs[1].x, A) << c.what << ": the paragraph's last line stays left";
        } else {
            EXPECT_NEAR(t->base.native.x, c.line_x * A + (c.align == ALIGN_LEFT ? 9 : 8) * A, 1e-3) << c.what;
        }
    }
}

TEST_F(TextAlignment, SpansAreListedWithTheirIndexes) {
    text_static_2d* t = make_text(10.5f * A, 1000);
    tag_style(t, "b", 0xFF0000FF);
    set_text(t, "a<b>b</b>c\nd<b>e");
    ASSERT_EQ(t->LINES->size(), 2u);
    ASSERT_EQ(t->SPANS->size(), 5u);
    const std::pair<int32_t, const char*> expected[] = {{0, "a"}, {0, "b"}, {0, "c\n"}, {1, "d"}, {1, "e\n"}};
    for (size_t i = 0; i < 5; ++i) {
        const TextSpan* span = (*t->SPANS)[i];
        EXPECT_EQ(span->flat_index, static_cast<int32_t>(i));
        EXPECT_EQ(span->line_index, expected[i].first);
        EXPECT_EQ(codes_of(*span), expected[i].second);
        EXPECT_EQ(span, &(*t->LINES)[static_cast<size_t>(span->line_index)].spans[i < 3 ? i : i - 3]);
    }
}

}  // namespace
