// The layer's post operations (one per event kind), the keyboard focus and the error texts.

#include "support/core/event_kinds.h"
#include "host/layer/quorel_layer.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "host/layer/quorel_event.h"
#include "support/core/text_format.h"
#include "support/core/fault_guard.h"

namespace {

// The longest text of an error event: what a 4096-byte buffer holds.
constexpr size_t kMaxEventText = 4095;

// The focus native of the object's class or of its nearest base that has one; null when none.
void* focus_native(const object* obj, bool gained) {
    const Types* registry = static_cast<const Types*>(obj->LAYER);
    if (!registry) return nullptr;
    for (const TypeRecord* r = registry->type_record(obj->type); r && r->kind == KIND_CLASS; r = r->base) {
        void* native = gained ? r->focus_gained_native : r->focus_lost_native;
        if (native) return native;
    }
    return nullptr;
}

void run_focus_native(object* obj, bool gained) {
    // A script's focus handler is generated code: a fault in it ends the handler, not the program.
    if (void* native = focus_native(obj, gained))
        run_guarded(gained ? "focus gained" : "focus lost", [native, obj] { reinterpret_cast<void (*)(object*)>(native)(obj); });
}

}  // namespace

void Layer::set_focus(object* obj) {
    if (obj == focus_object_ || object_is_deleted(obj)) return;
    if (object* old = focus_object_; old && old->LAYER) {
        run_focus_native(old, false);
        post_focus_lost(old);
    }
    focus_object_ = obj;
    if (!obj) return;
    run_focus_native(obj, true);
    post_focus(obj);
    post_focus_gain(obj);
}

bool Layer::post_system(uint32_t kind, object* target, const std::string& text) {
    return post_event(new QuorelSystemEvent(kind, target, text));
}

bool Layer::post_mouse(uint32_t kind, object* target, int32_t x, int32_t y, int32_t state, int32_t delta) {
    return post_event(new QuorelMouseEvent(kind, target, x, y, state, delta));
}

bool Layer::post_pen(uint32_t kind, object* target, int32_t x, int32_t y, float pressure, int32_t extra) {
    return post_event(new QuorelPenEvent(kind, target, x, y, pressure, extra));
}

bool Layer::post_touch(uint32_t kind, object* target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_event(new QuorelTouchEvent(kind, target, x, y, w, h, id));
}

bool Layer::post_key(uint32_t kind, int32_t key, int32_t state) {
    return post_event(new QuorelKeyboardEvent(kind, key, state));
}

bool Layer::post_formatted(uint32_t kind, object* target, const char* format, va_list ap) {
    std::string text;
    format_vtext(text, format ? format : "", ap, false);
    if (text.size() > kMaxEventText) {
        // Cut to the 4095 bytes of the error buffer, without leaving half a UTF-8 sequence behind.
        size_t cut = kMaxEventText;
        size_t lead = cut;
        while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
        if (lead > 0) {
            unsigned char b = static_cast<unsigned char>(text[lead - 1]);
            size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (lead - 1 + length > cut) cut = lead - 1;
        }
        text.resize(cut);
    }
    return post_system(kind, target, text);
}

