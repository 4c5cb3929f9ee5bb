// SYSTEM's window setters: the value goes to the main window when one is shown with a renderer.
#include "objects/system/system_window_settings.h"

#include "platform/window/window_manager.h"
#include "renderers/renderer.h"

namespace {

// The main window when both it and a renderer exist, as the cursor and auto-play settings need.
WindowManager* drawn_main_window() { return active_renderer() ? main_window() : nullptr; }

}  // namespace

extern "C" {

void on_set_cursor__v__PZ6SYSTEM(SYSTEM* self) {
    if (!self) return;
    if (WindowManager* window = drawn_main_window()) window->set_cursor(self->cursor);
}

void on_set_drop_frames__v__PZ6SYSTEM(SYSTEM* self) {
    if (!self) return;
    if (WindowManager* window = main_window()) window->drop_frames = self->drop_frames;
}

void on_set_allow_auto_play__v__PZ6SYSTEM(SYSTEM* self) {
    if (!self) return;
    if (WindowManager* window = drawn_main_window()) window->set_allow_auto_play(self->allow_auto_play);
}

}  // extern "C"
