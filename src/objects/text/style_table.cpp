// The process-wide style table, style stack and current style of the text layout.
//
// Invariants: the table only grows and its entries never move nor change, so an index it answered
// and a reference to an entry stay valid; every stack entry is a table index or -1 (a style closed
// out of order); the current style is the table entry at the current index, which is always the
// defaults with the live stack entries applied from the bottom up. Main thread only.
//
// A tag switches styles a few times per line of a long text, so applying a style to the current one
// is remembered per pair of entries: the same switch again costs a lookup, not a copy of the
// style's strings and a search of the table.
#include <cassert>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "objects/text/text_layout.h"
#include "objects/text/text_layout_parts.h"
#include "support/core/error_log.h"
#include "support/values/string_utils.h"

namespace {

struct StyleGlobals {
    std::deque<StyleValues> table;  // a deque: entries stay where they are as it grows
    std::vector<int32_t> stack;
    int32_t current_index = -1;
    int32_t defaults_index = -1;
    // (style in force << 32 | entry applied): the entry of the result.
    std::unordered_map<uint64_t, int32_t> applied;
};

StyleGlobals& globals() {
    static auto* made = new StyleGlobals();
    return *made;
}

int32_t defaults_index() {
    StyleGlobals& g = globals();
    if (g.defaults_index < 0) g.defaults_index = style_intern(StyleValues());
    return g.defaults_index;
}

// The properties the entry's mask assigns, copied from the entry onto the values.
void apply_masked(const StyleValues& e, StyleValues& c) {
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

// The entry of the style in force at `current` with entry `index` applied over it.
int32_t applied_over(int32_t current, int32_t index) {
    StyleGlobals& g = globals();
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(current)) << 32) | static_cast<uint32_t>(index);
    auto found = g.applied.find(key);
    if (found != g.applied.end()) return found->second;
    StyleValues values = style_table_entry(current);
    apply_masked(style_table_entry(index), values);
    const int32_t result = style_intern(values);
    g.applied.emplace(key, result);
    return result;
}

// The current style back to the defaults with every live stack entry applied from the bottom up.
void rebuild_current() {
    StyleGlobals& g = globals();
    int32_t current = defaults_index();
    for (int32_t entry : g.stack)
        if (entry >= 0) current = applied_over(current, entry);
    g.current_index = current;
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
    std::deque<StyleValues>& table = globals().table;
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
    globals().current_index = defaults_index();
}

void style_stack_push(const style* s) { style_stack_push_entry(style_intern(style_values_of(s))); }

void style_stack_push_entry(int32_t index) {
    globals().stack.push_back(index);
    style_apply_set(index);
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
    StyleGlobals& g = globals();
    g.current_index = applied_over(current_style_index(), index);
}

const StyleValues& current_style() { return style_table_entry(current_style_index()); }

int32_t current_style_index() {
    if (globals().current_index < 0) globals().current_index = defaults_index();
    return globals().current_index;
}

void style_state_save(StyleState* into) {
    into->stack = globals().stack;  // assigned, so a state saved again keeps its room
    into->index = current_style_index();
}

void style_state_restore(const StyleState& state) {
    globals().stack = state.stack;
    globals().current_index = state.index;
}
