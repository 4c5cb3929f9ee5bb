// Reading the window properties that describe other programs' top-level windows (ICCCM and EWMH)
// on one of the runtime's own X connections.
//
// Invariant: every read tolerates a window that no longer exists or a property of another type or
// format than expected: it then answers "absent" (false, empty, -1).
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/posix/x11/x11_link.h"

// The values of a 32-bit property of the type (XA_WINDOW, XA_ATOM, XA_CARDINAL, or the property's own
// atom for WM_STATE), as unsigned numbers; empty when the property is absent or of another type.
std::vector<unsigned long> x11_long_property(X11Link* link, Window window, const char* property, Atom type);
// The class (second text) of the window's WM_CLASS; empty when absent.
std::string x11_window_class(X11Link* link, Window window);
// The window's title in UTF-8: _NET_WM_NAME, or WM_NAME when that is absent; empty when neither is set.
std::string x11_window_title(X11Link* link, Window window);
// The window's WM_CLIENT_MACHINE text; empty when absent.
std::string x11_client_machine(X11Link* link, Window window);
// The ICCCM state of the window (WM_STATE: 0 withdrawn, 1 normal, 3 iconic), -1 when absent.
long x11_wm_state(X11Link* link, Window window);
// Whether the window counts as minimised: WM_STATE iconic, or without WM_STATE its _NET_WM_STATE
// holds _NET_WM_STATE_HIDDEN.
bool x11_window_minimized(X11Link* link, Window window);
// Whether the atom list property holds the atom of the name.
bool x11_property_has_atom(X11Link* link, Window window, const char* property, const char* atom_name);

// The top-level windows of programs: the window manager's client list (_NET_CLIENT_LIST) and, beside
// it, the direct children of the root that are not override-redirect (windows no manager manages,
// and every window when no manager runs). Each window once.
std::vector<Window> x11_top_level_windows(X11Link* link);
// Whether the window belongs to the process id on this machine: its _NET_WM_PID is pid and its
// WM_CLIENT_MACHINE, when set, is this host's name.
bool x11_window_of_process(X11Link* link, Window window, long pid);
