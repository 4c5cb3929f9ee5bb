// A text_editable_2d for tests, laid out by a layout of fixed metrics instead of fonts, so that
// every offset and position a test expects can be worked out by hand:
// - every character is one glyph 10 units wide; a line is 20 units tall, lines start at y 0;
// - "\x" is the character x in 2 units; "&name;" one character in all its units;
// - a tag "<...>" draws nothing and starts a new span of the same line;
// - a newline is the last glyph of its line; after a final newline comes an empty line;
// - lines are laid from first_visible_line while their top is inside size.y; the last one laid is
//   marked overflow when its bottom passes size.y.
#pragma once

#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "objects/text/text_records.h"

inline constexpr float kCell = 10;
inline constexpr float kLineHeight = 20;

// Lays self out by the rules above (the TextRelayout seam of the cursor operations).
void fixed_metrics_layout(text_static_2d* self);

// The clipboard of the tests: a string that clipboard_set_text and clipboard_get_text use.
struct FakeClipboard {
    FakeClipboard();
    ~FakeClipboard();
    std::u16string text;
    int sets = 0;
    bool has_text = false;
};

class TextEditFixture : public LayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new editable text with a style, the given markup, laid out at once, caret at offset 0.
    text_editable_2d* make_text(const std::u16string& markup, vec2 size = {200, 100}, bool multiline = true);
    // The object's markup.
    std::u16string markup(const text_editable_2d* t) const;
    // Places the caret (and the anchor) at the offset's drawn position, as a script's assignment of
    // cursor_pos would.
    void place_caret(text_editable_2d* t, int32_t offset);
    // Selects from anchor to caret (markup offsets).
    void select(text_editable_2d* t, int32_t anchor, int32_t caret);

    style* text_style = nullptr;
    FakeClipboard clipboard;
    std::vector<text_editable_2d*> texts;  // destroyed by TearDown
};
