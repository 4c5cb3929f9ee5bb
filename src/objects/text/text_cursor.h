// The caret and selection of an editable text: keeping cursor_offset in step with cursor_pos,
// scrolling by whole lines so the caret stays visible, moving by character and line, inserting
// escaped characters and text, and deleting the selection (its markup goes to the clipboard unless
// the text is a password).
//
// Invariant: after text_edit_refresh_cursor, cursor_offset is the offset the layout gives for
// cursor_pos and selection_offset is not beyond the end of the markup. Every edit keeps the offsets
// it uses inside the markup, whatever a script stored in them. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "objects/text/text_records.h"

// Lays the text out again (layout and alignment) when the object is dirty; the flag stays set for
// the draw step, which rebuilds the model.
void text_edit_relayout_if_dirty(text_static_2d* self);
// The layout pass text_edit_relayout_if_dirty runs; tests put a layout of fixed metrics in its place.
// Null restores the text layout.
using TextRelayout = void (*)(text_static_2d* self);
void set_text_edit_relayout(TextRelayout relayout);

// Re-lays when dirty; cursor_offset, SIZE_LEFT, SIZE_RIGHT and AT_END_OF_TEXT from cursor_pos; an
// anchor beyond the text's end collapses onto the caret.
void text_edit_refresh_cursor(text_editable_2d* self);
// Moves cursor_pos to where cursor_offset is drawn, scrolling down a line at a time while the caret
// sits on the overflowing last line.
void text_edit_show_cursor(text_editable_2d* self);
// Scrolls a line at a time until the offset lies between the first visible line's start and the
// end of the last line that does not overflow.
void text_edit_scroll_to_offset(text_editable_2d* self, int32_t offset);

// One character left (scrolling up first when the caret is at the first visible line's start);
// false without a style or at the start of the text.
bool text_edit_move_left(text_editable_2d* self);
// One line up (scrolling when on the first visible line); false without a style or at the top.
bool text_edit_move_up(text_editable_2d* self);
// One line down (scrolling when the next line overflows); false without a style or at the bottom.
bool text_edit_move_down(text_editable_2d* self);

// Inserts the character (a UTF-16 unit or a code point) at the caret, written as "\<", "\>" or "\\"
// for the markup characters; in replace mode the character under the caret goes first. The caret
// moves past what was written.
void text_edit_insert_char(text_editable_2d* self, int32_t character);
// Inserts markup at the caret; caret and anchor move to its end.
void text_edit_insert_text(text_editable_2d* self, const std::u16string& markup);
// Removes the selected markup (putting it on the clipboard unless hide_password is set); caret and
// anchor move to the selection's start. Nothing without a selection.
void text_edit_delete_selection(text_editable_2d* self);
// Removes up to count markup units at the caret (nothing without a style).
void text_edit_remove_at_cursor(text_editable_2d* self, int32_t count);
// The selected markup (empty without a selection or with an offset outside the text).
std::u16string text_edit_selected_markup(const text_editable_2d* self);

// Plain text as markup: "<", ">" and "\" escaped with "\"; newlines dropped unless multiline, other
// control characters always (typing refuses them too).
std::u16string text_escape_plain(const std::u16string& plain, bool multiline);
