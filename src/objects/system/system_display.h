// SYSTEM's view of the desktop: the chosen screen's position and size, its work area, the list of
// screens, and the setters of desktop_device and the work area.
//
// The chosen screen is the one SYSTEM.desktop_device names, the primary one while it is null or
// empty. Without a real display (platform/window/desktop_screens.h) nothing is found and the members
// keep their values. Main thread only.
#pragma once

#include "objects/system/system_object.h"

// Reads the chosen screen's geometry into desktop_position and desktop_size and its work area into
// workarea_position and workarea_size. False, with the members unchanged, when the screen is not
// found; *changed (when given) tells whether any member took a new value.
bool system_read_display(SYSTEM* system, bool* changed = nullptr);

extern "C" {
// After desktop_device was assigned: the named screen's geometry and work area (kept when no screen
// has that name).
void on_set_desktop_device__v__PZ6SYSTEM(SYSTEM* self);
// After workarea_position or workarea_size was assigned. A program cannot move the desktop's work
// area here (the desktop's panels own it), so the members go back to the real work area: the chosen
// screen's, else the primary screen's, else 0 without display. The first call logs a warning.
void on_set_workarea_position__v__PZ6SYSTEM(SYSTEM* self);
void on_set_workarea_size__v__PZ6SYSTEM(SYSTEM* self);
// The names of the screens, the primary one first; null (the empty array) without display.
MAP* desktop_devices__PA_PZ6string__PZ6SYSTEM(SYSTEM* self);
}
