// The main window's broadcasts over the registry of layers (see platform/window/window_broadcasts.h).
#include "platform/window/window_broadcasts.h"

#include <algorithm>
#include <cassert>

#include "host/startup/frame_loop.h"
#include "host/layer/quorel_layer.h"
#include "host/startup/quorel_context.h"
#include "objects/visual/visual_objects.h"
#include "objects/system/window_object.h"
#include "renderers/renderer.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"

namespace {

bool handles(Layer* layer, EventKind kind, object* target) {
    return layer->handles_event(event_handler_name(kind), target);
}

void post_system_kind(Layer* layer, EventKind kind, const std::string& text) {
    switch (kind) {
    case EV_QUIT: layer->post_quit(); break;
    case EV_ACTIVATE: layer->post_activate(nullptr); break;
    case EV_DEACTIVATE: layer->post_deactivate(nullptr); break;
    case EV_MINIMIZE: layer->post_minimize(nullptr); break;
    case EV_MAXIMIZE: layer->post_maximize(nullptr); break;
    case EV_FULLSCREEN: layer->post_fullscreen(nullptr); break;
    case EV_RESTORE: layer->post_restore(nullptr); break;
    case EV_MOVE: layer->post_move(nullptr); break;
    case EV_RESIZE: layer->post_resize(nullptr); break;
    case EV_LOCALE_CHANGE: layer->post_locale_change(nullptr); break;
    case EV_DISPLAY_CHANGE: layer->post_display_change(nullptr); break;
    case EV_COMPOSITION_CHANGE: layer->post_composition_change(nullptr); break;
    case EV_DRIVE_MOUNT: layer->post_drive_mount(nullptr, text); break;
    case EV_DRIVE_UNMOUNT: layer->post_drive_unmount(nullptr, text); break;
    case EV_DESKTOP_CONNECT: layer->post_desktop_connect(); break;
    case EV_DESKTOP_DISCONNECT: layer->post_desktop_disconnect(); break;
    case EV_SESSION_LOCK: layer->post_session_lock(); break;
    case EV_SESSION_UNLOCK: layer->post_session_unlock(); break;
    case EV_STATE_CHANGE: layer->post_state_change(nullptr); break;
    default: assert(!"not a system kind"); break;
    }
}

// Posts a mouse or drag kind to the target (null: without target).
void post_mouse_kind(Layer* layer, EventKind kind, object* t, int32_t x, int32_t y, int32_t flags, int32_t delta) {
    switch (kind) {
    case EV_MOUSE_CLICK: layer->post_mouse_click_to(t, x, y, flags); break;
    case EV_MOUSE_DOUBLE_CLICK: layer->post_mouse_double_click_to(t, x, y, flags); break;
    case EV_MOUSE_DOWN: layer->post_mouse_down_to(t, x, y, flags); break;
    case EV_MOUSE_UP: layer->post_mouse_up_to(t, x, y, flags); break;
    case EV_MOUSE_DWELL: layer->post_mouse_dwell_to(t, x, y, flags); break;
    case EV_MOUSE_WHEEL: layer->post_mouse_wheel_to(t, x, y, flags, delta); break;
    case EV_MOUSE_HWHEEL: layer->post_mouse_hwheel_to(t, x, y, flags, delta); break;
    case EV_MOUSE_MOVE: layer->post_mouse_move_to(t, x, y, flags); break;
    case EV_MOUSE_ENTER: layer->post_mouse_enter_to(t, x, y, flags); break;
    case EV_DRAG_MOVE: layer->post_drag_move_to(t, x, y, flags); break;
    case EV_DRAG_ENTER: layer->post_drag_enter_to(t, x, y, flags); break;
    case EV_DRAG_COMPLETE: layer->post_drag_complete_to(t, x, y, flags); break;
    default: assert(!"not a mouse kind"); break;
    }
}

void post_pen_kind(Layer* layer, EventKind kind, object* t, int32_t x, int32_t y, float pressure) {
    switch (kind) {
    case EV_PEN_DOWN: layer->post_pen_down_to(t, x, y, pressure); break;
    case EV_PEN_MOVE: layer->post_pen_move_to(t, x, y, pressure); break;
    case EV_PEN_UP: layer->post_pen_up_to(t, x, y); break;
    default: assert(!"not a pen kind"); break;
    }
}

void post_touch_kind(Layer* layer, EventKind kind, object* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    switch (kind) {
    case EV_TOUCH_DOWN: layer->post_touch_down_to(t, x, y, w, h, id); break;
    case EV_TOUCH_MOVE: layer->post_touch_move_to(t, x, y, w, h, id); break;
    case EV_TOUCH_UP: layer->post_touch_up_to(t, x, y, w, h, id); break;
    case EV_TOUCH_GESTURE: layer->post_touch_gesture_to(t, x, y, w, h, id); break;
    default: assert(!"not a touch kind"); break;
    }
}

// The top-most object under the point whose class handles the kind, or null.
object* top_handler(Layer* layer, EventKind kind, const GcVector<object*>& hits) {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (handles(layer, kind, *it)) return *it;
    return nullptr;
}

// Whether the second post of a routed kind goes to the mouse trap (else without target).
bool second_post_to_trap(EventKind kind) {
    switch (kind) {
    case EV_MOUSE_DOWN: case EV_MOUSE_UP: case EV_MOUSE_DWELL: case EV_MOUSE_WHEEL: case EV_MOUSE_HWHEEL:
    case EV_DROP: case EV_DRAG_COMPLETE:
        return true;
    default:
        return false;
    }
}

// Walks the layers that run, each made current while it is handled.
template <typename Fn>
void for_running_layers(Fn fn) {
    Layer* caller = current_layer();
    for (Layer* layer : layers()->snapshot()) {
        if (!layer_is_running(layer)) continue;
        set_current_layer(layer);
        fn(layer);
    }
    set_current_layer(caller);
}

}  // namespace

