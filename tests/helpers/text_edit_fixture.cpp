// The fixed-metrics layout and the editable text fixture. The layout builds LINES and SPANS afresh
// on every call, from the markup and first_visible_line alone.
#include "helpers/text_edit_fixture.h"

#include <cstring>

#include "objects/text/text_cursor.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_queries.h"
#include "platform/window/clipboard.h"
#include "support/values/string_utils.h"

namespace {

// The hooks take no context argument, so they reach the live FakeClipboard through this pointer. A
// second FakeClipboard would take it over, so one should exist at a time.
FakeClipboard* g_clipboard = nullptr;

bool fake_set(const std::u16string& text) {
    g_clipboard->text = text;
    g_clipboard->has_text = true;
    ++g_clipboard->sets;
    return true;
}

// Copies the text out even when it answers false. An empty string that was set still counts as
// text, because has_text decides and not the length.
bool fake_get(std::u16string* text) {
    *text = g_clipboard->text;
    return g_clipboard->has_text;
}

const ClipboardHooks kFakeHooks{fake_set, fake_get};

// One character of the markup: its glyph code and units; a tag has code 0.
struct Unit {
    char16_t code;
    int32_t size;
};

// Reads the unit starting at i, which must be below m.size(). The backslash is tested first, so
// "\<" is a character and not a tag. An unclosed "&" or "<", or a backslash at the very end, falls
// through to a plain character. The size is therefore at least 1 and the layout loop always
// advances.
Unit unit_at(const std::u16string& m, size_t i) {
    if (m[i] == u'\\' && i + 1 < m.size()) return {m[i + 1], 2};
    if (m[i] == u'&') {
        const size_t semi = m.find(u';', i);
        if (semi != std::u16string::npos) return {u'&', static_cast<int32_t>(semi - i + 1)};
    }
    if (m[i] == u'<') {
        const size_t close = m.find(u'>', i);
        if (close != std::u16string::npos) return {0, static_cast<int32_t>(close - i + 1)};
    }
    return {m[i], 1};
}

}  // namespace

// SPANS holds pointers into LINES, so both are replaced together, and a line or span pointer kept
// from before the call dangles after it.
void fixed_metrics_layout(text_static_2d* self) {
    delete self->LINES;
    delete self->SPANS;
    self->LINES = new TextLines();
    self->SPANS = new TextSpanList();
    const std::u16string m = string_to_wstring(self->text);
    if (m.empty()) return;
    // All lines of the text first, then the visible ones are kept.
    TextLines all;
    TextLine line;
    line.first = 0;
    line.spans.emplace_back();
    line.spans.back().first = 0;
    int32_t size_left = 0;
    auto close_line = [&](int32_t end) {
        line.count = end - line.first;
        for (TextSpan& s : line.spans) s.count = std::max(0, s.count);
        all.push_back(line);
        line = TextLine{};
        line.first = end;
        line.spans.emplace_back();
        line.spans.back().first = end;
    };
    size_t i = 0;
    while (i < m.size()) {
        const Unit u = unit_at(m, i);
        const int32_t at = static_cast<int32_t>(i);
        i += u.size;
        if (u.code == 0) {
            // The tag's own units belong to neither span, though the line's count includes them.
            // In "ab<b>c" the first span has first 0 and count 2, the next starts at 5.
            line.spans.back().count = at - line.spans.back().first;
            line.spans.emplace_back();
            line.spans.back().first = static_cast<int32_t>(i);
            continue;
        }
        TextSpan& span = line.spans.back();
        PlacedGlyph g;
        g.code = u.code;
        g.source_offset = at;
        g.size_right = static_cast<uint16_t>(u.size);
        g.size_left = static_cast<uint16_t>(size_left);
        g.advance = kCell;
        span.glyphs.push_back(g);
        span.count = static_cast<int32_t>(i) - span.first;
        // Carried across tags and line ends, so size_left is the size of the glyph drawn before,
        // not of the markup just before. In "&lt;<b>a" the "a" gets size_left 4.
        size_left = u.size;
        if (u.code == u'\n') close_line(static_cast<int32_t>(i));
    }
    line.spans.back().count = static_cast<int32_t>(m.size()) - line.spans.back().first;
    line.count = static_cast<int32_t>(m.size()) - line.first;
    if (line.count > 0 || (!all.empty() && m.back() == u'\n')) all.push_back(line);
    // Visible lines, placed and indexed; every span in the style of default values (the model
    // builder reads the style table).
    const int32_t style_index = style_intern(StyleValues{});
    float y = 0;
    const float height = self->base.size.y;
    // A negative first_visible_line counts as 0. With a height of 50, lines land at 0, 20 and 40
    // and the third overflows, since 60 > 50; with a height of 40 only two are laid and neither
    // overflows.
    for (size_t n = std::max(0, self->first_visible_line); n < all.size() && y < height; ++n) {
        TextLine l = all[n];
        l.y = y;
        l.height = kLineHeight;
        float x = 0;
        for (TextSpan& s : l.spans) {
            s.x = x;
            s.height = kLineHeight;
            s.style = style_index;
            for (PlacedGlyph& g : s.glyphs) {
                g.x = x;
                x += kCell;
            }
            s.width = x - s.x;
        }
        l.width = x;
        l.overflow = y + kLineHeight > height;
        self->LINES->push_back(std::move(l));
        y += kLineHeight;
    }
    // Span addresses are taken only once LINES is complete, so that adding a line cannot move a
    // span already listed in SPANS.
    for (size_t n = 0; n < self->LINES->size(); ++n) {
        TextLine& l = (*self->LINES)[n];
        for (TextSpan& s : l.spans) {
            s.line_index = static_cast<int32_t>(n);
            s.flat_index = static_cast<int32_t>(self->SPANS->size());
            self->SPANS->push_back(&s);
        }
    }
    // Counts every line of the text, including those scrolled off above or cut off below, so it
    // can exceed the size of LINES.
    self->line_count = static_cast<int32_t>(all.size());
}

