// The text_static_2d object: construction and destruction, the setters that lay the text out again
// at once, and the draw step that rebuilds the model of a dirty text.
//
// Invariant: the object's mesh component list only ever borrows MODEL's components, a drawn frame
// of a text that is not dirty costs no layout, and a dirty one is laid out again only when what its
// layout was made from changed.
#include "objects/text/text_static_2d_object.h"

#include "host/layer/quorel_layer.h"
#include "objects/text/text_editable_2d_object.h"
#include "objects/text/text_layout.h"
#include "objects/visual/visual_objects.h"

namespace {

void relayout(text_static_2d* self) {
    if (!self) return;
    self->base.base.dirty = true;
    text_layout(self);
    text_align_lines(self);
}

}  // namespace

int32_t text_static_2d_draw_step(object* obj) {
    auto* self = reinterpret_cast<text_static_2d*>(obj);
    if (!self || !self->base.base.dirty) return 0;
    // A setter has laid the text out already; only what changed since (the size, a style, the
    // focus of an empty text) needs it done again.
    if (!text_layout_is_current(self)) {
        text_layout(self);
        text_align_lines(self);
    }
    text_install_model(self, text_build_model(self));
    self->base.base.dirty = false;
    return 0;
}

extern "C" {

void C1__v__PZ14text_static_2d(text_static_2d* self) {
    C1__v__PZ9visobj_2d(&self->base);
    self->text = nullptr;
    self->empty_text = nullptr;
    self->style = nullptr;
    self->empty_style = nullptr;
    self->flow_target = nullptr;
    self->first_visible_line = 0;
    self->last_visible_line = 0;
    self->line_count = 0;
    self->first_visible_character = 0;
    self->last_visible_character = 0;
    self->multiline = true;
    self->word_wrap = true;
    self->formatting_marks = false;
    self->hide_password = false;
    self->ellipsis = false;
    self->LINES = nullptr;
    self->SPANS = nullptr;
    self->MODEL = nullptr;
    self->LAID_OUT = nullptr;
    self->base.base.RENDER_CALLBACK = text_static_2d_draw_step;
}

void D1__v__PZ14text_static_2d(text_static_2d* self) {
    if (!self) return;
    text_free_layout(self);
    visobj_destroy(&self->base.base);
}

// An editable's text replaced by the program starts over (text_editable_text_replaced).
void on_set_text__v__PZ14text_static_2d(text_static_2d* self) {
    if (!self) return;
    object* me = &self->base.base.base;
    if (me->LAYER && layer_is_live(me->LAYER) && me->LAYER->is_kind_of(TYPE_TEXT_EDITABLE_2D, me->type)) {
        text_editable_text_replaced(reinterpret_cast<text_editable_2d*>(self));
        return;
    }
    relayout(self);
}
void on_set_empty_text__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_style__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_empty_style__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_flow_target__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_first_visible_line__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_first_visible_character__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_multiline__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_word_wrap__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_formatting_marks__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_hide_password__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }
void on_set_ellipsis__v__PZ14text_static_2d(text_static_2d* self) { relayout(self); }

}  // extern "C"