void broadcast_system(EventKind kind, const std::string& text) {
    for (Layer* layer : layers()->snapshot()) post_system_kind(layer, kind, text);
}

void broadcast_resize(int32_t width, int32_t height) {
    if (Renderer* renderer = active_renderer()) {
        const vec2 scale = display_scale();
        renderer->set_viewport(0, 0, static_cast<int32_t>(width * scale.x), static_cast<int32_t>(height * scale.y));
    }
    if (WINDOW* window = program_window()) window->size = {static_cast<float>(width), static_cast<float>(height)};
    broadcast_system(EV_RESIZE);
}

void broadcast_move(int32_t x, int32_t y) {
    if (WINDOW* window = program_window()) window->position = {static_cast<float>(x), static_cast<float>(y)};
    broadcast_system(EV_MOVE);
}

bool press_has_target(int32_t x, int32_t y) {
    bool taken = false;
    for_running_layers([&](Layer* layer) {
        if (taken) return;
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        taken = top_handler(layer, EV_MOUSE_DOWN, hits) || top_handler(layer, EV_TOUCH_DOWN, hits);
    });
    return taken;
}

void broadcast_key(EventKind kind, int32_t key, int32_t flags) {
    for_running_layers([&](Layer* layer) {
        switch (kind) {
        case EV_KEY_DOWN: layer->post_key_down(key, flags); break;
        case EV_KEY_DOWN_SINK: layer->post_key_down_sink(key, flags); break;
        case EV_KEY_PRESS: layer->post_key_press(key, flags); break;
        case EV_KEY_UP: layer->post_key_up(key, flags); break;
        default: assert(!"not a key kind"); break;
        }
    });
}

void broadcast_enter(EventKind kind, int32_t x, int32_t y, int32_t flags) {
    for_running_layers([&](Layer* layer) { post_mouse_kind(layer, kind, nullptr, x, y, flags, 0); });
}

