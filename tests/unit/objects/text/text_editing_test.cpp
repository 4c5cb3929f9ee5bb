// Editing an editable text laid out with fixed metrics: typing escapes markup characters and
// replaces whole characters, the caret moves over all units of a character, deletion and the
// clipboard methods (through a test clipboard), a password never reaching the clipboard, and
// scrolling by lines to keep the caret visible.
#include <gtest/gtest.h>

#include "objects/text/text_cursor.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_static_2d_object.h"
#include "support/values/string_utils.h"
#include "support/core/error_log.h"
#include "helpers/log_capture.h"
#include "helpers/text_edit_fixture.h"

namespace {

// The fixture provides the text, caret and selection helpers and a clipboard that counts writes in
// sets. The arguments of select are the anchor first, then the caret.
class TextEditing : public TextEditFixture {};

// Each case types one character into a new text and compares the markup and the caret, both in
// UTF-16 units. Typing "<" at 2 in "ab" adds a backslash and the character, so the caret ends at
// 4.
TEST_F(TextEditing, TypedCharactersAreEscapedAndReplaceWholeCharacters) {
    struct Case {
        const char* what;
        std::u16string markup;
        int32_t caret;  // -1: an empty text, the caret where the text ends
        bool replace, multiline;
        int32_t typed;
        std::u16string expected;
        // It grows by the units written, not by characters: U+1F600 is a surrogate pair and takes
        // the caret from 1 to 3. A refused character, such as a tab, leaves it where it was.
        int32_t expected_caret;
    };
    const Case cases[] = {
        {"markup character at the end", u"ab", 2, false, true, '<', u"ab\\<", 4},
        {"backslash inside", u"ab", 1, false, true, '\\', u"a\\\\b", 3},
        {"replace over an entity", u"x&amp;y", 1, true, true, 'z', u"xzy", 2},
        {"replace over an escape", u"x\\>y", 1, true, true, '>', u"x\\>y", 3},
        {"replace a plain character", u"ab", 0, true, true, 'c', u"cb", 1},
        {"into an empty text", u"", -1, false, true, 'q', u"q", 1},
        {"newline in a multi-line text", u"ab", 1, false, true, '\n', u"a\nb", 2},
        {"newline in a single-line text", u"ab", 1, false, false, '\n', u"ab", 1},
        {"tab", u"ab", 1, false, true, '\t', u"ab", 1},
        {"delete character", u"ab", 1, false, true, 0x7F, u"ab", 1},
        {"beyond ASCII", u"ab", 1, false, true, 0xE9, u"a\u00e9b", 2},
        {"beyond the first plane", u"ab", 1, false, true, 0x1F600, u"a\U0001F600b", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_editable_2d* t = make_text(c.markup, {200, 100}, c.multiline);
        // With -1 the caret is not placed at all, so the case also covers typing into an empty
        // text whose caret was never set by the test.
        if (c.caret >= 0) place_caret(t, c.caret);
        if (c.replace) set_replace_mode__v__PZ16text_editable_2d(t);
        insert_right__v__PZ16text_editable_2di(t, c.typed);
        EXPECT_EQ(markup(t), c.expected);
        EXPECT_EQ(t->cursor_offset, c.expected_caret);
        // Anchor and caret must meet after typing, also when the character was refused. Otherwise
        // the next key would act on a selection the user never made.
        EXPECT_EQ(t->selection_offset, t->cursor_offset);
    }
}

// The markup becomes "ab" at 0 and 1, the escape at 2 and 3, and its end at 4. Stepping left
// visits 4, 2 and 1, and stepping right visits 2 and 4. Offset 3, inside the escape, is never a
// caret position.
TEST_F(TextEditing, TheCaretMovesOverAllUnitsOfACharacter) {
    text_editable_2d* t = make_text(u"ab");
    place_caret(t, 2);
    insert_right__v__PZ16text_editable_2di(t, '<');
    ASSERT_EQ(markup(t), u"ab\\<");
    ASSERT_EQ(t->cursor_offset, 4);
    cursor_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 2) << "one step back over both units";
    cursor_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 1);
    cursor_right__v__PZ16text_editable_2d(t);
    cursor_right__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 4);
    cursor_to_start_of_line__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 0);
    cursor_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 0) << "nothing left of the start";
    // The select form moves just the caret, so the whole line from 0 to 4 becomes the selection.
    select_to_end_of_line__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 4);
    EXPECT_EQ(t->selection_offset, 0) << "the select form keeps the anchor";
}

