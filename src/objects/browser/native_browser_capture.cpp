// The page of a native browser drawn into an image source.
#include "objects/browser/native_browser_capture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "objects/browser/native_browser_object.h"

extern "C" {

bool from_native_browser__b__PZ12image_sourcePZ14native_browser(image_source* self, native_browser* browser) {
    if (!self) return false;
    // The old picture goes first, so each failure below leaves the source without one.
    image_buffer_drop_image(&self->base);
    WebView* view = browser ? native_browser_view(browser) : nullptr;
    if (!view) return false;
    const visobj_2d& bounds = browser->base.base;
    // Sizes are cut toward zero: 300.9 gives 300, and 0.5 gives 0, which counts as no size.
    const int32_t place_width = static_cast<int32_t>(std::trunc(bounds.size.x));
    const int32_t place_height = static_cast<int32_t>(std::trunc(bounds.size.y));
    if (place_width <= 0 || place_height <= 0) return false;  // nothing to draw into
    // The window is placed before the grab so that the page is drawn at this size. The picture
    // still takes the size the grab reports.
    native_browser_place(browser, static_cast<int32_t>(std::trunc(bounds.position.x)),
                         static_cast<int32_t>(std::trunc(bounds.position.y)), place_width, place_height);
    std::vector<uint8_t> rgba;
    int32_t width = 0, height = 0;
    if (!view->grab(&rgba, &width, &height) || width <= 0 || height <= 0) return false;
    auto* picture = new ImageData;
    if (!picture->init(IMAGE_RGBA, width, height)) {
        // Until image_buffer_set_image gets the picture, it belongs to this function and is
        // destroyed here on failure.
        image_data_destroy(picture);
        return false;
    }
    // The page comes top row first; pictures are stored bottom row first.
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(picture->pixels + static_cast<size_t>(height - 1 - row) * row_bytes,
                    rgba.data() + static_cast<size_t>(row) * row_bytes, row_bytes);
    picture->set_alpha(255);
    image_buffer_set_image(&self->base, picture);
    return true;
}

}  // extern "C"
