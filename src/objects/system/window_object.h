// WINDOW and GEOMETRY: the program's global window object and the frame geometry embedded in it.
//
// The records mirror the compiler's layout of the built-in classes `window` and `geometry` (base
// first, natural alignment); WINDOW keeps the four glass margins, which scripts do not see, behind
// its declared members. Setters before the main window and the renderer exist only store the value:
// the context applies the stored values when it creates the window (apply_window_object). Main
// thread only.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "platform/window/window_frame.h"
#include "support/values/string_utils.h"
#include "support/geometry/vector_types.h"

class WindowManager;
struct WindowOptions;

struct GEOMETRY {
    object base;
    int32_t drag_min_y, drag_max_y;
    int32_t top_resize_min_y, top_resize_max_y;
    int32_t bottom_resize_min_y, bottom_resize_max_y;
    int32_t left_resize_min_x, left_resize_max_x;
    int32_t right_resize_min_x, right_resize_max_x;
    int32_t min_width, min_height;
};

struct WINDOW {
    object base;
    vec2 position;
    vec2 size;
    vec2 scale;
    string* title;
    uint32_t color;
    int32_t state;
    int32_t type;
    int32_t decorations;
    GEOMETRY geometry;
    uint32_t top_color;
    uint32_t bottom_color;
    uint32_t resize_color;
    bool tablet_mode;
    string* renderer;
    bool frameless;
    bool transparent;
    bool stay_on_top;
    // Not declared to scripts: written by set_frame_margins, read when the window is created. They
    // start where the declared record ends (its size is a multiple of its pointer alignment).
    alignas(8) int32_t glass_left;
    int32_t glass_top, glass_right, glass_bottom;
};

// The size of the declared part, which compiled code lays out; the margins follow it.
constexpr size_t kWindowDeclaredSize = 176;

// The primary screen's available area as the window's default position sees it. The window layer
// installs it; without it (or when it answers false) the area is taken as empty at (0, 0).
using AvailableAreaQuery = bool (*)(ScreenRect* area);
void set_available_area_query(AvailableAreaQuery query);


// What the program's WINDOW asks of the native window (type, frame, transparency, stacking).
void window_object_options(const WINDOW* window, WindowOptions* options);
// Hands the stored WINDOW values to a new main window in creation order: title, size, position,
// glass margins, the five bands, the minimum size (real members truncated toward zero).
void apply_window_object(const WINDOW* window, WindowManager& manager);

extern "C" {
void C1__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_drag_min_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_drag_max_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_top_resize_min_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_top_resize_max_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_bottom_resize_min_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_bottom_resize_max_y__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_left_resize_min_x__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_left_resize_max_x__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_right_resize_min_x__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_right_resize_max_x__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_min_width__v__PZ8GEOMETRY(GEOMETRY* self);
void on_set_min_height__v__PZ8GEOMETRY(GEOMETRY* self);

// Object construction and the defaults: centred 800 × 600, scale 1, "Quorel Viewer", white.
void C1__v__PZ6WINDOW(WINDOW* self);
void on_set_position__v__PZ6WINDOW(WINDOW* self);
void on_set_size__v__PZ6WINDOW(WINDOW* self);
void on_set_title__v__PZ6WINDOW(WINDOW* self);
void on_set_color__v__PZ6WINDOW(WINDOW* self);
void minimize__v__PZ6WINDOW(WINDOW* self);
void maximize__v__PZ6WINDOW(WINDOW* self);
void restore__v__PZ6WINDOW(WINDOW* self);
void move__v__PZ6WINDOWiiii(WINDOW* self, int32_t x, int32_t y, int32_t width, int32_t height);
void set_frame_margins__v__PZ6WINDOWiiii(WINDOW* self, int32_t left, int32_t top, int32_t right, int32_t bottom);
void to_front__v__PZ6WINDOW(WINDOW* self);
void to_back__v__PZ6WINDOW(WINDOW* self);
void show__v__PZ6WINDOW(WINDOW* self);
void show_fullscreen__v__PZ6WINDOW(WINDOW* self);
void hide__v__PZ6WINDOW(WINDOW* self);
void activate__v__PZ6WINDOW(WINDOW* self);
}