bool Layer::post_collision_end(object* t) { return post_system(EV_COLLISION_END, t); }
bool Layer::post_collision_start(object* t) { return post_system(EV_COLLISION_START, t); }
bool Layer::post_complete(object* t) { return post_system(EV_COMPLETE, t); }
bool Layer::post_drive_mount(object* t, const std::string& drive) { return post_system(EV_DRIVE_MOUNT, t, drive); }
bool Layer::post_drive_unmount(object* t, const std::string& drive) { return post_system(EV_DRIVE_UNMOUNT, t, drive); }
bool Layer::post_progress(object* t, int32_t done, int32_t total) {
    return post_event(new QuorelProgressEvent(EV_PROGRESS, t, done, total));
}
bool Layer::post_focus(object* t) { return post_system(EV_FOCUS, t); }
bool Layer::post_focus_gain(object* t) { return post_system(EV_FOCUS_GAIN, t); }
bool Layer::post_focus_lost(object* t) { return post_system(EV_FOCUS_LOST, t); }
bool Layer::post_key_down(int32_t key, int32_t state) { return post_key(EV_KEY_DOWN, key, state); }
bool Layer::post_key_down_sink(int32_t key, int32_t state) { return post_key(EV_KEY_DOWN_SINK, key, state); }
bool Layer::post_key_press(int32_t character, int32_t state) { return post_key(EV_KEY_PRESS, character, state); }
bool Layer::post_key_up(int32_t key, int32_t state) { return post_key(EV_KEY_UP, key, state); }
bool Layer::post_load(object* t) { return post_system(EV_LOAD, t); }
bool Layer::post_loading(object* t) { return post_system(EV_LOADING, t); }
bool Layer::post_locale_change(object* t) { return post_system(EV_LOCALE_CHANGE, t); }
bool Layer::post_display_change(object* t) { return post_system(EV_DISPLAY_CHANGE, t); }
bool Layer::post_composition_change(object* t) { return post_system(EV_COMPOSITION_CHANGE, t); }
bool Layer::post_maximize(object* t) { return post_system(EV_MAXIMIZE, t); }
bool Layer::post_minimize(object* t) { return post_system(EV_MINIMIZE, t); }
bool Layer::post_fullscreen(object* t) { return post_system(EV_FULLSCREEN, t); }
bool Layer::post_quit() { return post_system(EV_QUIT, nullptr); }

bool Layer::post_mouse_click(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_CLICK, nullptr, x, y, s); }
bool Layer::post_mouse_click_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_CLICK, t, x, y, s); }
bool Layer::post_mouse_double_click(int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_MOUSE_DOUBLE_CLICK, nullptr, x, y, s);
}
bool Layer::post_mouse_double_click_to(object* t, int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_MOUSE_DOUBLE_CLICK, t, x, y, s);
}
bool Layer::post_mouse_down(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_DOWN, nullptr, x, y, s); }
bool Layer::post_mouse_down_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_DOWN, t, x, y, s); }
bool Layer::post_next_mouse_down(int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_NEXT_MOUSE_DOWN, nullptr, x, y, s);
}
bool Layer::post_next_mouse_down_to(object* t, int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_NEXT_MOUSE_DOWN, t, x, y, s);
}
bool Layer::post_mouse_down_outside(int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_MOUSE_DOWN_OUTSIDE, nullptr, x, y, s);
}
bool Layer::post_mouse_down_outside_to(object* t, int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_MOUSE_DOWN_OUTSIDE, t, x, y, s);
}
bool Layer::post_mouse_dwell(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_DWELL, nullptr, x, y, s); }
bool Layer::post_mouse_dwell_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_DWELL, t, x, y, s); }
bool Layer::post_mouse_enter(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_ENTER, nullptr, x, y, s); }
bool Layer::post_mouse_enter_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_ENTER, t, x, y, s); }
bool Layer::post_mouse_leave() { return post_mouse(EV_MOUSE_LEAVE, nullptr, 0, 0, 0); }
bool Layer::post_mouse_leave_to(object* t) { return post_mouse(EV_MOUSE_LEAVE, t, 0, 0, 0); }
bool Layer::post_mouse_move(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_MOVE, nullptr, x, y, s); }
bool Layer::post_mouse_move_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_MOVE, t, x, y, s); }
bool Layer::post_mouse_up(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_UP, nullptr, x, y, s); }
bool Layer::post_mouse_up_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_MOUSE_UP, t, x, y, s); }
bool Layer::post_mouse_wheel(int32_t x, int32_t y, int32_t s, int32_t d) {
    return post_mouse(EV_MOUSE_WHEEL, nullptr, x, y, s, d);
}
bool Layer::post_mouse_wheel_to(object* t, int32_t x, int32_t y, int32_t s, int32_t d) {
    return post_mouse(EV_MOUSE_WHEEL, t, x, y, s, d);
}
bool Layer::post_mouse_hwheel(int32_t x, int32_t y, int32_t s, int32_t d) {
    return post_mouse(EV_MOUSE_HWHEEL, nullptr, x, y, s, d);
}
bool Layer::post_mouse_hwheel_to(object* t, int32_t x, int32_t y, int32_t s, int32_t d) {
    return post_mouse(EV_MOUSE_HWHEEL, t, x, y, s, d);
}
bool Layer::post_drag_enter(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_DRAG_ENTER, nullptr, x, y, s); }
bool Layer::post_drag_enter_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_DRAG_ENTER, t, x, y, s); }
bool Layer::post_drag_move(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_DRAG_MOVE, nullptr, x, y, s); }
bool Layer::post_drag_move_to(object* t, int32_t x, int32_t y, int32_t s) { return post_mouse(EV_DRAG_MOVE, t, x, y, s); }
bool Layer::post_drag_leave_to(object* t) { return post_mouse(EV_DRAG_LEAVE, t, 0, 0, 0); }
bool Layer::post_drag_complete(int32_t x, int32_t y, int32_t s) { return post_mouse(EV_DRAG_COMPLETE, nullptr, x, y, s); }
bool Layer::post_drag_complete_to(object* t, int32_t x, int32_t y, int32_t s) {
    return post_mouse(EV_DRAG_COMPLETE, t, x, y, s);
}
bool Layer::post_drop(int32_t x, int32_t y, const std::string& format, const std::string& contents) {
    return post_event(new QuorelDropEvent(EV_DROP, nullptr, x, y, format, contents));
}
bool Layer::post_drop_to(object* t, int32_t x, int32_t y, const std::string& format, const std::string& contents) {
    return post_event(new QuorelDropEvent(EV_DROP, t, x, y, format, contents));
}