FakeClipboard::FakeClipboard() {
    // The pointer is set before the hooks go in and cleared after they come out, so a hook never
    // runs with it null.
    g_clipboard = this;
    set_clipboard_hooks(&kFakeHooks);
}

FakeClipboard::~FakeClipboard() {
    set_clipboard_hooks(nullptr);
    g_clipboard = nullptr;
}

void TextEditFixture::SetUp() {
    LayerFixture::SetUp();
    set_text_edit_relayout(fixed_metrics_layout);
    text_style = reinterpret_cast<style*>(make_object(TYPE_STYLE, nullptr, sizeof(style)));
    // Zeroes the style's fields but skips the leading object part, which make_object has set up.
    std::memset(reinterpret_cast<char*>(text_style) + sizeof(object), 0, sizeof(style) - sizeof(object));
    text_style->font_size = 16;
}

void TextEditFixture::TearDown() {
    // The texts are destroyed while the layer fixture and the fixed layout are still in place.
    for (text_editable_2d* t : texts) D1__v__PZ16text_editable_2d(t);
    set_text_edit_relayout(nullptr);
    LayerFixture::TearDown();
}

text_editable_2d* TextEditFixture::make_text(const std::u16string& m, vec2 size, bool multiline) {
    auto* t = reinterpret_cast<text_editable_2d*>(
        make_object(TYPE_TEXT_EDITABLE_2D, nullptr, sizeof(text_editable_2d)));
    C1__v__PZ16text_editable_2d(t);
    t->base.base.size = size;
    t->base.style = text_style;
    t->base.multiline = multiline;
    t->base.text = string_from_wstring(m);
    fixed_metrics_layout(&t->base);
    t->base.base.base.dirty = false;
    layer->tree_add(nullptr, &t->base.base.base.base);
    texts.push_back(t);
    return t;
}

std::u16string TextEditFixture::markup(const text_editable_2d* t) const { return string_to_wstring(t->base.text); }

// Goes from offset to drawn position and back through the cursor_pos handler, then checks that the
// caret landed on the same offset. A failed ASSERT leaves only this function; the calling test
// runs on.
void TextEditFixture::place_caret(text_editable_2d* t, int32_t offset) {
    vec2 at{};
    ASSERT_TRUE(text_offset_position(&t->base, offset, &at)) << "no glyph at offset " << offset;
    t->cursor_pos = at;
    on_set_cursor_pos__v__PZ16text_editable_2d(t);
    ASSERT_EQ(t->cursor_offset, offset);
    t->selection_offset = offset;
}

void TextEditFixture::select(text_editable_2d* t, int32_t anchor, int32_t caret) {
    place_caret(t, caret);
    // Must follow place_caret, which sets the anchor to the caret and would collapse the
    // selection.
    t->selection_offset = anchor;
}
