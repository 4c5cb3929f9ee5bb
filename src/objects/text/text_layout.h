// The text layout: markup with named styles switched on and off by tags, lines broken inside the
// object's size by words or characters, an ellipsis on the last visible line, line alignment, and
// the model of glyph quads the text object draws.
//
// Invariants:
// - The style table only grows: an index it gave out stays valid for the life of the process, and
//   equal property values share one entry.
// - The style stack and the current style are process-wide, rebuilt at the start of every layout;
//   two layouts never interleave (main thread only).
// - After text_layout and text_align_lines, LINES holds the visible lines in order, SPANS every span
//   of them in line order, each span's line_index and flat_index its place in both.
#pragma once

#include <cstdint>
#include <string>

#include "host/fonts/font_style.h"
#include "objects/text/text_records.h"

// A style's 23 property values as the style table keeps them (strings copied), with the mask of the
// properties that were assigned on the style the entry was made from.
struct StyleValues {
    uint32_t font_color = 0x000000FF;
    std::u16string font_filename;
    int32_t font_index = 0;
    std::u16string family;
    float font_size = 0;
    float tracking = 0;
    float kerning = 1;
    bool italic = false;
    bool hinted = false;
    int32_t bold = 400;
    int32_t underline = 0;
    int32_t valign = 0;
    float voffset = 0;
    float aspect_ratio = 1;
    float line_spacing = 1;
    int32_t align = 0;
    int32_t bullet_style = 0;
    std::u16string bullet;
    int32_t orphan_count = 0;
    float indent_first = 0;
    float margin_left = 0;
    float margin_right = 0;
    float margin_top = 0;
    float margin_bottom = 0;
    int32_t changed = 0;

    // Equal when the 23 properties are (the mask is not compared).
    bool same_properties(const StyleValues& other) const;
    // What the font manager reads of these values.
    FontStyle font_style() const;
};

// The values of a style object (null strings read as empty).
StyleValues style_values_of(const style* s);

// Style table and stack.
int32_t style_intern(const StyleValues& values);
const StyleValues& style_table_entry(int32_t index);
int32_t style_table_size();
void style_stack_reset();
void style_stack_push(const style* s);
// Pushes a table entry (what style_stack_push does once the style is interned).
void style_stack_push_entry(int32_t index);
void style_stack_pop(int32_t index);
void style_apply_set(int32_t index);
// The style in force at the current point of the layout (its table entry), and its table index.
const StyleValues& current_style();
int32_t current_style_index();

// The layout pass: fills LINES, line_count, last_visible_line, last_visible_character and native.
void text_layout(text_static_2d* self);
// The alignment pass: fills SPANS, the span indexes, line x, the justification extras and glyph x.
void text_align_lines(text_static_2d* self);
// A new, unfinished model builder holding the glyph quads (and the debug rectangles when asked for).
ModelBuilder* text_build_model(text_static_2d* self);
// Turns the builder's material groups into mesh components, replaces MODEL with it (the old one is
// destroyed) and makes the object's mesh component list borrow its components.
void text_install_model(text_static_2d* self, ModelBuilder* builder);
// Frees LINES, SPANS, MODEL and LAID_OUT (the object's mesh component list is released by the
// caller).
void text_free_layout(text_static_2d* self);

// Whether LINES and SPANS are the layout and alignment of the object as it now is: laid out and
// aligned from the same markup, size, flags, focus of an empty text, and style objects (its own and
// those its tags name) with the same values.
bool text_layout_is_current(const text_static_2d* self);

// Glyph lookups of the layout since the process started: answered from the glyphs it remembers per
// style, and asked of the font manager (whose own cache counts its hits and misses).
struct TextGlyphStats {
    uint64_t remembered = 0;
    uint64_t asked = 0;
};
TextGlyphStats text_glyph_stats();

// The markup text of the object as UTF-16 (empty for a null string).
std::u16string text_markup(const string* s);

// Where the model finds the SYSTEM object whose show_bounding_rectangle and debug_color ask for the
// spans' debug rectangles; installed by the runtime's wiring. Without one no rectangles are drawn.
struct SYSTEM;
using TextSystemSource = SYSTEM* (*)();
void set_text_system_source(TextSystemSource source);
