// Construction and destruction of the thumbnail.
#include "objects/images/thumbnail_object.h"

extern "C" {

void C1__v__PZ9thumbnail(thumbnail* self) {
    if (!self) return;
    C1__v__PZ5image(&self->base);
    self->base.max_width = THUMBNAIL_MAX_SIDE;
    self->base.max_height = THUMBNAIL_MAX_SIDE;
    self->preferred = vec2{0, 0};
}

void D1__v__PZ9thumbnail(thumbnail* self) {
    if (self) D1__v__PZ5image(&self->base);
}

}  // extern "C"
