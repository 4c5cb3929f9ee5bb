// The mouse trap: capturing the mouse to the main window and routing pointer events to one object.
#include <atomic>

#include "objects/visual/visual_objects.h"
#include "support/core/library_globals.h"

namespace {

std::atomic<void (*)()> g_capture{nullptr};
std::atomic<void (*)()> g_release{nullptr};

void capture_main_window() {
    if (auto capture = g_capture.load()) capture();
}

void trap(visobj_2d* self) {
    capture_main_window();
    if (self && self->base.base.LAYER) self->base.base.LAYER->set_mouse_trap(&self->base.base);
}

}  // namespace

void set_mouse_capture_hooks(const MouseCaptureHooks& hooks) {
    g_capture.store(hooks.capture);
    g_release.store(hooks.release);
}

extern "C" {

void mouse_trap__v__PZ9visobj_2d(visobj_2d* self) { trap(self); }
void mouse_capture__v__PZ9visobj_2d(visobj_2d* self) { trap(self); }
void mouse_trap__v__v() { capture_main_window(); }
void mouse_capture__v__v() { capture_main_window(); }

void mouse_release__v__v() {
    if (auto release = g_release.load()) release();
    if (Layer* layer = current_layer()) layer->release_mouse_trap();
}

}  // extern "C"
