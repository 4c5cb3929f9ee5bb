// Whether a window manager runs on the display: what the main window asks before it relies on
// one to place it. Kept free of Xlib's headers, whose macros the toolkit's code cannot stand.
#pragma once

// True when the display named by $DISPLAY has a window manager that follows the desktop's
// conventions (its check window is on the root, _NET_SUPPORTING_WM_CHECK); false without one, and
// false when no display can be reached.
bool x11_window_manager_running();
