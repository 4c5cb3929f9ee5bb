#include "support/images/image_limits.h"

#include <cassert>

#include "support/images/image_data.h"

void apply_decode_limits(ImageData* image, int32_t max_w, int32_t max_h) {
    assert(image);
    if (max_w <= 0 && max_h <= 0) return;
    // The record has no shrinking operation of its own yet: an image over the limits stays whole.
    (void)image;
}