// The entity takes units 1 to 4, so 5 is just behind it and 1 just before it. From either side one
// deletion removes all four units and leaves the caret at 1.
TEST_F(TextEditing, DeletingLeftAndRightRemovesWholeCharacters) {
    text_editable_2d* t = make_text(u"a&lt;b");
    place_caret(t, 5);
    delete_left__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"ab");
    EXPECT_EQ(t->cursor_offset, 1);
    t = make_text(u"a&lt;b");
    place_caret(t, 1);
    delete_right__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"ab");
    EXPECT_EQ(t->cursor_offset, 1);
    EXPECT_EQ(clipboard.sets, 0) << "a single character does not go to the clipboard";
}

// All three methods must treat a selection alike. Units 0 to 3 are removed, and the clipboard gets
// them as raw markup, so the escape is kept and not turned back into a plain character.
TEST_F(TextEditing, DeletingASelectionPutsItsMarkupOnTheClipboard) {
    using Method = void (*)(text_editable_2d*);
    const std::pair<const char*, Method> methods[] = {
        {"cut", cut__v__PZ16text_editable_2d},
        {"delete_left", delete_left__v__PZ16text_editable_2d},
        {"delete_right", delete_right__v__PZ16text_editable_2d},
    };
    for (auto& [name, method] : methods) {
        SCOPED_TRACE(name);
        text_editable_2d* t = make_text(u"x\\<y zz");
        select(t, 4, 0);  // the caret before the anchor
        // The clipboard is shared by the passes of the loop, so its counter starts again for each
        // method.
        clipboard.sets = 0;
        method(t);
        EXPECT_EQ(markup(t), u" zz");
        EXPECT_EQ(clipboard.text, u"x\\<y") << "the markup, escape included";
        EXPECT_EQ(clipboard.sets, 1);
        // The caret ends at the start of the removed range, and the anchor, which was at 4, must
        // follow it there.
        EXPECT_EQ(t->cursor_offset, 0);
        EXPECT_EQ(t->selection_offset, 0);
    }
}

TEST_F(TextEditing, CopyTakesTheSelectionAndLeavesTheClipboardWithoutOne) {
    text_editable_2d* t = make_text(u"hello world");
    clipboard.text = u"before";
    clipboard.has_text = true;
    place_caret(t, 3);
    copy__v__PZ16text_editable_2d(t);
    EXPECT_EQ(clipboard.text, u"before");
    // The counter is checked besides the text, because writing the same text again would otherwise
    // go unnoticed.
    EXPECT_EQ(clipboard.sets, 0);
    select(t, 6, 11);
    copy__v__PZ16text_editable_2d(t);
    EXPECT_EQ(clipboard.text, u"world");
    EXPECT_EQ(markup(t), u"hello world") << "copy leaves the text";
    EXPECT_EQ(t->selection_offset, 6);
}

// Paste has to read the clipboard before it deletes the selection, since the deletion puts "hello"
// there. Read afterwards, the clipboard would give back the text just removed.
TEST_F(TextEditing, PasteReplacesTheSelectionWithTheClipboardsEarlierText) {
    text_editable_2d* t = make_text(u"hello world", {200, 100}, false);
    clipboard.text = u"a<b\nc";
    clipboard.has_text = true;
    select(t, 0, 5);
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"a\\<bc world") << "escaped; the newline dropped in a single-line text";
    EXPECT_EQ(clipboard.text, u"hello") << "the replaced text";
    // "a<b" becomes four units with its escape, the newline is dropped and "c" makes five.
    EXPECT_EQ(t->cursor_offset, 5);
    EXPECT_EQ(t->selection_offset, 5);
    // Pasting again inserts what the deletion put there.
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"a\\<bchello world");
    // Nothing is selected now, so nothing is deleted: the five units of "hello" go in at 5 and the
    // caret moves to 10.
    EXPECT_EQ(t->cursor_offset, 10);
}

// The deletion does not depend on having something to insert: units 1 to 3 go and the caret stays
// at 1.
TEST_F(TextEditing, PasteWithoutClipboardTextStillDeletesTheSelection) {
    text_editable_2d* t = make_text(u"hello");
    select(t, 1, 4);
    paste__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"ho");
    EXPECT_EQ(t->cursor_offset, 1);
}

