// What the window tests need of the toolkit, kept out of the GL test sources: the application
// object, turning the event loop, and input sent to the program's window as the toolkit delivers it.
#pragma once

#include <cstdint>

// Makes the runtime's application object once; false (the tests skip) without X display.
bool desktop_available();
// Turns the event loop until the condition holds or about five seconds passed; its last answer.
bool process_events_until(bool (*condition)());
// Turns the event loop for about the given time.
void process_events_for(int milliseconds);
// Whether the program's toolkit window exists (shown or not).
bool window_exists();
// Whether the program's window is shown on the screen.
bool window_exposed();
// Whether the program's window is mapped (asked to be shown), on the screen or not.
bool window_mapped();
// The colour (0xRRGGBB) at (x, y) of the program's window as the X server shows it, or 0xFFFFFFFF
// when the window cannot be grabbed.
uint32_t shown_rgb_at(int x, int y);
// How the program's window as the X server shows it compares with a reference picture (PNG).
struct ShownComparison {
    bool compared = false;   // both pictures were read and have the same size
    int width = 0, height = 0;
    int differing = 0;       // pixels where a channel differs by more than the tolerance
    double mean_difference = 0;  // mean absolute channel difference over all pixels, 0-255
};
// Grabs the program's window, writes the grab to actual_png (for looking at it, and to become the
// reference after checking it by eye) and compares it with reference_png channel by channel.
ShownComparison compare_shown_window(const char* reference_png, const char* actual_png, int tolerance);
// A press and release of the left button at the window position, sent to the program's window.
void send_click(int x, int y);
// Asks the program's window to close, as its close button does.
void close_window();
// The pointer moved to the window position, sent to the program's window.
void send_move(int x, int y);
// A key press and release (Qt::Key value, text, X keysym), sent to the program's window.
void send_key(int key, const char16_t* text, uint32_t keysym);
// Shows a small window of the test's own and makes it the active one, so that the program's window
// is in the background; false when the desktop did not activate it within the wait.
bool activate_other_window();
// Takes that window away again.
void close_other_window();
// The program's window's cursor as a Qt::CursorShape value; -1 without window.
int window_cursor_shape();
