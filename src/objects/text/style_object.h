// The style script class: a named bundle of text properties. Assigning a property only records it
// in CHANGED; a text shows the change at its next layout.
//
// Invariant: a bit of CHANGED, once set, is never cleared.
#pragma once

#include "objects/text/text_records.h"

extern "C" {
// The object header, every property at its default, CHANGED 0.
void C1__v__PZ5style(style* self);
// Nothing to release.
void D1__v__PZ5style(style* self);
void on_set_font_color__v__PZ5style(style* self);
void on_set_font_filename__v__PZ5style(style* self);
void on_set_font_index__v__PZ5style(style* self);
void on_set_family__v__PZ5style(style* self);
void on_set_font_size__v__PZ5style(style* self);
void on_set_tracking__v__PZ5style(style* self);
void on_set_kerning__v__PZ5style(style* self);
void on_set_italic__v__PZ5style(style* self);
void on_set_hinted__v__PZ5style(style* self);
void on_set_bold__v__PZ5style(style* self);
void on_set_underline__v__PZ5style(style* self);
void on_set_valign__v__PZ5style(style* self);
void on_set_voffset__v__PZ5style(style* self);
void on_set_aspect_ratio__v__PZ5style(style* self);
void on_set_line_spacing__v__PZ5style(style* self);
void on_set_align__v__PZ5style(style* self);
void on_set_bullet_style__v__PZ5style(style* self);
void on_set_bullet__v__PZ5style(style* self);
void on_set_orphan_count__v__PZ5style(style* self);
void on_set_indent_first__v__PZ5style(style* self);
void on_set_margin_left__v__PZ5style(style* self);
void on_set_margin_right__v__PZ5style(style* self);
void on_set_margin_top__v__PZ5style(style* self);
void on_set_margin_bottom__v__PZ5style(style* self);
}
