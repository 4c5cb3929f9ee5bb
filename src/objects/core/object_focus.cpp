// object: the keyboard focus exports and the declaration of the global focus and hit functions.
#include <atomic>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "support/core/library_globals.h"

namespace {

std::atomic<MainWindowFocus> g_main_window_focus{nullptr};

void focus_main_window() {
    if (MainWindowFocus focus = g_main_window_focus.load()) focus();
}

}  // namespace

void set_main_window_focus(MainWindowFocus focus) { g_main_window_focus.store(focus); }

extern "C" {

void grab_focus__v__PZ6object(object* self) {
    if (self && self->LAYER) self->LAYER->set_focus(self);
}

void grab_focus__v__v() { focus_main_window(); }

object* focus__PZ6object__v() {
    Layer* layer = current_layer();
    return layer ? layer->focus() : nullptr;
}

void clear_focus__v__v() {
    if (Layer* layer = current_layer()) layer->set_focus(nullptr);
    focus_main_window();
}

void lose_focus__v__v() { clear_focus__v__v(); }

}  // extern "C"
