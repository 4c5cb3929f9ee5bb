// The steps the layout pass is made of, shared by the files of the text layout: the markup reader
// (tags, escapes, entities), the glyph lookup (masking, synthesised macrons) and the saved style
// state a word-wrapped line returns to.
//
// Invariant: nothing here keeps state of its own; the style stack and current style are the
// process-wide ones of text_layout.h.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/fonts/font_style.h"
#include "objects/text/text_layout.h"

struct Glyph;

// A tag read from the markup: its name, whether it closes, and the offset just after it.
struct MarkupTag {
    bool closing = false;
    std::u16string name;
    int32_t end = 0;
};

// Reads the tag that starts with "<" at pos: an optional "/", a name of letters, digits and "_",
// attributes read over (bare, single- or double-quoted values), any other character skipped, up to
// and including ">" or to the end of the text.
MarkupTag markup_read_tag(const std::u16string& text, int32_t pos);

// The character at pos outside tags with escapes ("\<", "\>", "\\") and entities ("&amp;", "&lt;",
// "&gt;", "&quot;", "&apos;") decoded; *size is the number of markup units it occupies.
char16_t markup_decode_char(const std::u16string& text, int32_t pos, int32_t* size);

// The style objects the tags of one layout named, each looked up and interned once: neither the
// object tree nor a style's values change while a text is laid out.
struct MarkupStyles {
    struct Named {
        std::u16string name;
        const style* object = nullptr;  // null: no style of that name
        int32_t entry = -1;             // its style table index
    };
    std::vector<Named> named;
};

// Applies a tag to the style stack: the first style object of that name under root (the text
// object) is pushed by an opening tag and popped by a closing one; an unknown name is logged at WARN
// and ignored. *styles remembers the names of the layout.
void markup_apply_tag(object* root, const MarkupTag& tag, MarkupStyles* styles);

// The style object of the name under root, as markup_apply_tag finds it.
const style* markup_find_style(object* root, const std::u16string& name);

// What a layout was made from (text_layout_is_current): recorded by the layout with the styles its
// tags named, marked aligned by the alignment, freed with the layout.
void text_layout_key_record(text_static_2d* self, const MarkupStyles& styles);
void text_layout_key_mark_aligned(text_static_2d* self);
void text_layout_key_free(text_static_2d* self);

// The style stack and current style at some point of a layout.
struct StyleState {
    std::vector<int32_t> stack;
    int32_t index = 0;
};
void style_state_save(StyleState* into);
void style_state_restore(const StyleState& state);

// The font manager's view of the current style, recomputed only when the current index changes.
const FontStyle& current_font_style();

// The glyph of a character in the current style, and its scale; null when the style has none.
const Glyph* text_glyph(int32_t code, float* scale);

// What the font manager answered for a code in one style: its glyph (null: none) and scale.
struct GlyphAnswer {
    const Glyph* glyph = nullptr;
    float scale = 1;
    bool asked = false;
};

// The glyphs of one style table entry: its font style and the answers for it. A stretch of text in
// one style finds them once, not per character; an entry stays where it is for as long as the style
// table (for ever). The answers stay valid because cached glyphs never move nor go, and a character
// no face has is remembered as such too: the faces a style can reach are loaded once and never
// change, so asking again (and fontconfig with it) would answer the same.
struct StyleGlyphs {
    static constexpr int32_t kTableCodes = 0x300;  // codes below this are answered from a table
    int32_t index = -1;
    FontStyle style;
    std::vector<GlyphAnswer> low;  // by code, below kTableCodes; made at the first lookup
    std::unordered_map<int32_t, GlyphAnswer> high;
    uint64_t remembered = 0;  // lookups answered from the answers (text_glyph_stats)
};
StyleGlyphs* text_style_glyphs(int32_t style_index);
// The lookup of a code not answered yet, or not in the table: asks the font manager once.
const Glyph* text_glyph_asking(StyleGlyphs* glyphs, int32_t code, float* scale);
// The glyph of a character in the entry's style, as text_glyph answers it in that style. Inline:
// the layout asks once per character.
inline const Glyph* text_glyph_in(StyleGlyphs* glyphs, int32_t code, float* scale) {
    if (static_cast<uint32_t>(code) < static_cast<uint32_t>(StyleGlyphs::kTableCodes) && !glyphs->low.empty()) {
        const GlyphAnswer& answer = glyphs->low[static_cast<size_t>(code)];
        if (answer.asked) {
            ++glyphs->remembered;
            *scale = answer.scale;
            return answer.glyph;
        }
    }
    return text_glyph_asking(glyphs, code, scale);
}
// The font manager's view of the entry's style.
inline const FontStyle& text_glyphs_font_style(const StyleGlyphs* glyphs) { return glyphs->style; }
// A glyph by style table entry (the ellipsis's dots).
const Glyph* text_glyph_of_entry(int32_t style_index, int32_t code, float* scale);

// A vowel with macron the font lacks, drawn as its base letter with a macron glyph above it.
struct MacronParts {
    const Glyph* base = nullptr;  // the base letter's glyph (null: not a macron vowel, or no base)
    float base_scale = 1;
    int32_t base_code = 0;
    const Glyph* macron = nullptr;  // U+00AF, "-" or "_"; null: the base letter alone
    float macron_scale = 1;
};
// The parts for code when it is one of the ten vowels with macron; base null otherwise.
MacronParts text_macron_parts(int32_t code);
// The offset of the synthesised macron from the pen and baseline (x, y), in object units.
void text_macron_offset(const MacronParts& parts, bool italic, float* x, float* y);

// Ends the last visible line of a text that goes on past it in three dots (the layout's last step
// when `ellipsis` is set).
void text_apply_ellipsis(text_static_2d* self);

// The presentation forms of the Arabic word a layout is in: the joining form of each of its letters,
// by markup offset from first.
struct ArabicWord {
    int32_t first = -1;
    std::vector<uint32_t> forms;
};
// The character at pos drawn in its joining form when it is an Arabic letter joined to its
// neighbours (the ligature of lam and alef takes the lam's place, the alef's becomes U+FEFF, drawn
// as nothing); any other character as it is. *word remembers the word for the next letters.
int32_t text_arabic_form(const std::u16string& src, int32_t pos, ArabicWord* word);

// Puts a laid-out line in visual order when it holds right-to-left text (see text_bidi.cpp).
void text_order_line(TextLine& line);

// Whether record i of a span is a synthesised macron (placed before its base letter, same offset).
bool is_macron_record(const std::vector<PlacedGlyph>& glyphs, size_t i);
