// The draw step of an editable text: the text's glyph model, the selection's quads behind the
// caret's span range, and the caret, whose colour blinks with a one-second period.
//
// Invariant: the caret is the only mesh component whose material has smoothing group 1; the
// selection's quads use group 0 with their own colour, so every frame can recolour the caret alone.
#include <algorithm>
#include <cassert>

#include "host/layer/quorel_layer.h"
#include "objects/text/text_cursor.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_editable_draw.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_queries.h"
#include "support/models/model_builder.h"

namespace {

constexpr uint32_t kSelectionColor = 0xff820078;  // orange, alpha 120
// The draw step finds the caret's component by this value on each call, so anything else in the
// model given group 1 would blink with it.
constexpr int32_t kCaretSmoothingGroup = 1;
constexpr float kInsertCaretWidth = 3;

// One quad from the left edge a to the right edge b, h tall.
void add_quad(ModelBuilder* builder, vec2 a, vec2 b, float h) {
    // Corners run a, below a, below b, b. Each side hangs from its own y, so the top edge is level
    // only when a and b share a line.
    builder->add_vertex_xy(a);
    builder->add_vertex_xy({a.x, a.y + h});
    builder->add_vertex_xy({b.x, b.y + h});
    builder->add_vertex_xy(b);
}

// Where an offset of the selection lies: its line, span and glyph.
struct SelectionEnd {
    // Both pointers reach into the lists held by LINES, which a layout empties and refills, so an
    // end must not be kept past the draw that found it.
    const TextLine* line = nullptr;
    const TextSpan* span = nullptr;
    int32_t glyph = -1;
};

// Narrows the offset from line to span to glyph. On false, end may be partly filled and must not
// be used.
bool find_end(const text_static_2d* self, int32_t offset, SelectionEnd* end) {
    const int32_t line = text_line_at_offset(self, offset);
    if (line < 0) return false;
    const int32_t span = text_span_at_offset(self, line, offset);
    if (span < 0) return false;
    end->line = &(*self->LINES)[line];
    end->span = &end->line->spans[span];
    end->glyph = text_glyph_index_at_offset(*end->span, offset);
    return end->glyph >= 0;
}

vec2 span_left(const TextLine& line, const TextSpan& span) { return {line.x + span.x, line.y + span.y}; }

void add_selection(const text_editable_2d* self, ModelBuilder* builder) {
    const text_static_2d* text = &self->base;
    if (text_has_no_lines(text)) return;
    const TextLines& lines = *text->LINES;
    // The selection can reach outside the laid-out text, so both offsets are clamped to it: with
    // low 10, an anchor at 4 is drawn from 10. Raising high to at least low matters because
    // std::clamp is undefined when its bounds cross.
    const int32_t low = lines.front().first, high = std::max(low, text_visible_end(text));
    SelectionEnd anchor, caret;
    if (!find_end(text, std::clamp(self->selection_offset, low, high), &anchor) ||
        !find_end(text, std::clamp(self->cursor_offset, low, high), &caret))
        return;
    builder->set_mode_word(1);
    builder->set_smoothing_group(0);
    // The quads run the other way round from the glyph quads; culling would hide them.
    builder->set_backface_culling(false);
    builder->set_diffuse(kSelectionColor);
    builder->set_texture(nullptr);
    builder->set_color(0xFFFFFFFF);
    builder->begin_quads();
    // The ends are not ordered here: when the caret precedes the anchor the quad is mirrored,
    // which still shows because culling is off.
    if (anchor.span == caret.span) {
        add_quad(builder, text_glyph_position(*anchor.line, *anchor.span, anchor.glyph),
                 text_glyph_position(*caret.line, *caret.span, caret.glyph), anchor.span->height);
    } else {
        // Both arms are lvalues, so first refers to anchor or caret itself, not a copy; the
        // address test on the next line depends on that.
        const SelectionEnd& first = anchor.span->flat_index < caret.span->flat_index ? anchor : caret;
        const SelectionEnd& last = &first == &anchor ? caret : anchor;
        // Glyph index -1 asks for the span's right edge. With ends in spans 2 and 5, this quad
        // covers the rest of 2, the loop covers 3 and 4 whole, and the final quad covers 5 up to
        // its glyph.
        add_quad(builder, text_glyph_position(*first.line, *first.span, first.glyph),
                 text_glyph_position(*first.line, *first.span, -1), first.span->height);
        if (text->SPANS) {
            const TextSpanList& spans = *text->SPANS;
            for (int32_t i = first.span->flat_index + 1; i < last.span->flat_index; ++i) {
                if (i < 0 || i >= static_cast<int32_t>(spans.size())) continue;
                const TextSpan& s = *spans[i];
                // Spans between the ends may lie on other lines, so each one looks up its own line
                // for its position.
                const TextLine& l = lines[s.line_index];
                add_quad(builder, span_left(l, s), text_glyph_position(l, s, -1), s.height);
            }
        }
        add_quad(builder, span_left(*last.line, *last.span),
                 text_glyph_position(*last.line, *last.span, last.glyph), last.span->height);
    }
    builder->end();
    builder->set_mode_word(0);
}

void add_caret(const text_editable_2d* self, ModelBuilder* builder, uint32_t blink) {
    const text_static_2d* text = &self->base;
    vec2 point = self->cursor_pos;
    // A cursor beyond the visible text has no glyph to stand at, so the caret goes to the right
    // end of the last visible line.
    if (!text_has_no_lines(text) && self->cursor_offset > text_visible_end(text)) {
        const TextLine& last = text_last_visible_line(text);
        point = {last.x + last.width, last.y};
    }
    vec2 position, size;
    if (!text_caret_rect(text, point, &position, &size)) return;
    const float width = self->insert_mode ? kInsertCaretWidth : size.x;
    builder->set_mode_word(1);
    builder->set_smoothing_group(kCaretSmoothingGroup);
    builder->set_backface_culling(false);
    builder->set_diffuse(blink);
    builder->set_texture(nullptr);
    builder->set_color(0xFFFFFFFF);
    builder->begin_quads();
    add_quad(builder, position, {position.x + width, position.y}, size.y);
    builder->end();
    builder->set_mode_word(0);
}

}  // namespace

