// Stand-ins for the text layout and the static text class while they are being written: no lines
// are laid out and the model holds only what the caller adds. The editable text links against
// these until the real layout replaces this file.
#include <cstring>

#include "objects/text/text_layout.h"
#include "objects/text/text_static_2d_object.h"
#include "objects/visual/visual_objects.h"
#include "support/models/model_builder.h"
#include "support/values/string_utils.h"

void text_layout(text_static_2d*) {}
void text_align_lines(text_static_2d*) {}

ModelBuilder* text_build_model(text_static_2d*) { return new ModelBuilder(); }

void text_install_model(text_static_2d* self, ModelBuilder* builder) {
    builder->apply_group_materials();
    delete self->MODEL;
    self->MODEL = builder;
    std::vector<mesh_component*> components;
    for (size_t i = 0; i < builder->component_count(); ++i) components.push_back(builder->component(i));
    visobj_use_model_components(&self->base.base, static_cast<int32_t>(components.size()), components.data());
}

void text_free_layout(text_static_2d* self) {
    delete self->MODEL;
    delete self->SPANS;
    delete self->LINES;
    self->MODEL = nullptr;
    self->SPANS = nullptr;
    self->LINES = nullptr;
}

std::u16string text_markup(const string* s) { return string_to_wstring(s); }

int32_t text_static_2d_draw_step(object*) { return 0; }

extern "C" {
void C1__v__PZ14text_static_2d(text_static_2d* self) {
    C1__v__PZ9visobj_2d(&self->base);
    std::memset(reinterpret_cast<char*>(self) + sizeof(visobj_2d), 0, sizeof(text_static_2d) - sizeof(visobj_2d));
    self->multiline = true;
    self->word_wrap = true;
    self->base.base.RENDER_CALLBACK = text_static_2d_draw_step;
}

void D1__v__PZ14text_static_2d(text_static_2d* self) {
    text_free_layout(self);
    visobj_destroy(&self->base.base);
}
}
