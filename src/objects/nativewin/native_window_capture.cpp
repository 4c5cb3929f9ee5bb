// Captures of a native window object's child window: the display's identifier of the child is taken
// from the child-window operations and captured like any other window.
#include "objects/nativewin/native_window_capture.h"

#include "platform/window/native_children.h"

namespace {

// The display's identifier of the object's child window and its client size; 0 without one.
uint64_t child_window_of(const native_window* window, int32_t* width, int32_t* height) {
    *width = *height = 0;
    const NativeChildOps* ops = native_child_ops();
    if (!window || window->HWND == 0 || !ops) return 0;
    return ops->system_window(window->HWND, width, height);
}

// Captures the child window of window into self: the rectangle given when given, else the whole
// client area. A window without a child window drops self's picture and gives false.
bool capture_child_window(image_source* self, native_window* window, bool rectangle_given, int32_t x, int32_t y,
                          int32_t width, int32_t height) {
    if (!self) return false;
    int32_t client_width = 0, client_height = 0;
    const uint64_t id = child_window_of(window, &client_width, &client_height);
    if (id == 0) {
        image_buffer_drop_image(&self->base);
        return false;
    }
    if (!rectangle_given) width = client_width, height = client_height;
    return image_source_capture_window(self, id, x, y, width, height);
}

}  // namespace

extern "C" {

bool from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOW(image_source* self, native_window* window) {
    return capture_child_window(self, window, false, 0, 0, 0, 0);
}

bool from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOWiiii(image_source* self, native_window* window,
                                                                  int32_t x, int32_t y, int32_t width,
                                                                  int32_t height) {
    return capture_child_window(self, window, true, x, y, width, height);
}

}  // extern "C"
