// The SYSTEM setters that act on the main window: the cursor shape, the frames dropped between drawn
// frames, and whether the system may start its own handling of new media.
//
// Each acts on the registered main window (platform/window/window_manager.h); cursor and
// allow_auto_play also need the active renderer. Without them the assignment only stays in the
// member. Main thread only.
#pragma once

#include "objects/system/system_object.h"

extern "C" {
// After cursor was assigned: 0 hides the pointer over the window, 1 arrow, 2 wait, 3 size-all,
// 4 hand; other values change nothing.
void on_set_cursor__v__PZ6SYSTEM(SYSTEM* self);
// After drop_frames was assigned: the window draws one frame in drop_frames + 1.
void on_set_drop_frames__v__PZ6SYSTEM(SYSTEM* self);
// After allow_auto_play was assigned: the window keeps the flag.
void on_set_allow_auto_play__v__PZ6SYSTEM(SYSTEM* self);
}
