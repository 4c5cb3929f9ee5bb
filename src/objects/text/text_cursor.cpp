// Caret movement and editing of an editable text.
//
// Invariant: the markup offsets used to cut or splice the text are clamped into it first, so a
// script's out-of-range cursor_offset or selection_offset never reaches the string operations; the
// scrolling loops are bounded by the text's length, as each round moves the view by a whole line.
#include "objects/text/text_cursor.h"

#include <algorithm>
#include <cassert>

#include "objects/text/text_layout.h"
#include "objects/text/text_queries.h"
#include "platform/window/clipboard.h"
#include "support/values/string_utils.h"

namespace {

void layout_and_align(text_static_2d* self) {
    text_layout(self);
    text_align_lines(self);
}

// One pass serves every object. It is never null, because set_text_edit_relayout puts
// layout_and_align in place of a null argument, so it is called without a check.
TextRelayout g_relayout = layout_and_align;

text_static_2d* base_of(text_editable_2d* self) { return &self->base; }
bool& dirty_of(text_editable_2d* self) { return self->base.base.base.dirty; }

// How many rounds a scrolling loop may take: one per markup unit and a few more.
int32_t scroll_round_limit(const text_editable_2d* self) { return string_length(self->base.text) + 4; }

// The upper bound is the size itself, not the last index: an offset just past the last unit is
// valid for insert, erase and substr. With 5 units, -3 gives 0 and 9 gives 5.
int32_t clamp_offset(int32_t offset, const std::u16string& markup) {
    return std::clamp(offset, 0, static_cast<int32_t>(markup.size()));
}

// The markup of the object's text.
std::u16string markup_of(const text_editable_2d* self) { return string_to_wstring(self->base.text); }

// Replaces the object's text; the old string object goes back to the pool.
void set_markup(text_editable_2d* self, const std::u16string& markup) {
    // The old string is released only after the field points at the new one, so the object never
    // holds a released string.
    string* old = self->base.text;
    self->base.text = string_from_wstring(markup);
    string_release(old);
}

// The character as the markup writes it.
std::u16string escaped_character(int32_t character) {
    // A markup character becomes two units, so callers advance the caret by the length of the
    // result, not by one.
    switch (character) {
    case '<': return u"\\<";
    case '>': return u"\\>";
    case '\\': return u"\\\\";
    default: break;
    }
    // Beyond 16 bits a surrogate pair is written: 0x1F600 leaves v = 0xF600, whose upper bits give
    // 0xD83D and whose low ten bits give 0xDE00.
    if (character > 0xFFFF) {
        const int32_t v = character - 0x10000;
        return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
    }
    return std::u16string(1, static_cast<char16_t>(character));
}

// The selection as a range of the markup: false without a selection or with a negative offset;
// an end beyond the text stops at its end.
bool selection_range(const text_editable_2d* self, const std::u16string& markup, int32_t* from, int32_t* to) {
    if (self->cursor_offset == self->selection_offset || self->cursor_offset < 0 || self->selection_offset < 0)
        return false;
    *from = clamp_offset(std::min(self->cursor_offset, self->selection_offset), markup);
    *to = clamp_offset(std::max(self->cursor_offset, self->selection_offset), markup);
    // The range can still be empty here: offsets 7 and 9 in a text of 5 units both clamp to 5.
    return true;
}

}  // namespace

void set_text_edit_relayout(TextRelayout relayout) { g_relayout = relayout ? relayout : layout_and_align; }

void text_edit_relayout_if_dirty(text_static_2d* self) {
    if (self->base.base.dirty) g_relayout(self);
}

// The position is the source and the offset the result. Code that sets cursor_offset must call
// text_edit_show_cursor before the next refresh, or the refresh overwrites the new offset with the
// one for the old position.
void text_edit_refresh_cursor(text_editable_2d* self) {
    text_edit_relayout_if_dirty(base_of(self));
    const TextHit hit = text_offset_at_point(base_of(self), self->cursor_pos);
    self->cursor_offset = hit.offset;
    self->SIZE_LEFT = hit.size_left;
    self->SIZE_RIGHT = hit.size_right;
    self->AT_END_OF_TEXT = hit.at_end_of_text;
    if (string_length(self->base.text) < self->selection_offset) self->selection_offset = self->cursor_offset;
    // cursor_offset counts as a bound too, because the line above copies it into the anchor
    // without comparing it with the text's length.
    assert(self->selection_offset <= std::max(string_length(self->base.text), self->cursor_offset));
}

