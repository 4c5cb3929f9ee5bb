// object: the keyboard focus exports and the declaration of the global focus and hit functions.
#include <atomic>

#include "builtins/declaration_types.h"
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

void register_object_focus_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"grab_focus", "void", "", native_address(grab_focus__v__v)},
        {"focus", "&object", "", native_address(focus__PZ6object__v)},
        {"clear_focus", "void", "", native_address(clear_focus__v__v)},
        {"lose_focus", "void", "", native_address(lose_focus__v__v)},
        {"hit", "&object[]", "vec2", native_address(hit__PA_PZ6object__Z4vec2)},
        {"hit", "&object[]", "real32 real32", native_address(hit__PA_PZ6object__ff)},
    };
    declare_function_group(registry, functions);
}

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
