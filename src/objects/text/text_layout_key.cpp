// What a text's layout was made from, so that the draw step after a setter need not lay the same
// text out a second time. The setter lays out at once (a script reads line_count right after), but
// a script may still change the object's size, a style's properties or the style objects its tags
// name before the frame is drawn, and the draw step must see those.
//
// Invariants: a key is recorded at the end of every layout and marked aligned by the alignment
// after it; the style objects it remembers are compared by address and never read through it (the
// object may be gone), only through the text object and the tree as they now are.
#include <cstring>
#include <string>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"

struct TextLayoutKey {
    // A style object the layout used, and its values then: the table entry and the mask of the
    // properties it assigns, which the entry does not compare.
    struct StyleUse {
        std::u16string name;  // the tag's name; empty for the object's style and empty style
        const style* object = nullptr;
        int32_t entry = -1;
        int32_t changed = 0;
    };

    std::u16string text, empty_text;
    StyleUse style, empty_style;
    std::vector<StyleUse> named;
    vec2 size{0, 0};
    int32_t first_visible_line = 0, first_visible_character = 0;
    bool multiline = false, word_wrap = false, formatting_marks = false, hide_password = false, ellipsis = false;
    bool focused = false;
    bool aligned = false;
};

namespace {

bool same_text(const string* s, const std::u16string& text) {
    const size_t n = s ? s->size() : 0;
    return n == text.size() && (n == 0 || std::memcmp(s->data(), text.data(), n * sizeof(char16_t)) == 0);
}

TextLayoutKey::StyleUse use_of(const style* s, const std::u16string& name = {}) {
    TextLayoutKey::StyleUse use;
    use.name = name;
    use.object = s;
    if (s) {
        use.entry = style_intern(style_values_of(s));
        use.changed = s->CHANGED;
    }
    return use;
}

// The style is the object used then, with the same values.
bool same_use(const style* now, const TextLayoutKey::StyleUse& then) {
    if (now != then.object) return false;
    return !now || (now->CHANGED == then.changed && style_intern(style_values_of(now)) == then.entry);
}

bool is_focused(const text_static_2d* self) {
    const object* me = &self->base.base.base;
    return me->LAYER && me->LAYER->focus() == me;
}

}  // namespace

void text_layout_key_record(text_static_2d* self, const MarkupStyles& styles) {
    if (!self->LAID_OUT) self->LAID_OUT = new TextLayoutKey();
    TextLayoutKey& key = *self->LAID_OUT;
    key.text = text_markup(self->text);
    key.empty_text = text_markup(self->empty_text);
    key.style = use_of(self->style);
    key.empty_style = use_of(self->empty_style);
    key.named.clear();
    for (const MarkupStyles::Named& n : styles.named) key.named.push_back(use_of(n.object, n.name));
    key.size = self->base.size;
    key.first_visible_line = self->first_visible_line;
    key.first_visible_character = self->first_visible_character;
    key.multiline = self->multiline;
    key.word_wrap = self->word_wrap;
    key.formatting_marks = self->formatting_marks;
    key.hide_password = self->hide_password;
    key.ellipsis = self->ellipsis;
    key.focused = is_focused(self);
    key.aligned = false;
}

void text_layout_key_mark_aligned(text_static_2d* self) {
    if (self->LAID_OUT) self->LAID_OUT->aligned = true;
}

void text_layout_key_free(text_static_2d* self) {
    delete self->LAID_OUT;
    self->LAID_OUT = nullptr;
}

bool text_layout_is_current(const text_static_2d* self) {
    const TextLayoutKey* key = self->LAID_OUT;
    if (!key || !key->aligned || !self->LINES || !self->SPANS) return false;
    if (self->base.size.x != key->size.x || self->base.size.y != key->size.y) return false;
    if (self->first_visible_line != key->first_visible_line ||
        self->first_visible_character != key->first_visible_character || self->multiline != key->multiline ||
        self->word_wrap != key->word_wrap || self->formatting_marks != key->formatting_marks ||
        self->hide_password != key->hide_password || self->ellipsis != key->ellipsis)
        return false;
    if (!same_text(self->text, key->text) || !same_text(self->empty_text, key->empty_text)) return false;
    // The focus chooses between an empty text's prompt and nothing.
    if (key->text.empty() && is_focused(self) != key->focused) return false;
    if (!same_use(self->style, key->style) || !same_use(self->empty_style, key->empty_style)) return false;
    object* root = const_cast<object*>(&self->base.base.base);
    for (const TextLayoutKey::StyleUse& use : key->named)
        if (!same_use(markup_find_style(root, use.name), use)) return false;
    return true;
}
