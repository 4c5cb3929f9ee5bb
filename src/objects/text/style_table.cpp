// The process-wide style table, style stack and current style of the text layout.
//
// Invariants: the table only grows, so an index it answered stays valid; every stack entry is a
// table index or -1 (a style closed out of order); the current index is always style_intern of the
// current style. Main thread only.
#include <cassert>
#include <vector>

#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"
#include "support/core/error_log.h"
#include "support/values/string_utils.h"

namespace {

struct StyleGlobals {
    std::vector<StyleValues> table;
    std::vector<int32_t> stack;
    StyleValues current;
    int32_t current_index = -1;
};

StyleGlobals& globals() {
    static auto* made = new StyleGlobals();
    return *made;
}

void recompute_current_index() { globals().current_index = style_intern(globals().current); }

// The current style back to the defaults with every live stack entry applied from the bottom up.
void rebuild_current() {
    StyleGlobals& g = globals();
    g.current = StyleValues();
    for (int32_t entry : g.stack)
        if (entry >= 0) style_apply_set(entry);
    recompute_current_index();
}

}  // namespace

bool StyleValues::same_properties(const StyleValues& o) const {
    return font_color == o.font_color && font_filename == o.font_filename && font_index == o.font_index &&
           family == o.family && font_size == o.font_size && tracking == o.tracking && kerning == o.kerning &&
           italic == o.italic && hinted == o.hinted && bold == o.bold && underline == o.underline &&
           valign == o.valign && voffset == o.voffset && aspect_ratio == o.aspect_ratio &&
           line_spacing == o.line_spacing && align == o.align && bullet_style == o.bullet_style &&
           bullet == o.bullet && orphan_count == o.orphan_count && indent_first == o.indent_first &&
           margin_left == o.margin_left && margin_right == o.margin_right && margin_top == o.margin_top &&
           margin_bottom == o.margin_bottom;
}

FontStyle StyleValues::font_style() const {
    FontStyle fs;
    fs.font_filename = font_filename;
    fs.font_index = font_index;
    fs.family = family;
    fs.font_size = font_size;
    fs.italic = italic;
    fs.hinted = hinted;
    fs.bold = bold;
    return fs;
}

StyleValues style_values_of(const style* s) {
    StyleValues v;
    if (!s) return v;
    v.font_color = s->font_color;
    v.font_filename = s->font_filename ? string_to_wstring(s->font_filename) : std::u16string();
    v.font_index = s->font_index;
    v.family = s->family ? string_to_wstring(s->family) : std::u16string();
    v.font_size = s->font_size;
    v.tracking = s->tracking;
    v.kerning = s->kerning;
    v.italic = s->italic;
    v.hinted = s->hinted;
    v.bold = s->bold;
    v.underline = s->underline;
    v.valign = s->valign;
    v.voffset = s->voffset;
    v.aspect_ratio = s->aspect_ratio;
    v.line_spacing = s->line_spacing;
    v.align = s->align;
    v.bullet_style = s->bullet_style;
    v.bullet = s->bullet ? string_to_wstring(s->bullet) : std::u16string();
    v.orphan_count = s->orphan_count;
    v.indent_first = s->indent_first;
    v.margin_left = s->margin_left;
    v.margin_right = s->margin_right;
    v.margin_top = s->margin_top;
    v.margin_bottom = s->margin_bottom;
    v.changed = s->CHANGED;
    return v;
}

int32_t style_intern(const StyleValues& values) {
    std::vector<StyleValues>& table = globals().table;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].same_properties(values)) return static_cast<int32_t>(i);
    table.push_back(values);
    return static_cast<int32_t>(table.size() - 1);
}

const StyleValues& style_table_entry(int32_t index) {
    assert(index >= 0 && index < style_table_size());
    return globals().table[static_cast<size_t>(index)];
}

int32_t style_table_size() { return static_cast<int32_t>(globals().table.size()); }

void style_stack_reset() {
    globals().stack.clear();
    globals().current = StyleValues();
    recompute_current_index();
}

void style_stack_push(const style* s) {
    int32_t index = style_intern(style_values_of(s));
    globals().stack.push_back(index);
    style_apply_set(index);
    recompute_current_index();
}

void style_stack_pop(int32_t index) {
    std::vector<int32_t>& stack = globals().stack;
    if (stack.empty()) return;
    if (stack.back() == index) {
        stack.pop_back();
    } else {
        size_t i = stack.size();
        while (i > 0 && stack[i - 1] != index) --i;
        if (i == 0) return;
        log_wprintf(LOG_WARN, u"styles are incorrectly nested.");
        stack[i - 1] = -1;
    }
    rebuild_current();
}

void style_apply_set(int32_t index) {
    const StyleValues& e = style_table_entry(index);
    StyleValues& c = globals().current;
    const int32_t m = e.changed;
    if (m & STYLE_FONT_COLOR) c.font_color = e.font_color;
    if (m & STYLE_FONT_FILENAME) c.font_filename = e.font_filename;
    if (m & STYLE_FONT_INDEX) c.font_index = e.font_index;
    if (m & STYLE_FAMILY) c.family = e.family;
    if (m & STYLE_FONT_SIZE) c.font_size = e.font_size;
    if (m & STYLE_TRACKING) c.tracking = e.tracking;
    if (m & STYLE_KERNING) c.kerning = e.kerning;
    if (m & STYLE_ITALIC) c.italic = e.italic;
    if (m & STYLE_HINTED) c.hinted = e.hinted;
    if (m & STYLE_BOLD) c.bold = e.bold;
    if (m & STYLE_UNDERLINE) c.underline = e.underline;
    if (m & STYLE_VALIGN) c.valign = e.valign;
    if (m & STYLE_VOFFSET) c.voffset = e.voffset;
    if (m & STYLE_ASPECT_RATIO) c.aspect_ratio = e.aspect_ratio;
    if (m & STYLE_LINE_SPACING) c.line_spacing = e.line_spacing;
    if (m & STYLE_ALIGN) c.align = e.align;
    if (m & STYLE_BULLET_STYLE) c.bullet_style = e.bullet_style;
    if (m & STYLE_BULLET) c.bullet = e.bullet;
    if (m & STYLE_ORPHAN_COUNT) c.orphan_count = e.orphan_count;
    if (m & STYLE_INDENT_FIRST) c.indent_first = e.indent_first;
    if (m & STYLE_MARGIN_LEFT) c.margin_left = e.margin_left;
    if (m & STYLE_MARGIN_RIGHT) c.margin_right = e.margin_right;
    if (m & STYLE_MARGIN_TOP) c.margin_top = e.margin_top;
    if (m & STYLE_MARGIN_BOTTOM) c.margin_bottom = e.margin_bottom;
}

const StyleValues& current_style() { return globals().current; }

int32_t current_style_index() {
    if (globals().current_index < 0) recompute_current_index();
    return globals().current_index;
}

StyleState style_state_save() {
    StyleState state;
    state.stack = globals().stack;
    state.current = globals().current;
    state.index = current_style_index();
    return state;
}

void style_state_restore(const StyleState& state) {
    globals().stack = state.stack;
    globals().current = state.current;
    globals().current_index = state.index;
}