// The reverse of text_edit_refresh_cursor: the offset is kept and the position derived from it,
// again in each round, since scrolling changes where the offset is drawn.
void text_edit_show_cursor(text_editable_2d* self) {
    text_static_2d* text = base_of(self);
    for (int32_t round = scroll_round_limit(self); round > 0; --round) {
        text_edit_relayout_if_dirty(text);
        text_offset_position(text, self->cursor_offset, &self->cursor_pos);
        const int32_t line = text_line_at_point(text, self->cursor_pos);
        if (line < 0 || !(*text->LINES)[line].overflow) return;
        text->first_visible_line += 1;
        // Without the flag the next round would skip the layout and test the same lines again,
        // scrolling on until the rounds run out.
        dirty_of(self) = true;
    }
}

void text_edit_scroll_to_offset(text_editable_2d* self, int32_t offset) {
    text_static_2d* text = base_of(self);
    for (int32_t round = scroll_round_limit(self); round > 0; --round) {
        text_edit_relayout_if_dirty(text);
        if (text_has_no_lines(text)) {
            text->first_visible_line = 0;
            return;
        }
        // With begin 10 and end 25, offset 4 scrolls back a line, 25 stays and 30 scrolls forward.
        // On the first line of the text there is nothing to scroll back to, so only the end is
        // tested.
        const int32_t begin = text->LINES->front().first;
        const int32_t end = text_visible_end(text);
        if (offset < begin && text->first_visible_line > 0)
            text->first_visible_line -= 1;
        else if (offset <= end)
            return;
        else
            text->first_visible_line += 1;
        dirty_of(self) = true;
    }
}

bool text_edit_move_left(text_editable_2d* self) {
    text_static_2d* text = base_of(self);
    if (!text->style) return false;
    // With the caret at or before the first visible line's start, the character to its left lies
    // above the view, so the view moves first.
    if (text->first_visible_line > 0 &&
        (text_has_no_lines(text) || text->LINES->front().first >= self->cursor_offset)) {
        text->first_visible_line -= 1;
        dirty_of(self) = true;
        // Takes cursor_pos from the unchanged offset in the scrolled layout. Otherwise the refresh
        // below would read the old point against shifted lines and get another offset.
        text_edit_show_cursor(self);
    }
    text_edit_refresh_cursor(self);
    if (self->cursor_offset <= 0) return false;
    // SIZE_LEFT comes from the refresh just above and counts markup units: with offset 7 and a
    // size of 2 the caret goes to 5.
    self->cursor_offset -= self->SIZE_LEFT;
    dirty_of(self) = true;
    text_edit_show_cursor(self);
    // delete_left relies on this result: it removes the character right of the caret only after a
    // successful move.
    return true;
}

bool text_edit_move_up(text_editable_2d* self) {
    text_static_2d* text = base_of(self);
    if (!text->style) return false;
    text_edit_refresh_cursor(self);
    const int32_t line = text_line_at_point(text, self->cursor_pos);
    const int32_t span = text_span_at_x(text, line, self->cursor_pos);
    if (span >= 0 && line > 0) {
        // Only y changes; x is kept, and the refresh below finds the offset at that x in the new
        // line.
        self->cursor_pos.y = (*text->LINES)[line - 1].y;
    } else if (text->first_visible_line > 0) {
        // The point stays where it is and the lines move under it, so the refresh finds the caret
        // in the preceding line.
        text->first_visible_line -= 1;
    } else {
        return false;
    }
    dirty_of(self) = true;
    text_edit_refresh_cursor(self);
    return true;
}

bool text_edit_move_down(text_editable_2d* self) {
    text_static_2d* text = base_of(self);
    if (!text->style) return false;
    text_edit_refresh_cursor(self);
    const int32_t line = text_line_at_point(text, self->cursor_pos);
    const int32_t span = text_span_at_x(text, line, self->cursor_pos);
    const int32_t count = text_has_no_lines(text) ? 0 : static_cast<int32_t>(text->LINES->size());
    if (span >= 0 && line < count - 1) {
        const TextLine& next = (*text->LINES)[line + 1];
        // A line that overflows is not entered; the view scrolls instead and the caret keeps its
        // point.
        if (next.overflow)
            text->first_visible_line += 1;
        else
            self->cursor_pos.y = next.y;
    } else if (count > 0 && text->LINES->back().overflow) {
        text->first_visible_line += 1;
    } else {
        // This result also ends the loop in move_to_end_of_text.
        return false;
    }
    dirty_of(self) = true;
    text_edit_refresh_cursor(self);
    return true;
}

