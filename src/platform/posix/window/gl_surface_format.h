// The surface format every OpenGL surface of the runtime asks for: a desktop compatibility
// profile with depth, stencil and alpha buffers (the renderer draws with the fixed pipeline and
// clips through the stencil buffer). Shared by the main window and by tests that make their own
// GL surface, so that both draw into the same kind of buffer.
#pragma once

#include <QSurfaceFormat>

// The format; vsync sets a swap interval of 1 (0 otherwise), fsaa asks for 4 samples.
QSurfaceFormat renderer_surface_format(bool vsync, bool fsaa);
