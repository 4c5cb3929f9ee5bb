// The text_editable_2d class: construction, the script methods, the property setters and the focus
// handlers. The text input panel of other systems is not part of this runtime (the player brings its
// own on-screen keyboard): _hwndTip and _pTip stay null and the tip_* properties only keep their
// values.
//
// Every export accepts a null object and then does nothing.
//
// Invariant: every method leaves selection_offset equal to cursor_offset when it is a "cursor_" or
// editing form; the "select_" forms move only the caret, so the anchor stays where it was.
#include "objects/text/text_editable_2d_object.h"

#include <algorithm>
#include <cfloat>

#include "objects/text/text_cursor.h"
#include "objects/text/text_queries.h"
#include "objects/text/text_static_2d_object.h"
#include "platform/window/clipboard.h"
#include "support/core/error_log.h"
#include "support/values/string_utils.h"

namespace {

text_static_2d* text_of(text_editable_2d* self) { return &self->base; }
void mark_dirty(text_editable_2d* self) { self->base.base.base.dirty = true; }
void collapse_selection(text_editable_2d* self) { self->selection_offset = self->cursor_offset; }
bool has_selection(const text_editable_2d* self) { return self->selection_offset != self->cursor_offset; }

// The caret one character right (over all the markup units of that character); the record that
// ends the layout's last line stands after the text, so the caret stops at the text's end.
void move_right(text_editable_2d* self) {
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    const int32_t end = std::max(self->cursor_offset, string_length(self->base.text));
    self->cursor_offset = std::min(self->cursor_offset + self->SIZE_RIGHT, end);
    mark_dirty(self);
    text_edit_show_cursor(self);
}

// The caret to an x of its line: dirty, then the offset taken again from the position.
void move_to_x(text_editable_2d* self, float x) {
    self->cursor_pos.x = x;
    mark_dirty(self);
    text_edit_refresh_cursor(self);
}

void move_to_start_of_text(text_editable_2d* self) {
    self->base.first_visible_character = 0;
    self->base.first_visible_line = 0;
    self->cursor_pos = {0, 0};
    mark_dirty(self);
    text_edit_refresh_cursor(self);
}

void move_to_end_of_text(text_editable_2d* self) {
    // Each round moves a line or scrolls one: the text's length bounds the rounds.
    for (int32_t rounds = string_length(self->base.text) + 4; rounds > 0 && text_edit_move_down(self); --rounds) {
    }
    self->cursor_pos = {FLT_MAX, FLT_MAX};
    mark_dirty(self);
    text_edit_refresh_cursor(self);
}

// Removes the character right of the caret (its markup units as the last refresh found them).
void remove_right(text_editable_2d* self) {
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    text_edit_remove_at_cursor(self, self->SIZE_RIGHT);
    mark_dirty(self);
    text_edit_show_cursor(self);
}

// Whether a typed character belongs in the text: a newline only in a multi-line text, otherwise no
// control character, no lone surrogate and nothing beyond Unicode. Characters beyond ASCII count as
// printable whatever the process's locale says.
bool typeable(const text_editable_2d* self, int32_t c) {
    if (c == '\n') return self->base.multiline;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF && c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

extern "C" {

void C1__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    C1__v__PZ14text_static_2d(&self->base);
    self->LAST_FOCUS = nullptr;
    self->cursor_offset = 0;
    self->selection_offset = 0;
    self->cursor_pos = {0, 0};
    self->selection_pos = {0, 0};
    self->insert_mode = true;
    self->tip_visible = false;
    self->tip_default_mode = 0;
    self->tip_size = {0, 0};
    self->tip_position = {0, 0};
    self->_hwndTip = nullptr;
    self->_pTip = nullptr;
    self->SIZE_LEFT = 0;
    self->SIZE_RIGHT = 0;
    self->AT_END_OF_TEXT = false;
    self->base.base.base.RENDER_CALLBACK = text_editable_2d_draw_step;
}

void D1__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    D1__v__PZ14text_static_2d(&self->base);
}

void set_insert_mode__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    self->insert_mode = true;
    mark_dirty(self);
}

void set_replace_mode__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    self->insert_mode = false;
    mark_dirty(self);
}

void select_none__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    collapse_selection(self);
}

void select_left__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    text_edit_move_left(self);
}

void cursor_left__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    text_edit_move_left(self);
    collapse_selection(self);
}

void select_right__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_right(self);
}

void cursor_right__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_right(self);
    collapse_selection(self);
}

void select_up__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (self->base.multiline) text_edit_move_up(self);
}

void cursor_up__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (!self->base.multiline) return;
    text_edit_move_up(self);
    collapse_selection(self);
}

void select_down__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (self->base.multiline) text_edit_move_down(self);
}

void cursor_down__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (!self->base.multiline) return;
    text_edit_move_down(self);
    collapse_selection(self);
}

void select_to_start_of_line__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_x(self, 0);
}

