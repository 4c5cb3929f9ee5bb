// A test layer for the text classes: style objects set up by hand (every property at its default, the
// ones a test assigns marked in CHANGED), text objects laid out in the layer's tree with the styles
// their markup names as children, the committed monospaced font at 14 units (its glyph bucket, so
// scales are 1), and readers that turn the layout results into plain text for comparisons.
#pragma once

#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/script_strings.h"
#include "host/assets/asset_caches.h"
#include "host/fonts/font_glyphs.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_static_2d_object.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/text_codecs.h"
#include "unit/host/fonts/font_test_fonts.h"

class TextLayer : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        ASSERT_TRUE(process_asset_caches());
        base = make_style("base");
        base->font_filename = strings(wide_to_utf8_string(upright_font_path()));
        base->font_size = 14;
        base->CHANGED |= STYLE_FONT_FILENAME | STYLE_FONT_SIZE;
        FontStyle fs = style_values_of(base).font_style();
        float scale = 0;
        const Glyph* a = font_get_glyph(&fs, 'a', &scale);
        ASSERT_TRUE(a);
        ASSERT_FLOAT_EQ(scale, 1.0f);
        A = a->advance;
    }

    void TearDown() override {
        for (text_static_2d* t : texts) D1__v__PZ14text_static_2d(t);
        LayerFixture::TearDown();
    }

    // A style object with every property at its default, under parent (top level for null).
    style* make_style(const char* name, object* parent = nullptr) {
        auto* s = reinterpret_cast<style*>(make_object(TYPE_STYLE, name, sizeof(style)));
        s->font_color = 0x000000FF;
        s->font_filename = s->family = s->bullet = nullptr;
        s->font_index = 0;
        s->font_size = s->tracking = 0;
        s->kerning = 1;
        s->italic = s->hinted = false;
        s->bold = 400;
        s->underline = s->valign = s->bullet_style = s->orphan_count = s->align = 0;
        s->voffset = s->indent_first = s->margin_left = s->margin_right = s->margin_top = s->margin_bottom = 0;
        s->aspect_ratio = s->line_spacing = 1;
        s->CHANGED = 0;
        layer->tree_add(parent, &s->base);
        return s;
    }

    // A style under the text whose markup names it, with the given colour assigned.
    style* tag_style(text_static_2d* t, const char* name, uint32_t color) {
        style* s = make_style(name, &t->base.base.base);
        s->font_color = color;
        s->CHANGED |= STYLE_FONT_COLOR;
        return s;
    }

    // A text object of the given size with the base style, not yet laid out.
    text_static_2d* make_text(float width, float height) {
        auto* t = reinterpret_cast<text_static_2d*>(make_object(TYPE_TEXT_STATIC_2D, nullptr, sizeof(text_static_2d)));
        C1__v__PZ14text_static_2d(t);
        t->base.base.base.type = TYPE_TEXT_STATIC_2D;
        t->base.size = {width, height};
        t->style = base;
        layer->tree_add(nullptr, &t->base.base.base);
        texts.push_back(t);
        return t;
    }

    // Assigns the text as a script does (the setter lays it out).
    void set_text(text_static_2d* t, const std::string& utf8) {
        t->text = utf8.empty() ? nullptr : strings(utf8);
        on_set_text__v__PZ14text_static_2d(t);
    }

public:
    // The codes of a span's records as UTF-8 ("\n" for a newline record).
    static std::string codes_of(const TextSpan& span) {
        std::u16string out;
        for (const PlacedGlyph& g : span.glyphs) {
            if (g.code > 0xFFFF) {
                const int32_t v = g.code - 0x10000;
                out += static_cast<char16_t>(0xD800 + (v >> 10));
                out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            } else {
                out += static_cast<char16_t>(g.code);
            }
        }
        return wide_to_utf8_string(out);
    }
    static std::string codes_of(const TextLine& line) {
        std::string out;
        for (const TextSpan& span : line.spans) out += codes_of(span);
        return out;
    }
    static std::vector<std::string> line_codes(const text_static_2d* t) {
        std::vector<std::string> out;
        for (const TextLine& line : *t->LINES) out.push_back(codes_of(line));
        return out;
    }

protected:
    ScriptStrings strings;
    style* base = nullptr;
    float A = 0;  // the advance of every character of the monospaced font at 14
    std::vector<text_static_2d*> texts;
};
