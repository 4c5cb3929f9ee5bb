// The main window's toolkit window, for the Qt code that places windows inside it or over it.
#pragma once

class QWindow;

// The program's main window as a QWindow while it exists; null otherwise.
QWindow* main_toolkit_window();
