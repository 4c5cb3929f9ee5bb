// WINDOW and GEOMETRY: defaults, the setters and methods that reach the main window.
//
// "With a renderer and a window" below means: only while the program has both; otherwise the member
// keeps its new value and start-up applies it when it makes the window.
#include "objects/system/window_object.h"

#include <atomic>
#include <cstddef>

#include "objects/core/object_exports.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"

static_assert(offsetof(WINDOW, geometry) == 72, "geometry follows the window's scalar members");
// The margins lie beyond kWindowDeclaredSize, yet the constructor writes them, so storage for a
// WINDOW must span sizeof(WINDOW), not just the declared size.
static_assert(offsetof(WINDOW, glass_left) == kWindowDeclaredSize, "the margins follow the declared members");
// The 72 bytes are 24 of header and 12 * 4 = 48 of int32, so an int32 added to GEOMETRY stops the
// build here.
static_assert(sizeof(GEOMETRY) == 72, "geometry: header and twelve int32");

namespace {

std::atomic<AvailableAreaQuery> g_area_query{nullptr};

// Cuts toward zero: 799.9 becomes 799 and -0.5 becomes 0. The value must lie in the int32 range,
// outside which the conversion is undefined.
int32_t trunc_i(float value) { return static_cast<int32_t>(value); }

// The main window while the program has both a renderer and a window, else null.
WindowManager* drawn_window() { return active_renderer() ? main_window() : nullptr; }

// Sends the five bands as min and max pairs, the same calls the GEOMETRY setters make one at a
// time. Limits left at their default go through as -1.
void apply_bands(const GEOMETRY& g, WindowManager& w) {
    w.set_caption_band(g.drag_min_y, g.drag_max_y);
    w.set_top_border(g.top_resize_min_y, g.top_resize_max_y);
    w.set_bottom_border(g.bottom_resize_min_y, g.bottom_resize_max_y);
    w.set_left_border(g.left_resize_min_x, g.left_resize_max_x);
    w.set_right_border(g.right_resize_min_x, g.right_resize_max_x);
}

}  // namespace

void set_available_area_query(AvailableAreaQuery query) { g_area_query.store(query); }

// Gathers the four settings that none of the hooks below sends to a window, so a change to them
// after the window is made is not passed on here.
void window_object_options(const WINDOW* window, WindowOptions* options) {
    options->type = window->type;
    options->frameless = window->frameless;
    options->transparent = window->transparent;
    options->stay_on_top = window->stay_on_top;
}

// Brings a window up to date with what was assigned while the hooks had no window to reach. It
// takes the manager from the caller and does not ask for a renderer; color is absent because it
// goes to the renderer, through on_set_color.
void apply_window_object(const WINDOW* w, WindowManager& manager) {
    manager.set_title(string_to_wstring(w->title));
    manager.set_client_size(trunc_i(w->size.x), trunc_i(w->size.y));
    manager.set_client_position(trunc_i(w->position.x), trunc_i(w->position.y));
    manager.set_glass_margins(w->glass_left, w->glass_top, w->glass_right, w->glass_bottom);
    apply_bands(w->geometry, manager);
    manager.set_minimum_size(w->geometry.min_width, w->geometry.min_height);
}

extern "C" {

void C1__v__PZ8GEOMETRY(GEOMETRY* self) {
    if (!self) return;
    object_construct(&self->base);
    self->base.type = TYPE_GEOMETRY;
    int32_t* limits = &self->drag_min_y;
    // Covers the ten band limits as one run of int32 starting at drag_min_y, which holds only
    // while they are declared side by side; a member placed among them would push the last limit
    // out of the loop.
    for (int i = 0; i < 10; ++i) limits[i] = -1;
    self->min_width = 0;
    self->min_height = 0;
}

void on_set_drag_min_y__v__PZ8GEOMETRY(GEOMETRY* self) {
    // The window takes the band as a pair, so an assignment to either limit sends both current
    // values. Setting min to 0 and then max to 30 on a fresh object sends (0, -1) first and (0,
    // 30) next.
    if (WindowManager* w = drawn_window()) w->set_caption_band(self->drag_min_y, self->drag_max_y);
}
void on_set_drag_max_y__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_drag_min_y__v__PZ8GEOMETRY(self); }

void on_set_top_resize_min_y__v__PZ8GEOMETRY(GEOMETRY* self) {
    if (WindowManager* w = drawn_window()) w->set_top_border(self->top_resize_min_y, self->top_resize_max_y);
}
void on_set_top_resize_max_y__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_top_resize_min_y__v__PZ8GEOMETRY(self); }

void on_set_bottom_resize_min_y__v__PZ8GEOMETRY(GEOMETRY* self) {
    if (WindowManager* w = drawn_window()) w->set_bottom_border(self->bottom_resize_min_y, self->bottom_resize_max_y);
}
void on_set_bottom_resize_max_y__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_bottom_resize_min_y__v__PZ8GEOMETRY(self); }

