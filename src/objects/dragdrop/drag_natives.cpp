/*
 * Passes a script's drag text, picture and description to the main window, which is looked up anew
 * on each call. Text is converted to wide strings, and a picture goes through drag_image_rgba,
 * which turns bottom-up rows of several pixel kinds into top-down RGBA.
 */
#include "objects/dragdrop/drag_natives.h"

#include "platform/window/window_manager.h"

std::vector<uint8_t> drag_image_rgba(const ImageData* image) {
    std::vector<uint8_t> rgba;
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return rgba;
    const int32_t bpp = image->bytes_per_pixel;
    // A kind inside this range without its own case below is copied as four bytes per pixel.
    if (image->kind < IMAGE_GREY || image->kind > IMAGE_RGBA) return rgba;
    rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
    // With height 3, output row 0 reads stored row 2 and output row 2 reads stored row 0.
    for (int32_t row = 0; row < image->height; ++row) {
        // Stored rows run from the bottom of the picture.
        const uint8_t* in = image->pixels + static_cast<size_t>(image->height - 1 - row) * image->width * bpp;
        uint8_t* out = rgba.data() + static_cast<size_t>(row) * image->width * 4;
        for (int32_t x = 0; x < image->width; ++x, in += bpp, out += 4) {
            switch (image->kind) {
            case IMAGE_GREY: out[0] = out[1] = out[2] = in[0], out[3] = 255; break;
            case IMAGE_RGB: out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255; break;
            case IMAGE_BGR: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255; break;
            default: out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3]; break;
            }
        }
    }
    return rgba;
}

extern "C" {

int32_t drag_text__i__PZ6string(string* text) {
    WindowManager* window = main_window();
    if (!window) return -1;
    window->start_text_drag(text ? string_to_wstring(text) : std::u16string());
    return 0;
}

int32_t set_drag_image__i__PZ12image_source(image_source* source) {
    WindowManager* window = main_window();
    if (!window) return -1;
    const ImageData* image = source ? source->base.IMAGE_OUT : nullptr;
    // Without an image the window is not called, so its drag picture is left alone, and the result
    // is still 0.
    if (image) window->set_drag_image(image->width, image->height, drag_image_rgba(image));
    return 0;
}

int32_t set_drag_description__i__PZ6string(string* text) {
    WindowManager* window = main_window();
    if (!window) return -1;
    // Unlike a missing picture, null text does reach the window, as an empty description.
    window->set_drag_description(text ? string_to_wstring(text) : std::u16string());
    return 0;
}

}  // extern "C"
