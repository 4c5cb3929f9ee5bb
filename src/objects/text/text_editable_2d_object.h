// The text_editable_2d script class: text_static_2d with a blinking caret, an anchored selection,
// caret movement, insertion that escapes markup characters, deletion, and cut, copy and paste
// through the system clipboard. The text stays markup; every offset is a markup offset.
//
// Invariant: after a cursor refresh, cursor_offset is the offset the layout gives for cursor_pos,
// and selection_offset never lies beyond the end of the text.
#pragma once

#include <cstdint>

#include "objects/text/text_records.h"

// The draw step installed as RENDER_CALLBACK: the text's model plus the selection and the caret,
// and the caret's blink colour every frame; 0 (draw).
int32_t text_editable_2d_draw_step(object* self);

extern "C" {
void C1__v__PZ16text_editable_2d(text_editable_2d* self);
// The program replaced the text: the view goes back to the first line and the caret to the end of
// a single-line text or the start of a multi-line one, with no selection.
void text_editable_text_replaced(text_editable_2d* self);
void D1__v__PZ16text_editable_2d(text_editable_2d* self);

void set_insert_mode__v__PZ16text_editable_2d(text_editable_2d* self);
void set_replace_mode__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_left__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_right__v__PZ16text_editable_2d(text_editable_2d* self);
void select_left__v__PZ16text_editable_2d(text_editable_2d* self);
void select_right__v__PZ16text_editable_2d(text_editable_2d* self);
void select_up__v__PZ16text_editable_2d(text_editable_2d* self);
void select_down__v__PZ16text_editable_2d(text_editable_2d* self);
void select_to_end_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void select_to_start_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void select_to_end_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void select_to_start_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void select_none__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_left__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_right__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_up__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_down__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_to_end_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_to_start_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_to_end_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_to_start_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void insert_right__v__PZ16text_editable_2di(text_editable_2d* self, int32_t character);
void cut__v__PZ16text_editable_2d(text_editable_2d* self);
void paste__v__PZ16text_editable_2d(text_editable_2d* self);
void copy__v__PZ16text_editable_2d(text_editable_2d* self);
// The methods declared for scripts that do nothing (one native under thirteen export names).
void delete_line__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_to_end_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_to_start_of_line__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_to_end_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void delete_to_start_of_text__v__PZ16text_editable_2d(text_editable_2d* self);
void select_line__v__PZ16text_editable_2d(text_editable_2d* self);
void select_word__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_right_extend__v__PZ16text_editable_2d(text_editable_2d* self);
void cursor_down_extend__v__PZ16text_editable_2d(text_editable_2d* self);
void insert_left__v__PZ16text_editable_2di(text_editable_2d* self, int32_t character);
void insert_line__v__PZ16text_editable_2d(text_editable_2d* self);
void goto__v__PZ16text_editable_2d(text_editable_2d* self);
void goto_line__v__PZ16text_editable_2d(text_editable_2d* self);

void on_set_cursor_pos__v__PZ16text_editable_2d(text_editable_2d* self);
void on_set_selection_pos__v__PZ16text_editable_2d(text_editable_2d* self);
void on_set_insert_mode__v__PZ16text_editable_2d(text_editable_2d* self);
void on_set_tip_visible__v__PZ16text_editable_2d(text_editable_2d* self);
void on_set_tip_default_mode__v__PZ16text_editable_2d(text_editable_2d* self);
void on_set_tip_position__v__PZ16text_editable_2d(text_editable_2d* self);

// Focus gained and lost (bound on text_editable_2d under text_static_2d's export names).
void sF__v__PZ14text_static_2d(text_static_2d* self);
void cF__v__PZ14text_static_2d(text_static_2d* self);
}