void on_set_left_resize_min_x__v__PZ8GEOMETRY(GEOMETRY* self) {
    if (WindowManager* w = drawn_window()) w->set_left_border(self->left_resize_min_x, self->left_resize_max_x);
}
void on_set_left_resize_max_x__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_left_resize_min_x__v__PZ8GEOMETRY(self); }

void on_set_right_resize_min_x__v__PZ8GEOMETRY(GEOMETRY* self) {
    if (WindowManager* w = drawn_window()) w->set_right_border(self->right_resize_min_x, self->right_resize_max_x);
}
void on_set_right_resize_max_x__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_right_resize_min_x__v__PZ8GEOMETRY(self); }

void on_set_min_width__v__PZ8GEOMETRY(GEOMETRY* self) {
    // Also a pair: min_width set to 640 on a fresh object sends (640, 0).
    if (WindowManager* w = drawn_window()) w->set_minimum_size(self->min_width, self->min_height);
}
void on_set_min_height__v__PZ8GEOMETRY(GEOMETRY* self) { on_set_min_width__v__PZ8GEOMETRY(self); }

void C1__v__PZ6WINDOW(WINDOW* self) {
    if (!self) return;
    object_construct(&self->base);
    self->base.type = TYPE_WINDOW;
    self->size = {800, 600};
    ScreenRect area{0, 0, 0, 0};
    AvailableAreaQuery query = g_area_query.load();
    // A query that fails may already have written to area, so it is zeroed again before the
    // position is worked out.
    if (!query || !query(&area)) area = {0, 0, 0, 0};
    // Works from size, which therefore has to be set above.
    default_window_position(area, self->size.x, self->size.y, &self->position.x, &self->position.y);
    self->scale = {1, 1};
    self->title = string_from_utf8("Quorel Viewer");
    self->color = 0xFFFFFFFF;
    self->state = STATE_NORMAL;
    self->type = WINDOW_REGULAR;
    self->decorations = 0;
    C1__v__PZ8GEOMETRY(&self->geometry);
    self->top_color = 0;
    self->bottom_color = 0;
    self->resize_color = 0xFFFFFFFF;
    self->tablet_mode = false;
    self->renderer = nullptr;
    self->frameless = false;
    self->transparent = false;
    self->stay_on_top = false;
    self->glass_left = self->glass_top = self->glass_right = self->glass_bottom = 0;
}

void on_set_position__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) w->set_client_position(trunc_i(self->position.x), trunc_i(self->position.y));
}

void on_set_size__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) w->set_client_size(trunc_i(self->size.x), trunc_i(self->size.y));
}

void on_set_title__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) w->set_title(string_to_wstring(self->title));
}

void on_set_color__v__PZ6WINDOW(WINDOW* self) {
    // The clear colour is the renderer's, so a renderer without a window is enough here.
    if (Renderer* renderer = active_renderer()) renderer->set_clear_color(self->color);
}

void minimize__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) {
        w->show_minimized();
        // state changes only along with the window; when there is no drawn window the request is
        // dropped and state keeps its value.
        self->state = STATE_MINIMIZED;
    }
}

void maximize__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) {
        w->show_maximized();
        self->state = STATE_MAXIMIZED;
    }
}

void restore__v__PZ6WINDOW(WINDOW* self) {
    if (WindowManager* w = drawn_window()) {
        w->restore_window();
        self->state = STATE_NORMAL;
    }
}

void move__v__PZ6WINDOWiiii(WINDOW* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!self) return;
    // The members are written even without a window, so apply_window_object can use them later.
    // The window gets the integers themselves; the float members hold whole numbers exactly up to
    // 16777216.
    self->position = {static_cast<float>(x), static_cast<float>(y)};
    self->size = {static_cast<float>(width), static_cast<float>(height)};
    if (WindowManager* w = drawn_window()) {
        w->set_client_position(x, y);
        w->set_client_size(width, height);
    }
}

void set_frame_margins__v__PZ6WINDOWiiii(WINDOW* self, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!self) return;
    self->glass_left = left;
    self->glass_top = top;
    self->glass_right = right;
    self->glass_bottom = bottom;
    if (WindowManager* w = drawn_window()) w->set_glass_margins(left, top, right, bottom);
}

void to_front__v__PZ6WINDOW(WINDOW*) {
    // Asks for main_window alone, as show_fullscreen and hide do, so these work before a renderer
    // is active; to_back, show and activate do nothing until one is.
    if (WindowManager* w = main_window()) w->to_front();
}

void to_back__v__PZ6WINDOW(WINDOW*) {
    if (WindowManager* w = drawn_window()) w->lower();
}

void show__v__PZ6WINDOW(WINDOW*) {
    if (WindowManager* w = drawn_window()) w->show();
}

void show_fullscreen__v__PZ6WINDOW(WINDOW*) {
    if (WindowManager* w = main_window()) w->show_fullscreen();
}

void hide__v__PZ6WINDOW(WINDOW*) {
    if (WindowManager* w = main_window()) w->hide();
}

void activate__v__PZ6WINDOW(WINDOW*) {
    if (WindowManager* w = drawn_window()) w->activate();
}

}  // extern "C"