// The anchor is left alone here; insert_right deletes the selection before the call and collapses
// it afterwards.
void text_edit_insert_char(text_editable_2d* self, int32_t character) {
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    std::u16string markup = markup_of(self);
    const std::u16string written = escaped_character(character);
    int32_t at = static_cast<int32_t>(markup.size());
    if (!self->AT_END_OF_TEXT) {
        at = clamp_offset(self->cursor_offset, markup);
        // A negative count would convert to a huge unsigned one and erase the rest of the text,
        // hence the lower bound of 0.
        if (!self->insert_mode) markup.erase(at, std::max(0, self->SIZE_RIGHT));
    }
    markup.insert(at, written);
    set_markup(self, markup);
    self->cursor_offset = at + static_cast<int32_t>(written.size());
    dirty_of(self) = true;
    text_edit_show_cursor(self);
}

// The text goes in as it is, without escaping; paste runs text_escape_plain on it first.
void text_edit_insert_text(text_editable_2d* self, const std::u16string& inserted) {
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    std::u16string markup = markup_of(self);
    const int32_t at = self->AT_END_OF_TEXT ? static_cast<int32_t>(markup.size())
                                            : clamp_offset(self->cursor_offset, markup);
    markup.insert(at, inserted);
    set_markup(self, markup);
    dirty_of(self) = true;
    self->cursor_offset = self->selection_offset = at + static_cast<int32_t>(inserted.size());
    text_edit_scroll_to_offset(self, self->cursor_offset);
    text_edit_show_cursor(self);
}

std::u16string text_edit_selected_markup(const text_editable_2d* self) {
    const std::u16string markup = markup_of(self);
    int32_t from = 0, to = 0;
    if (!selection_range(self, markup, &from, &to)) return {};
    return markup.substr(from, to - from);
}

// Cutting, deleting, typing and pasting over a selection all come through here, so each can
// replace the clipboard's content. That is why paste reads the clipboard before calling this.
void text_edit_delete_selection(text_editable_2d* self) {
    if (!self->base.style) return;
    text_edit_refresh_cursor(self);
    std::u16string markup = markup_of(self);
    int32_t from = 0, to = 0;
    if (!selection_range(self, markup, &from, &to)) return;
    // A password never leaves the object: its selection is deleted without a copy.
    if (!self->base.hide_password && to > from) clipboard_set_text(markup.substr(from, to - from));
    markup.erase(from, to - from);
    set_markup(self, markup);
    self->cursor_offset = self->selection_offset = from;
    dirty_of(self) = true;
    // The selection's start may lie above the view, and text_edit_show_cursor scrolls only
    // downwards, so this has to come first.
    text_edit_scroll_to_offset(self, from);
    text_edit_show_cursor(self);
}

// Neither refreshes the caret nor marks the object dirty: remove_right refreshes before the call,
// then sets the flag and shows the caret.
void text_edit_remove_at_cursor(text_editable_2d* self, int32_t count) {
    if (!self->base.style) return;
    std::u16string markup = markup_of(self);
    const int32_t at = clamp_offset(self->cursor_offset, markup);
    markup.erase(at, std::max(0, count));
    set_markup(self, markup);
}

std::u16string text_escape_plain(const std::u16string& plain, bool multiline) {
    std::u16string markup;
    markup.reserve(plain.size());
    for (char16_t c : plain) {
        // The backslash can go in before the filters below because none of them drops these three
        // characters, so it never stands alone: "a<b" becomes "a\<b".
        if (c == u'<' || c == u'>' || c == u'\\') markup += u'\\';
        if (c == u'\n' && !multiline) continue;
        // What typing refuses is not pasted either: control characters (tabs, carriage returns,
        // the delete character and the C1 controls); a newline only as the text's line break.
        if (c != u'\n' && (c < 0x20 || (c >= 0x7F && c < 0xA0))) continue;
        markup += c;
    }
    return markup;
}