void cursor_to_start_of_line__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_x(self, 0);
    collapse_selection(self);
}

void select_to_end_of_line__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_x(self, FLT_MAX);
}

void cursor_to_end_of_line__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_x(self, FLT_MAX);
    collapse_selection(self);
}

void select_to_start_of_text__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_start_of_text(self);
}

void cursor_to_start_of_text__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_start_of_text(self);
    collapse_selection(self);
}

void select_to_end_of_text__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_end_of_text(self);
}

void cursor_to_end_of_text__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    move_to_end_of_text(self);
    collapse_selection(self);
}

void delete_left__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (has_selection(self)) {
        text_edit_delete_selection(self);
    } else if (text_edit_move_left(self)) {
        remove_right(self);
    }
    collapse_selection(self);
}

void delete_right__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (has_selection(self))
        text_edit_delete_selection(self);
    else
        remove_right(self);
    collapse_selection(self);
}

void cut__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    text_edit_delete_selection(self);
}

void copy__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    // A password is never copied out of the object.
    if (self->base.hide_password) return;
    const std::u16string selected = text_edit_selected_markup(self);
    if (!selected.empty()) clipboard_set_text(selected);
}

void insert_right__v__PZ16text_editable_2di(text_editable_2d* self, int32_t character) {
    if (!self) return;
    if (!typeable(self, character)) return;
    text_edit_delete_selection(self);
    text_edit_insert_char(self, character);
    collapse_selection(self);
}

void paste__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    std::u16string plain;
    if (!clipboard_get_text(&plain)) plain.clear();
    text_edit_delete_selection(self);
    text_edit_insert_text(self, text_escape_plain(plain, self->base.multiline));
}

// The methods declared for scripts that have no behaviour: one body under every name.
void text_editable_2d_does_nothing(text_editable_2d*) {}
#define QUOREL_TEXT_EDIT_NOTHING(name) void name(text_editable_2d*) __attribute__((alias("text_editable_2d_does_nothing")));
QUOREL_TEXT_EDIT_NOTHING(delete_line__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(delete_to_end_of_line__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(delete_to_start_of_line__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(delete_to_end_of_text__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(delete_to_start_of_text__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(select_line__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(select_word__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(cursor_right_extend__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(cursor_down_extend__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(insert_line__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(goto__v__PZ16text_editable_2d)
QUOREL_TEXT_EDIT_NOTHING(goto_line__v__PZ16text_editable_2d)
#undef QUOREL_TEXT_EDIT_NOTHING
// The same body: the character it is given is ignored like everything else (the extra argument
// register is never read, which the calling convention allows).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
void insert_left__v__PZ16text_editable_2di(text_editable_2d*, int32_t) __attribute__((alias("text_editable_2d_does_nothing")));
#pragma GCC diagnostic pop

void on_set_cursor_pos__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    const TextHit hit = text_offset_at_point(text_of(self), self->cursor_pos);
    self->cursor_offset = hit.offset;
    self->SIZE_LEFT = hit.size_left;
    self->SIZE_RIGHT = hit.size_right;
    self->AT_END_OF_TEXT = hit.at_end_of_text;
    mark_dirty(self);
}

void on_set_selection_pos__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    self->selection_offset = text_offset_at_point(text_of(self), self->selection_pos).offset;
    mark_dirty(self);
}

void on_set_insert_mode__v__PZ16text_editable_2d(text_editable_2d* self) {
    if (!self) return;
    mark_dirty(self);
}

// Left as they were, the scrolled view and the caret's point would belong to the old text: the
// next character typed would be placed from a line no longer there, over the one typed before it.
void text_editable_text_replaced(text_editable_2d* self) {
    if (!self) return;
    self->base.first_visible_character = 0;
    if (self->base.multiline) {
        cursor_to_start_of_text__v__PZ16text_editable_2d(self);
    } else {
        self->base.first_visible_line = 0;
        cursor_to_end_of_text__v__PZ16text_editable_2d(self);
    }
}

// Without an input panel the tip_* properties only keep the values the script gave them.
void on_set_tip_visible__v__PZ16text_editable_2d(text_editable_2d*) {}
void on_set_tip_default_mode__v__PZ16text_editable_2d(text_editable_2d*) __attribute__((alias("on_set_tip_visible__v__PZ16text_editable_2d")));
void on_set_tip_position__v__PZ16text_editable_2d(text_editable_2d*) __attribute__((alias("on_set_tip_visible__v__PZ16text_editable_2d")));

// Focus gained and lost: the caret appears or goes at the next draw.
void sF__v__PZ14text_static_2d(text_static_2d* self) {
    if (!self) return;
    log_printf(LOG_DEBUG2, "sF__v__PZ14text_static_2d");
    self->base.base.dirty = true;
}

void cF__v__PZ14text_static_2d(text_static_2d* self) {
    if (!self) return;
    log_printf(LOG_DEBUG2, "cF__v__PZ14text_static_2d");
    self->base.base.dirty = true;
}
}
