// The main window's geometry rules that need no window: the own frame's bands and the hit test over
// them, the centred default position, the window rectangle around a client rectangle, and which
// windows are hidden helpers that stay off the desktop.
//
// Every function here is pure: it reads its arguments only, so tests can call it without display.
// Bands are in client pixels; -1 in a band's bounds means the band is unset and matches nothing
// sensible (a row or column must lie between the two bounds).
#pragma once

#include <cstdint>
#include <vector>

// The caption and the four resize bands of a window without system frame. Top and caption bounds
// count rows from the top edge, bottom from the bottom edge, left columns from the left edge and
// right columns from the right edge.
struct FrameBands {
    int32_t caption_min_y = -1, caption_max_y = -1;
    int32_t top_min_y = -1, top_max_y = -1;
    int32_t bottom_min_y = -1, bottom_max_y = -1;
    int32_t left_min_x = -1, left_max_x = -1;
    int32_t right_min_x = -1, right_max_x = -1;
};

// What a point of the client area is to the own frame.
enum FrameHit : int32_t {
    FRAME_CLIENT = 1, FRAME_CAPTION = 2, FRAME_LEFT = 10, FRAME_RIGHT = 11, FRAME_TOP = 12, FRAME_TOP_LEFT = 13,
    FRAME_TOP_RIGHT = 14, FRAME_BOTTOM = 15, FRAME_BOTTOM_LEFT = 16, FRAME_BOTTOM_RIGHT = 17,
};

// The part of a width × height client area under the client point (x, y): the top band first (its
// corners when the column is also in the left or right band), then the left and right bands between
// top and bottom, then the bottom band with its corners, then the caption (between the left and
// right bands), else the client.
FrameHit frame_hit_test(const FrameBands& bands, int32_t width, int32_t height, int32_t x, int32_t y);

// A rectangle with inclusive edges, as screens report their areas.
struct ScreenRect {
    int32_t left, top, right, bottom;
};

// The position that centres a width × height client on the area: the middle of the area (integer
// halves, truncated toward zero) minus half the size.
void default_window_position(const ScreenRect& area, float width, float height, float* x, float* y);

// The widths of the system frame around the client on each side.
struct FrameExtents {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The window rectangle (inclusive edges) that places a client of the given position and size: for
// the own frame (type 2) the client rectangle shrunk by the frame extents, for the others the client
// rectangle itself.
ScreenRect placed_window_rect(int32_t window_type, int32_t x, int32_t y, int32_t width, int32_t height,
                              const FrameExtents& frame);

// Whether a window of the type placed at the rectangle (inclusive edges) is a hidden helper, which
// stays unmapped: a utility window (type 1) that meets none of the screens. A utility window has no
// taskbar entry, so placed off every screen nothing of it can be seen or reached; a program places
// its helper window there to run its frames unseen. A window manager that pulls windows onto a
// screen would show it with a title bar whose close button ends the program. Regular and own-frame
// windows off the screens stay mapped (the taskbar still reaches them), and so does an empty
// rectangle or any window when no screen is known.
bool is_hidden_helper_window(int32_t window_type, const ScreenRect& window, const std::vector<ScreenRect>& screens);
