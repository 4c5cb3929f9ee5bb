// The program's main window for window tests: the context makes it from a WINDOW object with the
// OpenGL renderer, shows it and leaves the frames to the test; and the way back.
#pragma once

#include <cstdint>

#include "objects/system/window_object.h"

// Makes window the context's WINDOW, creates the main window and its renderer, shows it and stops
// the windowless frames (the test runs frames itself). Reports a failure when any step fails.
void open_program_window(WINDOW* window, uint8_t* opengl_flag);
// Stops the frames, destroys the main window and forgets the WINDOW object and the flag.
void close_program_window();
