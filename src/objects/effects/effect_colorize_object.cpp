// The colorize step and the construction of effect_colorize.
#include "objects/effects/effect_colorize_object.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/images/colour_effects.h"

namespace {

// The objects whose step is running, innermost last.
std::vector<const effect_colorize*>& running_steps() {
    static std::vector<const effect_colorize*> running;
    return running;
}

bool same_shape(const ImageData& a, const ImageData& b) {
    return a.kind == b.kind && a.width == b.width && a.height == b.height && a.byte_length == b.byte_length;
}

// Copies the source's pixels into the object's picture, remaking it when the shape differs. False
// when no copy could be made.
bool copy_source(effect_colorize* self, const ImageData& source) {
    ImageData* out = self->base.IMAGE_OUT;
    if (out == &source) return true;  // the object is its own source
    if (out && same_shape(*out, source) && out->pixels) {
        std::memcpy(out->pixels, source.pixels, static_cast<size_t>(source.byte_length));
        return true;
    }
    ImageData* copy = image_data_clone(source);
    if (!copy) return false;
    image_buffer_drop_image(&self->base);
    self->base.IMAGE_OUT = copy;
    return true;
}

}  // namespace

void effect_colorize_update(void* param) {
    auto* self = static_cast<effect_colorize*>(param);
    if (!self || !self->image_in) return;
    auto& running = running_steps();
    if (std::find(running.begin(), running.end(), self) != running.end()) return;
    running.push_back(self);
    image_buffer* source = self->image_in;
    if (source->UPDATE_CALLBACK) source->UPDATE_CALLBACK(source->PARAM);
    const ImageData* picture = source->IMAGE_OUT;
    if (picture && picture->pixels && picture->byte_length > 0 && copy_source(self, *picture)) {
        image_colorize(*self->base.IMAGE_OUT);
        image_buffer_refresh(&self->base);
    }
    running.pop_back();
}

extern "C" {

void C1__v__PZ15effect_colorize(effect_colorize* self) {
    if (!self) return;
    image_buffer_construct(&self->base);
    self->image_in = nullptr;
    self->base.PARAM = self;
    self->base.UPDATE_CALLBACK = effect_colorize_update;
}

void D1__v__PZ15effect_colorize(effect_colorize* self) {
    if (self) image_buffer_destroy(&self->base);
}
}
