// The markup of a text: tags that switch named styles on and off, and the escapes and entities that
// stand for the markup's own characters.
//
// Invariant: every function reads the text within its bounds; a tag or entity cut off by the end of
// the text ends there.
#include <cstring>

#include "host/layer/quorel_layer.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"
#include "support/core/error_log.h"
#include "support/values/string_utils.h"

namespace {

// Only ASCII characters count, so any other character ends a name: "<my-style>" gives the name
// "my", and "style" is then read over as an attribute.
bool is_name_char(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

int32_t skip_spaces(const std::u16string& text, int32_t pos) {
    const int32_t n = static_cast<int32_t>(text.size());
    while (pos < n && text[pos] == u' ') ++pos;
    return pos;
}

int32_t skip_name(const std::u16string& text, int32_t pos) {
    const int32_t n = static_cast<int32_t>(text.size());
    while (pos < n && is_name_char(text[pos])) ++pos;
    return pos;
}

struct Entity {
    const char16_t* text;
    char16_t stands_for;
};
constexpr Entity kEntities[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''},
};

}  // namespace

// The character at pos is taken to be "<" without a check. For pos inside the text, end lies past
// pos, so a caller that resumes there moves on. In "<b x='>'>hi" read from 0, the quoted ">" at 6
// does not close the tag; the one at 8 does, and end is 9.
MarkupTag markup_read_tag(const std::u16string& text, int32_t pos) {
    const int32_t n = static_cast<int32_t>(text.size());
    MarkupTag tag;
    int32_t p = pos + 1;  // past "<"
    if (p < n && text[p] == u'/') {
        tag.closing = true;
        ++p;
    }
    const int32_t name_end = skip_name(text, p);
    // The name is empty for "<>" and also for "< b>", since spaces before it are not skipped.
    tag.name = text.substr(static_cast<size_t>(p), static_cast<size_t>(name_end - p));
    p = name_end;
    while (p < n && text[p] != u'>') {
        if (!is_name_char(text[p])) {
            ++p;  // any other character inside a tag is skipped
            continue;
        }
        // An attribute: name, optional spaces, optionally "=" and a value.
        p = skip_spaces(text, skip_name(text, p));
        if (p < n && text[p] == u'=') {
            p = skip_spaces(text, p + 1);
            if (p < n && (text[p] == u'\'' || text[p] == u'"')) {
                const char16_t quote = text[p++];
                while (p < n && text[p] != quote) ++p;
                // A quote that is never closed runs to the end of the text, where there is no
                // closing quote to step over; the tag then ends at n.
                if (p < n) ++p;
            } else {
                p = skip_name(text, p);
            }
        }
    }
    tag.end = p < n ? p + 1 : n;
    return tag;
}

// Needs pos inside the text. Decoding is not repeated on its result: "&amp;lt;" gives "&" with
// size 5, and the "lt;" after it reads as plain characters.
char16_t markup_decode_char(const std::u16string& text, int32_t pos, int32_t* size) {
    const int32_t n = static_cast<int32_t>(text.size());
    const char16_t c = text[static_cast<size_t>(pos)];
    *size = 1;
    if (c == u'\\' && pos + 1 < n) {
        const char16_t next = text[static_cast<size_t>(pos) + 1];
        if (next == u'<' || next == u'>' || next == u'\\') {
            *size = 2;
            return next;
        }
    } else if (c == u'&') {
        for (const Entity& e : kEntities) {
            const size_t len = std::char_traits<char16_t>::length(e.text);
            // compare shortens the range at the end of the text, so a cut-off "&am" matches no
            // entity and its "&" stands for itself.
            if (text.compare(static_cast<size_t>(pos), len, e.text) == 0) {
                *size = static_cast<int32_t>(len);
                return e.stands_for;
            }
        }
    }
    return c;
}

const style* markup_find_style(object* root, const std::u16string& name) {
    Layer* layer = root ? root->LAYER : nullptr;
    object* found = layer ? layer->find_by_name_and_type(root, name, u"style") : nullptr;
    return reinterpret_cast<const style*>(found);
}

void markup_apply_tag(object* root, const MarkupTag& tag, MarkupStyles* styles) {
    const MarkupStyles::Named* named = nullptr;
    for (const MarkupStyles::Named& n : styles->named)
        if (n.name == tag.name) named = &n;
    if (!named) {
        MarkupStyles::Named made;
        made.name = tag.name;
        made.object = markup_find_style(root, tag.name);
        if (made.object) made.entry = style_intern(style_values_of(made.object));
        // A name that was not found is remembered too, so the tree is searched once per name,
        // though the warning is logged for each such tag.
        styles->named.push_back(std::move(made));
        // Taken after push_back, which may move the elements.
        named = &styles->named.back();
    }
    if (!named->object) {
        log_wprintf(LOG_WARN, u"style '%ls' not found.", tag.name.c_str());
        // Returning here keeps the entry of -1 away from the style stack.
        return;
    }
    if (tag.closing)
        style_stack_pop(named->entry);
    else
        style_stack_push_entry(named->entry);
}

std::u16string text_markup(const string* s) { return s ? string_to_wstring(s) : std::u16string(); }
