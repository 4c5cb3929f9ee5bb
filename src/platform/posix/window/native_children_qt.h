// The child windows of the main window on Qt (platform/window/native_children.h), as the toolkit
// code and the window tests reach them.
#pragma once

#include <cstdint>

class QWindow;

// The child window of the handle; null when the handle names no live child.
QWindow* native_child_window(int32_t handle);
// Takes a toolkit window made elsewhere as a child of the main window under a new handle: it is
// placed, shown and destroyed through the same operations and its input goes on to the main window
// like that of any other child. 0 without main window.
int32_t adopt_native_child(QWindow* window);
