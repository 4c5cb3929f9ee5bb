// native_window: the child window's placement and life, and the render pass's hooks over them.
#include "objects/nativewin/native_window_object.h"

#include "objects/visual/visual_objects.h"
#include "platform/window/native_children.h"

namespace {

native_window* as_window(object* obj) { return reinterpret_cast<native_window*>(obj); }

void hide_window(object* obj) { native_window_set_visible(as_window(obj), false); }

void show_window_at(object* obj, int32_t x, int32_t y, int32_t width, int32_t height) {
    native_window_set_rect(as_window(obj), x, y, width, height);
    native_window_set_visible(as_window(obj), true);
}

}  // namespace

int32_t native_window_set_visible(native_window* self, bool visible) {
    if (!self || !self->HWND) return -1;
    if (visible != self->OLD_VISIBLE) {
        self->OLD_VISIBLE = visible;
        if (const NativeChildOps* ops = native_child_ops()) ops->show(self->HWND, visible);
    }
    return 0;
}

int32_t native_window_set_rect(native_window* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!self || !self->HWND) return -1;
    if (x != self->OLD_X || y != self->OLD_Y || width != self->OLD_W || height != self->OLD_H) {
        self->OLD_X = x;
        self->OLD_Y = y;
        self->OLD_W = width;
        self->OLD_H = height;
        if (const NativeChildOps* ops = native_child_ops()) ops->move(self->HWND, x, y, width, height);
    }
    return 0;
}

NativeWindowHooks native_window_placement_hooks() { return {hide_window, show_window_at}; }

extern "C" {

void C1__v__PZ13NATIVE_WINDOW(native_window* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->OLD_X = self->OLD_Y = self->OLD_W = self->OLD_H = 0;
    self->decorations = 0;
    self->OLD_VISIBLE = false;
    self->HWND = 0;
    self->OLD_WNDPROC = nullptr;
}

void D1__v__PZ13NATIVE_WINDOW(native_window* self) {
    if (!self) return;
    if (self->HWND)
        if (const NativeChildOps* ops = native_child_ops()) ops->destroy(self->HWND);
    self->HWND = 0;
    D1__v__PZ9visobj_2d(&self->base);
}

void on_set_decorations__v__PZ13NATIVE_WINDOW(native_window*) {}

}  // extern "C"