bool Layer::post_pen_double_tap(int32_t x, int32_t y) { return post_pen(EV_PEN_DOUBLE_TAP, nullptr, x, y); }
bool Layer::post_pen_double_tap_to(object* t, int32_t x, int32_t y) { return post_pen(EV_PEN_DOUBLE_TAP, t, x, y); }
bool Layer::post_pen_down(int32_t x, int32_t y, float p) { return post_pen(EV_PEN_DOWN, nullptr, x, y, p); }
bool Layer::post_pen_down_to(object* t, int32_t x, int32_t y, float p) { return post_pen(EV_PEN_DOWN, t, x, y, p); }
bool Layer::post_pen_dwell(int32_t x, int32_t y) { return post_pen(EV_PEN_DWELL, nullptr, x, y); }
bool Layer::post_pen_dwell_to(object* t, int32_t x, int32_t y) { return post_pen(EV_PEN_DWELL, t, x, y); }
bool Layer::post_pen_gesture(int32_t x, int32_t y, int32_t g) { return post_pen(EV_PEN_GESTURE, nullptr, x, y, 0, g); }
bool Layer::post_pen_gesture_to(object* t, int32_t x, int32_t y, int32_t g) { return post_pen(EV_PEN_GESTURE, t, x, y, 0, g); }
bool Layer::post_pen_move(int32_t x, int32_t y, float p) { return post_pen(EV_PEN_MOVE, nullptr, x, y, p); }
bool Layer::post_pen_move_to(object* t, int32_t x, int32_t y, float p) { return post_pen(EV_PEN_MOVE, t, x, y, p); }
bool Layer::post_pen_over(int32_t x, int32_t y) { return post_pen(EV_PEN_OVER, nullptr, x, y); }
bool Layer::post_pen_over_to(object* t, int32_t x, int32_t y) { return post_pen(EV_PEN_OVER, t, x, y); }
bool Layer::post_pen_tap(int32_t x, int32_t y) { return post_pen(EV_PEN_TAP, nullptr, x, y); }
bool Layer::post_pen_tap_to(object* t, int32_t x, int32_t y) { return post_pen(EV_PEN_TAP, t, x, y); }
bool Layer::post_pen_up(int32_t x, int32_t y) { return post_pen(EV_PEN_UP, nullptr, x, y); }
bool Layer::post_pen_up_to(object* t, int32_t x, int32_t y) { return post_pen(EV_PEN_UP, t, x, y); }

bool Layer::post_raw_mouse_down(int32_t x, int32_t y, int32_t s, int32_t e) {
    return post_event(new QuorelRawMouseEvent(EV_RAW_MOUSE_DOWN, x, y, s, e, 0));
}
bool Layer::post_raw_mouse_move(int32_t x, int32_t y, int32_t s, int32_t e) {
    return post_event(new QuorelRawMouseEvent(EV_RAW_MOUSE_MOVE, x, y, s, e, 0));
}
bool Layer::post_raw_mouse_up(int32_t x, int32_t y, int32_t s, int32_t e) {
    return post_event(new QuorelRawMouseEvent(EV_RAW_MOUSE_UP, x, y, s, e, 0));
}
bool Layer::post_raw_mouse_wheel(int32_t x, int32_t y, int32_t s, int32_t e, int32_t d) {
    return post_event(new QuorelRawMouseEvent(EV_RAW_MOUSE_WHEEL, x, y, s, e, d));
}

