// SYSTEM: the program's global system object: what the runtime knows of the machine, the desktop
// and the user, and the runtime's switches.
//
// The object is the host's storage for the record compiled code lays out; the natives here ignore
// the record unless stated. Main thread only.
#pragma once

#include "support/core/object.h"

// How system.quit ends the program: the runtime installs the frame loop's quit; without it quit
// only logs that nothing ends.
using QuitHandler = void (*)();
void set_quit_handler(QuitHandler handler);

extern "C" {
// Asks the runtime to end the program after the current frame (every layer gets on_quit).
void quit__v__PZ6SYSTEM(object* self);
}