void broadcast_routed_mouse(EventKind kind, int32_t x, int32_t y, int32_t flags, int32_t delta) {
    for_running_layers([&](Layer* layer) {
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        if (object* target = top_handler(layer, kind, hits)) post_mouse_kind(layer, kind, target, x, y, flags, delta);
        object* second = second_post_to_trap(kind) ? layer->mouse_trap() : nullptr;
        post_mouse_kind(layer, kind, second, x, y, flags, delta);
    });
}

void broadcast_routed_pen(EventKind kind, int32_t x, int32_t y, float pressure) {
    for_running_layers([&](Layer* layer) {
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        if (object* target = top_handler(layer, kind, hits)) post_pen_kind(layer, kind, target, x, y, pressure);
        post_pen_kind(layer, kind, nullptr, x, y, pressure);
    });
}

void broadcast_touch(EventKind kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id) {
    for_running_layers([&](Layer* layer) {
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        if (object* target = top_handler(layer, kind, hits)) post_touch_kind(layer, kind, target, x, y, width, height, id);
        post_touch_kind(layer, kind, nullptr, x, y, width, height, id);
    });
}

void broadcast_drop(int32_t x, int32_t y, const std::string& format, const std::string& contents) {
    for_running_layers([&](Layer* layer) {
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        if (object* target = top_handler(layer, EV_DROP, hits)) layer->post_drop_to(target, x, y, format, contents);
        layer->post_drop_to(layer->mouse_trap(), x, y, format, contents);
        // The drag is over: the next drag enters the objects it reaches afresh.
        layer->drag_objects.clear();
        layer->previous_drag_objects.clear();
    });
}

void broadcast_hover_move(bool drag, int32_t x, int32_t y, int32_t flags) {
    const EventKind move = drag ? EV_DRAG_MOVE : EV_MOUSE_MOVE;
    const EventKind enter = drag ? EV_DRAG_ENTER : EV_MOUSE_ENTER;
    const EventKind leave = drag ? EV_DRAG_LEAVE : EV_MOUSE_LEAVE;
    for_running_layers([&](Layer* layer) {
        GcVector<object*>& hover = drag ? layer->drag_objects : layer->pointer_objects;
        GcVector<object*>& scratch = drag ? layer->previous_drag_objects : layer->previous_pointer_objects;
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        if (object* target = top_handler(layer, move, hits)) post_mouse_kind(layer, move, target, x, y, flags, 0);

        scratch = hover;
        bool stopped = false;
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            object* o = *it;
            if (handles(layer, enter, o)) {
                if (!stopped && std::find(hover.begin(), hover.end(), o) == hover.end()) {
                    post_mouse_kind(layer, enter, o, x, y, flags, 0);
                    hover.push_back(o);
                }
                stopped = true;
            }
            scratch.erase(std::remove(scratch.begin(), scratch.end(), o), scratch.end());
        }
        for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) {
            object* o = *it;
            if (handles(layer, leave, o)) {
                if (drag) layer->post_drag_leave_to(o);
                else layer->post_mouse_leave_to(o);
            }
            hover.erase(std::remove(hover.begin(), hover.end(), o), hover.end());
        }
        scratch.clear();
        post_mouse_kind(layer, move, layer->mouse_trap(), x, y, flags, 0);
    });
}

void broadcast_hover_leave(bool drag) {
    const EventKind leave = drag ? EV_DRAG_LEAVE : EV_MOUSE_LEAVE;
    for_running_layers([&](Layer* layer) {
        GcVector<object*>& hover = drag ? layer->drag_objects : layer->pointer_objects;
        for (auto it = hover.rbegin(); it != hover.rend(); ++it) {
            if (!handles(layer, leave, *it)) continue;
            if (drag) layer->post_drag_leave_to(*it);
            else layer->post_mouse_leave_to(*it);
        }
        hover.clear();
        if (drag) layer->post_drag_leave_to(nullptr);
        else layer->post_mouse_leave();
    });
}