// Units 0 to 3 of "secret" are selected, so the deleting methods leave "et" and paste puts the
// clipboard's text before it. The edits work as usual and only the writing to the clipboard is
// left out.
TEST_F(TextEditing, APasswordNeverReachesTheClipboard) {
    using Method = void (*)(text_editable_2d*);
    const std::tuple<const char*, Method, std::u16string> methods[] = {
        {"copy", copy__v__PZ16text_editable_2d, u"secret"},
        {"cut", cut__v__PZ16text_editable_2d, u"et"},
        {"delete_left", delete_left__v__PZ16text_editable_2d, u"et"},
        {"delete_right", delete_right__v__PZ16text_editable_2d, u"et"},
        {"paste", paste__v__PZ16text_editable_2d, u"pastedet"},
    };
    for (auto& [name, method, left] : methods) {
        SCOPED_TRACE(name);
        text_editable_2d* t = make_text(u"secret");
        // Set before the method runs, as this flag is all that separates these cases from the ones
        // that do write to the clipboard.
        t->base.hide_password = true;
        clipboard.text = u"pasted";
        clipboard.has_text = true;
        clipboard.sets = 0;
        select(t, 0, 4);
        method(t);
        EXPECT_EQ(clipboard.sets, 0);
        EXPECT_EQ(clipboard.text, u"pasted");
        EXPECT_EQ(markup(t), left);
    }
}

// Each line takes three units, so a step up or down in the same column changes the offset by 3,
// from 4 to 7 and back. The view scrolls only when the caret would leave it.
TEST_F(TextEditing, CursorDownOnTheLastVisibleLineScrollsByOneLine) {
    // Lines at y 0 and 20 fit in 50 units; the third is laid but overflows.
    text_editable_2d* t = make_text(u"l0\nl1\nl2\nl3", {200, 50});
    ASSERT_EQ(t->base.LINES->size(), 3u);
    ASSERT_TRUE(t->base.LINES->back().overflow);
    place_caret(t, 4);  // "1" of "l1"
    cursor_down__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->base.first_visible_line, 1);
    EXPECT_EQ(t->cursor_offset, 7) << "the same column of l2, now the second visible line";
    // l1 is now the first visible line, so the caret can move up to it without scrolling.
    cursor_up__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 4);
    EXPECT_EQ(t->base.first_visible_line, 1);
    cursor_up__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->base.first_visible_line, 0) << "up on the first visible line scrolls back";
    EXPECT_EQ(t->cursor_offset, 1);
    cursor_up__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 1) << "nothing above the text";
}

TEST_F(TextEditing, StartAndEndOfTextScrollToTheirLine) {
    text_editable_2d* t = make_text(u"l0\nl1\nl2\nl3", {200, 50});
    cursor_to_end_of_text__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 11);
    EXPECT_EQ(t->base.first_visible_line, 2);
    EXPECT_FALSE(t->base.LINES->back().overflow);
    cursor_to_start_of_text__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 0);
    EXPECT_EQ(t->base.first_visible_line, 0);
}

// The new newline puts the caret at 6, on a third line from y 40 to 60, which is more than the 50
// units of height. One line of scrolling is enough to show it.
TEST_F(TextEditing, TypingOnTheOverflowingLineScrollsItIntoView) {
    text_editable_2d* t = make_text(u"l0\nl1\n", {200, 50});
    place_caret(t, 5);  // the newline ending l1
    insert_right__v__PZ16text_editable_2di(t, '\n');
    EXPECT_EQ(markup(t), u"l0\nl1\n\n");
    EXPECT_EQ(t->cursor_offset, 6);
    EXPECT_EQ(t->base.first_visible_line, 1) << "the caret's line overflowed: one line down";
}

