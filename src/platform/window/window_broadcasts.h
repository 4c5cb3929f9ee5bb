// The main window's broadcasts: how one happening of the window becomes events in every layer.
//
// Each broadcast takes a snapshot of the registry of layers and walks it in order, so layers loaded
// or unloaded meanwhile do not disturb it. Four families:
// - system happenings go to every layer, paused or not, without target;
// - keys and window-wide pointer events go without target to the layers that run (not paused and
//   active); the key posts also reach the layer's focus object;
// - routed pointer events go to the top-most object under the point that handles the kind, then
//   once more without target (clicks, touch, pen) or to the layer's mouse trap (downs, ups, dwell,
//   wheels, drops; without trap also without target);
// - pointer and drag movement keep each layer's hover list: enter for the top-most object with an
//   enter handler not yet entered, leave for the objects no longer under the pointer.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "support/core/event_kinds.h"

// A system kind (activate, deactivate, minimize, maximize, fullscreen, restore, move, resize,
// locale/display/composition change, drive mount/unmount with the path as text, desktop
// connect/disconnect, session lock/unlock, state change, quit).
void broadcast_system(EventKind kind, const std::string& text = std::string());
// The window was resized to width × height toolkit units: WINDOW.size follows, the renderer's
// viewport covers the drawable (the size times the display scale, in window pixels, as the
// renderer's first viewport does), then on_resize.
void broadcast_resize(int32_t width, int32_t height);
// The window moved: WINDOW.position follows, then on_move.
void broadcast_move(int32_t x, int32_t y);
// Whether a press at the point (toolkit units) goes to an object: a layer that runs has, under the
// point, an object whose class handles a mouse or touch down.
bool press_has_target(int32_t x, int32_t y);

// on_key_down, on_key_down_sink, on_key_press or on_key_up with the key and the flags.
void broadcast_key(EventKind kind, int32_t key, int32_t flags);
// on_mouse_enter or on_drag_enter without target.
void broadcast_enter(EventKind kind, int32_t x, int32_t y, int32_t flags);
// A routed mouse kind: click, double click, down, up, dwell, wheel, hwheel (delta), drag complete.
void broadcast_routed_mouse(EventKind kind, int32_t x, int32_t y, int32_t flags, int32_t delta = 0);
// A routed pen kind: pen down, pen move (with pressure) or pen up.
void broadcast_routed_pen(EventKind kind, int32_t x, int32_t y, float pressure);
// A routed touch kind: touch down, move, up or gesture, with the contact size and its id (for a
// gesture its code).
void broadcast_touch(EventKind kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
// A routed drop with the chosen format name and the dropped text (UTF-8); the drag's hover lists
// are emptied (no leave events: the drop ended the drag).
void broadcast_drop(int32_t x, int32_t y, const std::string& format, const std::string& contents);
// Pointer movement (drag false) or drag movement (drag true) over the window.
void broadcast_hover_move(bool drag, int32_t x, int32_t y, int32_t flags);
// The pointer (or the drag) left the window.
void broadcast_hover_leave(bool drag);
