// The main window of the window tests (see program_window.h).
#include "program_window.h"

#include <gtest/gtest.h>

#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "platform/window/window_manager.h"
#include "window_test_desktop.h"

void open_program_window(WINDOW* window, uint8_t* opengl_flag) {
    QuorelContext& context = *QuorelContext::instance();
    context.window = &window->base;
    // The context keeps this address, not a copy, so the flag must live until
    // close_program_window().
    context.flags[FLAG_OPENGL] = opengl_flag;
    context.renderer_option = "auto";
    context.create_window();
    // A failed ASSERT returns from this function alone, with the later steps undone; the caller
    // has to check HasFatalFailure() itself.
    ASSERT_NE(context.main_window(), nullptr);
    context.choose_renderer();
    ASSERT_NE(context.renderer(), nullptr);
    context.main_window()->show();
    ASSERT_TRUE(process_events_until(window_exposed));
    stop_windowless_frames();
}

void close_program_window() {
    QuorelContext& context = *QuorelContext::instance();
    stop_windowless_frames();
    context.destroy_main_window();
    // The context outlives the test that owns both pointers, so they are cleared, but only after
    // the window is destroyed.
    context.window = nullptr;
    context.flags[FLAG_OPENGL] = nullptr;
}