bool Layer::post_touch_down(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_DOWN, nullptr, x, y, w, h, id);
}
bool Layer::post_touch_down_to(object* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_DOWN, t, x, y, w, h, id);
}
bool Layer::post_touch_move(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_MOVE, nullptr, x, y, w, h, id);
}
bool Layer::post_touch_move_to(object* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_MOVE, t, x, y, w, h, id);
}
bool Layer::post_touch_up(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_UP, nullptr, x, y, w, h, id);
}
bool Layer::post_touch_up_to(object* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_UP, t, x, y, w, h, id);
}
bool Layer::post_touch_gesture(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_GESTURE, nullptr, x, y, w, h, id);
}
bool Layer::post_touch_gesture_to(object* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return post_touch(EV_TOUCH_GESTURE, t, x, y, w, h, id);
}

bool Layer::post_move(object* t) { return post_system(EV_MOVE, t); }
bool Layer::post_resize(object* t) { return post_system(EV_RESIZE, t); }
bool Layer::post_restore(object* t) { return post_system(EV_RESTORE, t); }
bool Layer::post_activate(object* t) { return post_system(EV_ACTIVATE, t); }
bool Layer::post_deactivate(object* t) { return post_system(EV_DEACTIVATE, t); }
bool Layer::post_tick() { return post_system(EV_TICK, nullptr); }
bool Layer::post_timer(object* timer) { return post_system(EV_TIMER, timer); }
bool Layer::post_unload() { return post_system(EV_UNLOAD, nullptr); }

bool Layer::post_error(object* t, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool queued = post_formatted(EV_ERROR, t, format, ap);
    va_end(ap);
    return queued;
}

bool Layer::post_fatal_error(object* t, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool queued = post_formatted(EV_FATAL_ERROR, t, format, ap);
    va_end(ap);
    return queued;
}

bool Layer::post_title_change(object* t, const std::string& title) { return post_system(EV_TITLE_CHANGE, t, title); }
bool Layer::post_url_change(object* t, const std::string& url) { return post_system(EV_URL_CHANGE, t, url); }
bool Layer::post_external_url_open(object* t, const std::string& url) { return post_system(EV_EXTERNAL_URL_OPEN, t, url); }
bool Layer::post_state_change(object* t) { return post_system(EV_STATE_CHANGE, t); }
bool Layer::post_secure(object* t) { return post_system(EV_SECURE, t); }
bool Layer::post_unsecure(object* t) { return post_system(EV_UNSECURE, t); }
bool Layer::post_scroll(object* t) { return post_system(EV_SCROLL, t); }
bool Layer::post_status_change(object* t, const std::string& status) { return post_system(EV_STATUS_CHANGE, t, status); }
bool Layer::post_hello(object* t) { return post_system(EV_HELLO, t); }
bool Layer::post_goodbye(object* t) { return post_system(EV_GOODBYE, t); }
bool Layer::post_ping(object* t) { return post_system(EV_PING, t); }
bool Layer::post_receive(object* t, const std::string& text) { return post_system(EV_RECEIVE, t, text); }
bool Layer::post_desktop_connect() { return post_system(EV_DESKTOP_CONNECT, nullptr); }
bool Layer::post_desktop_disconnect() { return post_system(EV_DESKTOP_DISCONNECT, nullptr); }
bool Layer::post_session_lock() { return post_system(EV_SESSION_LOCK, nullptr); }
bool Layer::post_session_unlock() { return post_system(EV_SESSION_UNLOCK, nullptr); }
bool Layer::post_web_request(object* t, object* request) {
    return post_event(new QuorelWebEvent(EV_WEB_REQUEST, t, request));
}
bool Layer::post_path_changed(object* t, const std::string& path) {
    return post_event(new QuorelPathChangedEvent(EV_PATH_CHANGED, t, path));
}
bool Layer::post_file_changed(object* t, const std::string& path) {
    return post_event(new QuorelPathChangedEvent(EV_FILE_CHANGED, t, path));
}
