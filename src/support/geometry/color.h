// The script type `color`: one unsigned 32-bit value 0xRRGGBBAA (red in the top byte, alpha in the
// lowest, 255 opaque) passed by value as a plain integer.
//
// Colour text is read as "0x" and up to eight hexadecimal digits, as "color.NAME" / "colour.NAME"
// (prefix compared without regard to case, NAME exactly), or as a signed decimal; text that is none
// of these gives 0 without a report. The text form written is the unsigned decimal, so it does not
// read back for values above 0x7FFFFFFF.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/values/string_utils.h"
#include "support/values/var_utils.h"

class Layer;

// True for 0-9, A-F, a-f.
bool is_hex_digit(char32_t c);
// 0..15 for a hexadecimal digit, 0 for any other character.
uint32_t hex_digit_value(char32_t c);

// How the colour parser asks a layer's type registry for a named constant of the `color` class. The
// registry installs its answer when it exists; until then, and on a thread without a current layer,
// the built-in keyword table (color_keywords.h) answers. Null restores the table.
using ColorConstantLookup = bool (*)(Layer* layer, std::string_view name, uint32_t* value);
void set_color_constant_lookup(ColorConstantLookup lookup);

// The colour a text names (see the module comment); 0 for null or empty.
uint32_t color_from_string(const string* s);
// The grey of a colour: L = 0.239 r + 0.686 g + 0.075 b (single-precision weights, truncated) in red,
// green and blue; alpha kept. White becomes 254, 254, 254.
uint32_t color_to_grey(uint32_t color);
// The sepia tone of a colour; alpha kept.
uint32_t color_to_sepia(uint32_t color);

extern "C" {
// The value as an unsigned decimal ("%u").
string* to__PZ6string__Z5color(uint32_t color);
// The same for the pointed-to value; "0" for null.
string* to__PZ6string__PZ5color(const uint32_t* color);
// "color".
string* typeof__PZ6string__Z5color(uint32_t color);
string* typeof__PZ6string__PZ5color(const uint32_t* color);
// color_from_string.
uint32_t to__Z5color__PZ6string(const string* s);
// A new variant of type color holding the value.
VAR* to__PZ3var__Z5color(uint32_t color);
// The variant converted to color (var_convert); 0 for null.
uint32_t to__Z5color__PZ3var(const VAR* v);
// The same 32 bits, in both directions.
uint32_t to__Z5color__j(uint32_t value);
uint32_t to__j__Z5color(uint32_t color);
// The pointed-to value; 0 for null.
uint32_t to__j__PZ5color(const uint32_t* color);
// Stores the value; a null target does nothing.
void aS__v__PZ5colorZ5color(uint32_t* target, uint32_t color);
// color_to_grey, under three names.
uint32_t to_monochrome__Z5color__Z5color(uint32_t color);
uint32_t to_grey_scale__Z5color__Z5color(uint32_t color);
uint32_t to_gray_scale__Z5color__Z5color(uint32_t color);
// color_to_sepia.
uint32_t to_sepia__Z5color__Z5color(uint32_t color);
}
