// The image_buffer record's shared routines, its constructor and destructor, and saving.
#include "objects/images/image_buffer_object.h"

#include "objects/core/object_exports.h"
#include "support/core/clock.h"
#include "support/images/image_files.h"
#include "support/values/string_utils.h"

// Sets every field without reading the old ones, so it suits raw memory. Running it on a live
// object would lose the owned image without releasing it.
void image_buffer_construct(image_buffer* self) {
    object_construct(&self->base);
    self->native = {0.0f, 0.0f};
    self->IMAGE_OUT = nullptr;
    self->UPDATED = 0;
    self->PARAM = nullptr;
    self->UPDATE_CALLBACK = nullptr;
    self->FLIP_VERICAL = false;
    self->FLIP_HORIZONTAL = false;
}

void image_buffer_destroy(image_buffer* self) {
    // Only the image is owned; PARAM is left for whoever supplied it.
    if (self->IMAGE_OUT) image_data_destroy(self->IMAGE_OUT);
}

void image_buffer_drop_image(image_buffer* self) {
    if (!self->IMAGE_OUT) return;
    image_data_destroy(self->IMAGE_OUT);
    self->IMAGE_OUT = nullptr;
    self->native = {0.0f, 0.0f};
}

bool image_buffer_has_pixels(image_buffer* self) {
    // The size is corrected on failure, but UPDATED is not: a failed test is not a change.
    if (self->IMAGE_OUT) return true;
    self->native = {0.0f, 0.0f};
    return false;
}

uint32_t image_buffer_refresh(image_buffer* self) {
    if (self->IMAGE_OUT)
        self->native = {static_cast<float>(self->IMAGE_OUT->width), static_cast<float>(self->IMAGE_OUT->height)};
    else
        self->native = {0.0f, 0.0f};
    // A clock of 0 gives stamp 1, and 4294967295 + 1 wraps to 0, which becomes 1. Two refreshes
    // within one millisecond get equal stamps.
    uint32_t stamp = milliseconds() + 1;
    self->UPDATED = stamp != 0 ? stamp : 1;  // the clock wrapped: 0 must keep meaning "never changed"
    return self->UPDATED;
}

void image_buffer_set_image(image_buffer* self, ImageData* image) {
    // Passing the image already held must not drop it, or the record would be destroyed and then
    // stored again.
    if (self->IMAGE_OUT != image) image_buffer_drop_image(self);
    self->IMAGE_OUT = image;
    image_buffer_refresh(self);
}

extern "C" {

void C1__v__PZ12IMAGE_BUFFER(image_buffer* self) {
    if (self) image_buffer_construct(self);
}

void D1__v__PZ12IMAGE_BUFFER(image_buffer* self) {
    if (self) image_buffer_destroy(self);
}

bool save_as__b__PZ12IMAGE_BUFFERPZ6stringf(image_buffer* self, const string* name, float quality) {
    if (!self) return false;
    std::u16string file = name ? string_to_wstring(name) : std::u16string();
    // Tested before the pixels, so a missing name leaves the size untouched.
    if (file.empty()) return false;
    if (!image_buffer_has_pixels(self)) return false;
    return save_image_file(file, *self->IMAGE_OUT, quality) == 0;
}

}  // extern "C"