TEST_F(TextEditing, TextReplacedByTheProgramStartsOver) {
    // Scrolled to its last lines, then replaced by the program: the view is back at the first line
    // and the next characters are typed one after the other, at the end of a single-line text and
    // at the start of a multi-line one.
    struct Case {
        const char* what;
        bool multiline;
        std::u16string replacement;
        std::u16string expected;
    };
    const Case cases[] = {
        {"emptied", true, u"", u"ne"},
        {"a multi-line text replaced", true, u"ab", u"neab"},
        {"a single-line text emptied", false, u"", u"ne"},
        {"a single-line text replaced", false, u"ab", u"abne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_editable_2d* t = make_text(u"l0\nl1\nl2\nl3", {200, 50});
        cursor_to_end_of_text__v__PZ16text_editable_2d(t);
        ASSERT_EQ(t->base.first_visible_line, 2);
        // Changed only after the scrolling above, so that single-line and multi-line cases start
        // from the same scrolled view.
        t->base.multiline = c.multiline;
        t->base.base.base.base.type = TYPE_TEXT_EDITABLE_2D;  // as the runtime's construction leaves it
        // The object's hold on its old string is given up before the pointer is overwritten, or
        // that string would leak.
        string_release(t->base.text);
        t->base.text = string_from_wstring(c.replacement);
        // Writing the field alone tells the object nothing; this handler is what makes it notice
        // the new text.
        on_set_text__v__PZ14text_static_2d(&t->base);
        // Two characters are typed because one would not show whether the caret moves on: if it
        // stayed in place, the result would read "en".
        insert_right__v__PZ16text_editable_2di(t, 'n');
        insert_right__v__PZ16text_editable_2di(t, 'e');
        EXPECT_EQ(markup(t), c.expected);
        EXPECT_EQ(t->base.first_visible_line, 0);
    }
}

// The markup still contains newlines, so there would be lines to move to. It is the single-line
// setting that stops both the cursor form and the select form.
TEST_F(TextEditing, UpAndDownDoNothingInASingleLineText) {
    text_editable_2d* t = make_text(u"l0\nl1\nl2", {200, 100}, false);
    place_caret(t, 1);
    cursor_down__v__PZ16text_editable_2d(t);
    select_down__v__PZ16text_editable_2d(t);
    EXPECT_EQ(t->cursor_offset, 1);
}

TEST_F(TextEditing, ScriptOffsetsOutsideTheTextAreHarmless) {
    text_editable_2d* t = make_text(u"abc");
    // Each pair is the caret, then the anchor. They cover an end past the text, a negative end,
    // and finally both ends outside on opposite sides. The text is not rebuilt between pairs, so
    // later ones meet what the earlier edits left.
    const int32_t bad[][2] = {{1000, 0}, {0, 1000}, {-5, 2}, {2, -5}, {1000, -1000}};
    for (auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << ", " << b[1]);
        t->cursor_offset = b[0];
        t->selection_offset = b[1];
        copy__v__PZ16text_editable_2d(t);
        // The pair is written again so that cut meets the same bad offsets, whatever copy did to
        // them.
        t->cursor_offset = b[0];
        t->selection_offset = b[1];
        cut__v__PZ16text_editable_2d(t);
        delete_right__v__PZ16text_editable_2d(t);
        insert_right__v__PZ16text_editable_2di(t, 'x');
        // After the edits the caret must be back within the markup; its end counts as inside,
        // because characters can be appended there.
        EXPECT_LE(t->cursor_offset, static_cast<int32_t>(markup(t).size()));
    }
    t->cursor_pos = {-50, -50};
    on_set_cursor_pos__v__PZ16text_editable_2d(t);
    // The anchor still holds a value from the loop. Without this line the insertion could replace
    // a range instead of appending.
    t->selection_offset = t->cursor_offset;
    EXPECT_TRUE(t->AT_END_OF_TEXT);
    insert_right__v__PZ16text_editable_2di(t, 'z');
    EXPECT_EQ(markup(t).back(), u'z') << "a caret above the text appends";
    EXPECT_EQ(t->cursor_offset, static_cast<int32_t>(markup(t).size()));
}

