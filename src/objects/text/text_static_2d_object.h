// The text_static_2d script class: styled markup text laid out inside the object's size and drawn as
// glyph quads. Every assignment of one of its properties lays the text out again at once, so the
// result members (line_count, last_visible_line, last_visible_character, native) are current when
// the assignment returns; the model is rebuilt by the draw step when the object is dirty.
//
// Invariant: the object's mesh component list is borrowed from MODEL (never owned), and LINES,
// SPANS and MODEL are freed only by the next layout or the destructor.
#pragma once

#include <cstdint>

#include "objects/text/text_records.h"

// The draw step installed as RENDER_CALLBACK: lays out and rebuilds the model when dirty; 0 (draw).
int32_t text_static_2d_draw_step(object* self);

extern "C" {
void C1__v__PZ14text_static_2d(text_static_2d* self);
void D1__v__PZ14text_static_2d(text_static_2d* self);
// One body for every property that lays the text out again: dirty, then layout and alignment.
void on_set_text__v__PZ14text_static_2d(text_static_2d* self);
void on_set_empty_text__v__PZ14text_static_2d(text_static_2d* self);
void on_set_style__v__PZ14text_static_2d(text_static_2d* self);
void on_set_empty_style__v__PZ14text_static_2d(text_static_2d* self);
void on_set_flow_target__v__PZ14text_static_2d(text_static_2d* self);
void on_set_first_visible_line__v__PZ14text_static_2d(text_static_2d* self);
void on_set_first_visible_character__v__PZ14text_static_2d(text_static_2d* self);
void on_set_multiline__v__PZ14text_static_2d(text_static_2d* self);
void on_set_word_wrap__v__PZ14text_static_2d(text_static_2d* self);
void on_set_formatting_marks__v__PZ14text_static_2d(text_static_2d* self);
void on_set_hide_password__v__PZ14text_static_2d(text_static_2d* self);
void on_set_ellipsis__v__PZ14text_static_2d(text_static_2d* self);
}
