/*
 * Keeps the borrowed pointer to the main window in one process-wide atomic slot.
 */
#include "platform/window/window_manager.h"

#include <atomic>

namespace {
std::atomic<WindowManager*> g_main_window{nullptr};
}  // namespace

WindowManager* main_window() { return g_main_window.load(); }

void set_main_window(WindowManager* window) { g_main_window.store(window); }