uint32_t text_caret_blink_color(uint32_t ticks_ms) {
    const uint32_t t = ticks_ms % 1000;
    // A triangle wave: t = 250 gives 125, t = 500 gives 250 and t = 999 gives 1. Alpha takes the
    // same value as the colour channels, so the caret fades rather than switching on and off.
    const uint32_t b = t < 500 ? t / 2 : 500 - t / 2;
    assert(b <= 250);
    return b << 24 | b << 16 | b << 8 | b;
}

int32_t text_editable_2d_draw_step(object* obj) {
    auto* self = reinterpret_cast<text_editable_2d*>(obj);
    if (!self) return 0;
    visobj& vis = self->base.base.base;
    Layer* layer = obj->LAYER;
    const uint32_t blink = text_caret_blink_color(layer ? layer->ticks_ms() : 0);
    object* focus = layer ? layer->focus() : nullptr;
    // The caret is in the model only while this object has focus, so gaining or losing focus needs
    // a rebuild even when the text is unchanged.
    if (focus != self->LAST_FOCUS) vis.dirty = true;
    if (vis.dirty) {
        // Must precede the model and the selection, since both are built from the lines and spans
        // it brings up to date.
        text_edit_relayout_if_dirty(&self->base);
        ModelBuilder* builder = text_build_model(&self->base);
        add_selection(self, builder);
        self->LAST_FOCUS = focus;
        if (focus == obj) add_caret(self, builder, blink);
        text_install_model(&self->base, builder);
        vis.dirty = false;
    }
    // Runs on every call, rebuilt or not, so blinking costs a colour change instead of a new
    // model.
    for (int32_t i = 0; i < vis.mesh_component_count; ++i) {
        mesh_component* c = vis.mesh_components[i];
        if (c && c->material.smoothing_group == kCaretSmoothingGroup) c->material.diffuse = blink;
    }
    return 0;
}
