// The style class: defaults at construction, and one setter per property that records the
// assignment in CHANGED.
#include "objects/text/style_object.h"

#include "objects/core/object_exports.h"

namespace {

void mark(style* self, int32_t bit) {
    if (self) self->CHANGED |= bit;
}

}  // namespace

extern "C" {

void C1__v__PZ5style(style* self) {
    if (!self) return;
    object_construct(&self->base);
    self->font_color = 0x000000FF;
    self->font_filename = nullptr;
    self->font_index = 0;
    self->family = nullptr;
    self->font_size = 0;
    self->tracking = 0;
    self->kerning = 1;
    self->italic = false;
    self->hinted = false;
    self->bold = 400;
    self->underline = 0;
    self->valign = 0;
    self->voffset = 0;
    self->aspect_ratio = 1;
    self->line_spacing = 1;
    self->align = ALIGN_LEFT;
    self->bullet_style = 0;
    self->bullet = nullptr;
    self->orphan_count = 0;
    self->indent_first = 0;
    self->margin_left = 0;
    self->margin_right = 0;
    self->margin_top = 0;
    self->margin_bottom = 0;
    self->CHANGED = 0;
}

void D1__v__PZ5style(style*) {}

void on_set_font_color__v__PZ5style(style* self) { mark(self, STYLE_FONT_COLOR); }
void on_set_font_filename__v__PZ5style(style* self) { mark(self, STYLE_FONT_FILENAME); }
void on_set_font_index__v__PZ5style(style* self) { mark(self, STYLE_FONT_INDEX); }
void on_set_family__v__PZ5style(style* self) { mark(self, STYLE_FAMILY); }
void on_set_font_size__v__PZ5style(style* self) { mark(self, STYLE_FONT_SIZE); }
void on_set_tracking__v__PZ5style(style* self) { mark(self, STYLE_TRACKING); }
void on_set_kerning__v__PZ5style(style* self) { mark(self, STYLE_KERNING); }
void on_set_italic__v__PZ5style(style* self) { mark(self, STYLE_ITALIC); }
void on_set_hinted__v__PZ5style(style* self) { mark(self, STYLE_HINTED); }
void on_set_bold__v__PZ5style(style* self) { mark(self, STYLE_BOLD); }
void on_set_underline__v__PZ5style(style* self) { mark(self, STYLE_UNDERLINE); }
void on_set_valign__v__PZ5style(style* self) { mark(self, STYLE_VALIGN); }
void on_set_voffset__v__PZ5style(style* self) { mark(self, STYLE_VOFFSET); }
void on_set_aspect_ratio__v__PZ5style(style* self) { mark(self, STYLE_ASPECT_RATIO); }
void on_set_line_spacing__v__PZ5style(style* self) { mark(self, STYLE_LINE_SPACING); }
void on_set_align__v__PZ5style(style* self) { mark(self, STYLE_ALIGN); }
void on_set_bullet_style__v__PZ5style(style* self) { mark(self, STYLE_BULLET_STYLE); }
void on_set_bullet__v__PZ5style(style* self) { mark(self, STYLE_BULLET); }
void on_set_orphan_count__v__PZ5style(style* self) { mark(self, STYLE_ORPHAN_COUNT); }
void on_set_indent_first__v__PZ5style(style* self) { mark(self, STYLE_INDENT_FIRST); }
void on_set_margin_left__v__PZ5style(style* self) { mark(self, STYLE_MARGIN_LEFT); }
void on_set_margin_right__v__PZ5style(style* self) { mark(self, STYLE_MARGIN_RIGHT); }
void on_set_margin_top__v__PZ5style(style* self) { mark(self, STYLE_MARGIN_TOP); }
void on_set_margin_bottom__v__PZ5style(style* self) { mark(self, STYLE_MARGIN_BOTTOM); }

}  // extern "C"
