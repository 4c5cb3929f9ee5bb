// The records of the text classes (style, text_static_2d, text_editable_2d) and of the layout results
// a text object keeps: lines, spans and placed glyphs.
//
// The three class records are laid out as compiled code lays out the script classes: the base record
// first, then the class's own members in declaration order with natural x86-64 alignment. Strings
// are the runtime's string objects (null means empty); references to other objects are plain
// pointers. Upper-case members are the runtime's own state.
//
// Layout results: every offset counts UTF-16 units of the object's markup text (tags, escapes and
// entities included). SPANS points into LINES and is valid only while LINES is unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "objects/visual/visual_records.h"
#include "support/core/object.h"
#include "support/geometry/vector_types.h"
#include "support/values/string_utils.h"

struct Glyph;
class ModelBuilder;
struct TextLayoutKey;

// Bits of style::CHANGED: which properties a script has assigned.
enum StyleChangedBit : int32_t {
    STYLE_FONT_COLOR = 0x1,
    STYLE_FONT_FILENAME = 0x2,
    STYLE_FONT_INDEX = 0x4,
    STYLE_FAMILY = 0x8,
    STYLE_FONT_SIZE = 0x10,
    STYLE_TRACKING = 0x20,
    STYLE_KERNING = 0x40,
    STYLE_ITALIC = 0x80,
    STYLE_BOLD = 0x100,
    STYLE_UNDERLINE = 0x200,
    STYLE_VALIGN = 0x400,
    STYLE_VOFFSET = 0x800,
    STYLE_ASPECT_RATIO = 0x1000,
    STYLE_LINE_SPACING = 0x2000,
    STYLE_ALIGN = 0x4000,
    STYLE_BULLET_STYLE = 0x8000,
    STYLE_BULLET = 0x10000,
    STYLE_ORPHAN_COUNT = 0x20000,
    STYLE_INDENT_FIRST = 0x40000,
    STYLE_MARGIN_LEFT = 0x80000,
    STYLE_MARGIN_RIGHT = 0x100000,
    STYLE_MARGIN_TOP = 0x200000,
    STYLE_MARGIN_BOTTOM = 0x400000,
    STYLE_HINTED = 0x800000,
};

// Line alignments (style::align).
enum TextAlign : int32_t { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2, ALIGN_FULL = 3, ALIGN_LOOSE = 4 };

struct style {
    object base;
    uint32_t font_color;  // 0xRRGGBBAA
    string* font_filename;
    int32_t font_index;
    string* family;
    float font_size;
    float tracking;
    float kerning;
    bool italic;
    bool hinted;
    int32_t bold;
    int32_t underline;
    int32_t valign;
    float voffset;
    float aspect_ratio;
    float line_spacing;
    int32_t align;
    int32_t bullet_style;
    string* bullet;
    int32_t orphan_count;
    float indent_first;
    float margin_left;
    float margin_right;
    float margin_top;
    float margin_bottom;
    int32_t CHANGED;
};

// One character position laid out by the text layout.
struct PlacedGlyph {
    int32_t code = 0;           // the code point drawn (after escapes, entities and masking)
    int32_t source_offset = 0;  // of the character in the markup
    uint16_t size_right = 1;    // markup units the character occupies (2 escape, 4 to 6 entity)
    uint16_t size_left = 0;     // markup units of the previous character of the same layout
    float scale_x = 1, scale_y = 1;  // bucket-to-size scale of the glyph
    float advance = 0;               // pen advance in object units
    float kerning = 0;               // pair kerning in object units
    float x = 0;                     // pen position relative to the line
    float y = 0;                     // offset from the baseline (a synthesised macron only)
    // Bidirectional embedding level: odd for a character read right to left, whose caret stands at
    // its right edge. 0 on a line of left-to-right text only.
    uint8_t level = 0;
    bool added = false;              // not a character of the markup (the ellipsis's dots)
    const Glyph* glyph = nullptr;    // none: nothing drawn, the advance still counts
};

// A stretch of one line laid in one style.
struct TextSpan {
    int32_t first = -1;  // markup offset of its first character; -1 while empty
    int32_t count = 0;
    float x = 0, y = 0;  // relative to the line
    float width = 0;
    float height = 0;  // line_spacing × font_size of its style
    std::vector<PlacedGlyph> glyphs;
    int32_t style = 0;  // index in the style table
    int32_t line_index = 0;
    int32_t flat_index = 0;  // position in SPANS
};

struct TextLine {
    int32_t first = -1;  // markup offset where the line begins; -1 while empty
    int32_t count = 0;   // markup units, a consumed newline or break space included
    float x = 0, y = 0;
    float width = 0;  // content width without trailing spaces
    float height = 0;
    float space_extra = 0;  // justification: extra advance after each space
    float glyph_extra = 0;  // loose justification: extra advance after each glyph
    int32_t space_count = 0;
    int32_t glyph_count = 0;
    bool ends_paragraph = false;
    bool ends_text = false;
    bool overflow = false;  // passed the bottom edge (only ever the last line)
    // Its glyphs are in visual order with some read right to left (text_order_line); spans are then
    // runs of one style and one direction, and a caret's place depends on its character's direction.
    bool bidirectional = false;
    bool right_to_left = false;  // the paragraph's base direction
    // Holds a character from U+0590 on, so it may need putting in visual order; a line without one
    // is left-to-right text and is not looked at again.
    bool may_be_mixed = false;
    std::vector<TextSpan> spans;
};

using TextLines = std::vector<TextLine>;
using TextSpanList = std::vector<TextSpan*>;

struct text_static_2d {
    visobj_2d base;
    string* text;
    string* empty_text;
    struct style* style;
    struct style* empty_style;
    text_static_2d* flow_target;
    int32_t first_visible_line;
    int32_t last_visible_line;
    int32_t line_count;
    int32_t first_visible_character;
    int32_t last_visible_character;
    bool multiline;
    bool word_wrap;
    bool formatting_marks;
    bool hide_password;
    bool ellipsis;
    TextLines* LINES;     // owned
    TextSpanList* SPANS;  // owned list of pointers into LINES
    ModelBuilder* MODEL;  // owned; the object's mesh components are borrowed from it
    TextLayoutKey* LAID_OUT;  // owned; what LINES was laid out from (null: not laid out)
};

struct text_editable_2d {
    text_static_2d base;
    object* LAST_FOCUS;
    int32_t cursor_offset;
    int32_t selection_offset;
    vec2 cursor_pos;
    vec2 selection_pos;
    bool insert_mode;
    bool tip_visible;
    int32_t tip_default_mode;
    vec2 tip_size;
    vec2 tip_position;
    void* _hwndTip;  // no input panel here: always null
    void* _pTip;
    int32_t SIZE_LEFT;
    int32_t SIZE_RIGHT;
    bool AT_END_OF_TEXT;
};

static_assert(std::is_standard_layout_v<style> && std::is_standard_layout_v<text_static_2d> &&
              std::is_standard_layout_v<text_editable_2d>);
static_assert(offsetof(style, font_color) == sizeof(object) && offsetof(text_static_2d, text) == sizeof(visobj_2d) &&
              offsetof(text_editable_2d, LAST_FOCUS) == sizeof(text_static_2d));