TEST_F(TextEditing, WithoutAStyleNothingMoves) {
    text_editable_2d* t = make_text(u"abc");
    place_caret(t, 1);
    // The style is taken away only after the caret was placed, so the text has been laid out and
    // has a valid caret when the calls begin.
    t->base.style = nullptr;
    EXPECT_FALSE(text_edit_move_left(t));
    EXPECT_FALSE(text_edit_move_down(t));
    insert_right__v__PZ16text_editable_2di(t, 'x');
    delete_right__v__PZ16text_editable_2d(t);
    select(t, 0, 2);
    t->base.style = nullptr;
    cut__v__PZ16text_editable_2d(t);
    EXPECT_EQ(markup(t), u"abc");
    // Cut was given units 0 and 1 as a selection, so it must neither remove them nor copy them.
    EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(TextEditing, FocusHandlersLogTheirNameAndMarkTheObjectDirty) {
    text_editable_2d* t = make_text(u"abc");
    LogCapture log;
    sF__v__PZ14text_static_2d(&t->base);
    EXPECT_TRUE(t->base.base.base.dirty);
    // Cleared between the two calls, so that the second check can pass only if cF marks the object
    // itself.
    t->base.base.base.dirty = false;
    cF__v__PZ14text_static_2d(&t->base);
    EXPECT_TRUE(t->base.base.base.dirty);
    for (const char* name : {"sF__v__PZ14text_static_2d", "cF__v__PZ14text_static_2d"}) {
        // The name and the level must appear in one and the same line; finding them in two
        // different lines is not enough.
        bool found = false;
        for (const std::string& line : log.lines())
            found |= line.find(name) != std::string::npos && line.find("DEBUG2") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
}

// The second argument tells whether the text is multi-line, which decides whether newlines are
// kept. "&" is not escaped. One literal is split after its hex escapes because the "d" or "e" that
// follows would be read as a further hex digit.
TEST_F(TextEditing, EscapingPlainText) {
    EXPECT_EQ(text_escape_plain(u"a<b>c\\d&e\nf", true), u"a\\<b\\>c\\\\d&e\nf");
    EXPECT_EQ(text_escape_plain(u"a\nb\n", false), u"ab");
    // Control characters, which typing refuses, are left out in both kinds of text.
    EXPECT_EQ(text_escape_plain(u"a\tb\rc\x7f" u"d\x85" u"e\x01", true), u"abcde");
    EXPECT_EQ(text_escape_plain(u"a\tb\r\nc", false), u"abc");
    EXPECT_EQ(text_escape_plain(u"\u00e9\U0001F600", false), u"\u00e9\U0001F600") << "beyond ASCII stays";
}

}  // namespace

namespace {

// No fixture is used, so there is no layer and no text either. The test passes if each call
// returns without touching the object.
TEST(TextEditableExports, EveryExportAcceptsANullObject) {
    using Method = void (*)(text_editable_2d*);
    const Method methods[] = {
        C1__v__PZ16text_editable_2d, D1__v__PZ16text_editable_2d, set_insert_mode__v__PZ16text_editable_2d,
        set_replace_mode__v__PZ16text_editable_2d, delete_left__v__PZ16text_editable_2d,
        delete_right__v__PZ16text_editable_2d, select_left__v__PZ16text_editable_2d,
        select_right__v__PZ16text_editable_2d, select_up__v__PZ16text_editable_2d,
        select_down__v__PZ16text_editable_2d, select_to_end_of_line__v__PZ16text_editable_2d,
        select_to_start_of_line__v__PZ16text_editable_2d, select_to_end_of_text__v__PZ16text_editable_2d,
        select_to_start_of_text__v__PZ16text_editable_2d, select_none__v__PZ16text_editable_2d,
        cursor_left__v__PZ16text_editable_2d, cursor_right__v__PZ16text_editable_2d,
        cursor_up__v__PZ16text_editable_2d, cursor_down__v__PZ16text_editable_2d,
        cursor_to_end_of_line__v__PZ16text_editable_2d, cursor_to_start_of_line__v__PZ16text_editable_2d,
        cursor_to_end_of_text__v__PZ16text_editable_2d, cursor_to_start_of_text__v__PZ16text_editable_2d,
        cut__v__PZ16text_editable_2d, paste__v__PZ16text_editable_2d, copy__v__PZ16text_editable_2d,
        delete_line__v__PZ16text_editable_2d, goto_line__v__PZ16text_editable_2d,
        on_set_cursor_pos__v__PZ16text_editable_2d, on_set_selection_pos__v__PZ16text_editable_2d,
        on_set_insert_mode__v__PZ16text_editable_2d, on_set_tip_visible__v__PZ16text_editable_2d,
        on_set_tip_default_mode__v__PZ16text_editable_2d, on_set_tip_position__v__PZ16text_editable_2d,
    };
    for (Method m : methods) m(nullptr);
    // These two take the character as a second argument and so do not fit the table's function
    // type; the focus handlers below take the static text type instead.
    insert_right__v__PZ16text_editable_2di(nullptr, 'a');
    insert_left__v__PZ16text_editable_2di(nullptr, 'a');
    sF__v__PZ14text_static_2d(nullptr);
    cF__v__PZ14text_static_2d(nullptr);
    EXPECT_EQ(text_editable_2d_draw_step(nullptr), 0);
}

}  // namespace
