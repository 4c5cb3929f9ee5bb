// The main window's input translation: pointer, buttons, wheel, keys and window happenings become
// the window's state changes and broadcasts (see platform/window/window_manager.h). No toolkit here: the
// native window calls these with its events already reduced to positions, bits and virtual keys.
#include <algorithm>
#include <cassert>

#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "objects/system/system_display.h"
#include "objects/system/system_object.h"
#include "objects/system/window_object.h"
#include "platform/window/touch_manager.h"
#include "platform/window/window_broadcasts.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_manager.h"
#include "support/core/error_log.h"

namespace {

// Truncation toward zero, as the pointer position is defined.
int32_t trunc_i(float value) { return static_cast<int32_t>(value); }

}  // namespace

// Lets each mouse handler drop input that touch or pen was turned into, but only while the
// matching ignore flag is set. Input from the mouse itself always passes.
bool WindowManager::is_synthesised_mouse(PointerSource source) const {
    if (source == PointerSource::PEN) return ignore_pen_generated;
    if (source == PointerSource::TOUCH) return ignore_touch_generated;
    return false;
}

// False when no touch driver is attached; otherwise the driver's own answer.
bool WindowManager::touch_points(const TouchPoint* points, size_t count) {
    return touch_driver && touch_driver->handle_touch_points(points, count);
}

bool WindowManager::touch_gesture(int32_t code, int32_t x, int32_t y) {
    return touch_driver && touch_driver->handle_gesture(code, x, y);
}

// Stores the pointer position that later events reuse: releases, wheel turns and dwells bring no
// coordinates of their own.
void WindowManager::take_point(float x, float y) {
    // A zero scale (a WINDOW never constructed, or set so by a script) divides by 1.
    float scale_x = 1, scale_y = 1;
    if (const WINDOW* w = program_window()) {
        if (w->scale.x != 0) scale_x = w->scale.x;
        if (w->scale.y != 0) scale_y = w->scale.y;
    }
    // The offset is in units left after the mouse scale, so the order matters: x 300 with mouse
    // scale 2, offset 10 and window scale 2 gives (150 - 10) / 2 = 70.
    pointer_x = trunc_i(((x / mouse_scale_x) - mouse_offset_x) / scale_x);
    pointer_y = trunc_i(((y / mouse_scale_y) - mouse_offset_y) / scale_y);
}

void WindowManager::pointer_moved(float x, float y, PointerSource source) {
    if (is_synthesised_mouse(source)) return;
    take_point(x, y);
    // Scripts read the pointer from SYSTEM between events (a tooltip placed when its timer fires):
    // every move over the window leaves its point there, in the units the events carry.
    if (SYSTEM* system = program_system())
        system->cursor_position = {static_cast<float>(pointer_x), static_cast<float>(pointer_y)};
    const int32_t flags = static_cast<int32_t>(pointer_flags & kPointerFlagsMask);
    // The first move after a leave also stands for the enter, which handlers get before the move
    // itself.
    if (!pointer_inside) {
        broadcast_enter(EV_MOUSE_ENTER, pointer_x, pointer_y, flags);
        pointer_inside = true;
    }
    // Each move starts the wait again, so a dwell is reported only once the pointer has rested for
    // the whole interval.
    restart_hover_timer();
    broadcast_hover_move(false, pointer_x, pointer_y, flags);
}

void WindowManager::button_pressed(uint32_t button, float x, float y, bool double_click, PointerSource source) {
    // Exactly one button bit is expected, since the same value is or-ed into pointer_flags.
    assert(button == kFlagLeftButton || button == kFlagMiddleButton || button == kFlagRightButton);
    if (is_synthesised_mouse(source)) return;
    take_point(x, y);
    // Set before the flags are read, so the press event already reports its own button as held.
    pointer_flags |= button;
    const int32_t flags = static_cast<int32_t>(pointer_flags & kPointerFlagsMask);
    // A double click goes out alone, without a further down and click from this call.
    if (double_click) {
        broadcast_routed_mouse(EV_MOUSE_DOUBLE_CLICK, pointer_x, pointer_y, flags);
        return;
    }
    broadcast_routed_mouse(EV_MOUSE_DOWN, pointer_x, pointer_y, flags);
    // The click is sent with the press, right after the down; the release brings only EV_MOUSE_UP.
    broadcast_routed_mouse(EV_MOUSE_CLICK, pointer_x, pointer_y, flags);
}

void WindowManager::button_released(uint32_t button, PointerSource source) {
    if (is_synthesised_mouse(source)) return;
    // Cleared first, so the up event no longer lists the released button while others still held
    // stay in its flags.
    pointer_flags &= ~button;
    // Ends the frame drag's wait for a release; otherwise each later move without the left button
    // would report another one.
    if (button == kFlagLeftButton) frame_button_held = false;
    broadcast_routed_mouse(EV_MOUSE_UP, pointer_x, pointer_y, static_cast<int32_t>(pointer_flags & kPointerFlagsMask));
}

// Tells which part of the own frame a press should drag, or FRAME_CLIENT for no drag. The press
// must have gone through button_pressed first, because the target check reads the stored pointer
// position. A target under the pointer wins over the frame band.
FrameHit WindowManager::frame_drag_part(int32_t x, int32_t y) const {
    if (type != WINDOW_OWN_FRAME) return FRAME_CLIENT;
    const FrameHit hit = frame_hit_test(bands, client_width, client_height, x, y);
    // The press's position in toolkit units is the pointer's, taken when the press arrived.
    if (hit == FRAME_CLIENT || press_has_target(pointer_x, pointer_y)) return FRAME_CLIENT;
    return hit;
}

void WindowManager::wheel(int32_t vertical, int32_t horizontal, PointerSource source) {
    if (is_synthesised_mouse(source)) return;
    const int32_t flags = static_cast<int32_t>(pointer_flags & kPointerFlagsMask);
    // The sign is turned round: a vertical turn of 120 is broadcast as -120. A turn on both axes
    // makes two events, vertical first.
    if (vertical) broadcast_routed_mouse(EV_MOUSE_WHEEL, pointer_x, pointer_y, flags, -vertical);
    if (horizontal) broadcast_routed_mouse(EV_MOUSE_HWHEEL, pointer_x, pointer_y, flags, -horizontal);
}

void WindowManager::pointer_left() {
    // Pairs each leave with an earlier enter; a second leave in a row does nothing.
    if (!pointer_inside) return;
    pointer_inside = false;
    // A timer left running would report a dwell after the pointer had gone.
    stop_hover_timer();
    broadcast_hover_leave(false);
}

// The timer is single-shot and is not restarted here, so the next dwell needs another move.
void WindowManager::hover_elapsed() {
    broadcast_routed_mouse(EV_MOUSE_DWELL, pointer_x, pointer_y, static_cast<int32_t>(pointer_flags & kPointerFlagsMask));
}

// Pen points are only truncated: they skip the scaling of take_point and leave the stored pointer
// position alone.
void WindowManager::pen_event(int kind, float x, float y, float pressure) {
    assert(kind == EV_PEN_DOWN || kind == EV_PEN_MOVE || kind == EV_PEN_UP);
    broadcast_routed_pen(static_cast<EventKind>(kind), trunc_i(x), trunc_i(y), pressure);
}

void WindowManager::key_down(int32_t key) {
    // Code 0 is what the key tables give for an unmapped key, and the upper bound keeps the index
    // inside pressed_keys.
    if (key <= 0 || key >= kKeyCount) return;
    pressed_keys[key] = 1;
    switch (key) {
    // The lock keys toggle on key-down and key_up leaves them alone, while modifiers hold their
    // bit only until released. The flags change before the broadcast, so a Shift key-down already
    // carries Shift.
    case 300: pointer_flags ^= kFlagNumLock; break;
    case 301: pointer_flags ^= kFlagCapsLock; break;
    case 302: pointer_flags ^= kFlagScrollLock; break;
    case 303: pointer_flags |= kFlagShift; break;
    case 304: pointer_flags |= kFlagRightCtrl; break;
    case 305: pointer_flags |= kFlagLeftCtrl; break;
    case 306: pointer_flags |= kFlagRightAlt; break;
    case 307: pointer_flags |= kFlagLeftAlt; break;
    default: break;
    }
    broadcast_key(EV_KEY_DOWN, key, static_cast<int32_t>(pointer_flags & kKeyFlagsMask));
}

void WindowManager::key_up(int32_t key) {
    if (key <= 0 || key >= kKeyCount) return;
    pressed_keys[key] = 0;
    switch (key) {
    // Cleared before the broadcast, so the key-up of a modifier no longer carries its own bit.
    case 303: pointer_flags &= ~kFlagShift; break;
    case 304: pointer_flags &= ~kFlagRightCtrl; break;
    case 305: pointer_flags &= ~kFlagLeftCtrl; break;
    case 306: pointer_flags &= ~kFlagRightAlt; break;
    case 307: pointer_flags &= ~kFlagLeftAlt; break;
    default: break;
    }
    broadcast_key(EV_KEY_UP, key, static_cast<int32_t>(pointer_flags & kKeyFlagsMask));
}

namespace {

// Ctrl and Alt are told apart by the extended-key bit; other keys go through the table.
int32_t key_of_virtual_key(int32_t vk, bool extended) {
    if (vk == kVkControl) return extended ? 304 : 305;
    if (vk == kVkMenu) return extended ? 306 : 307;
    return vk_to_key_code(vk);
}

}  // namespace

// A virtual key without a key code becomes 0, which key_down drops.
void WindowManager::virtual_key_down(int32_t vk, bool extended) { key_down(key_of_virtual_key(vk, extended)); }

void WindowManager::virtual_key_up(int32_t vk, bool extended) { key_up(key_of_virtual_key(vk, extended)); }

// Takes one UTF-16 unit, so a character outside the basic plane arrives as two calls. Pressed keys
// and flags stay as they are.
void WindowManager::character(int32_t unit) {
    broadcast_key(EV_KEY_PRESS, unit, static_cast<int32_t>(pointer_flags & kKeyFlagsMask));
}

void WindowManager::app_command(int32_t command) {
    const int32_t key = appcommand_to_key_code(command);
    // Commands without a key are ignored. The others go down and up at once, because the window
    // passes on only the press of such keys.
    if (!key) return;
    key_down(key);
    key_up(key);
}

void WindowManager::resized(int32_t width, int32_t height) {
    ++resizes;
    // The size is stored before the broadcast, so handlers that read it see the new one.
    client_width = width;
    client_height = height;
    broadcast_resize(width, height);
}

void WindowManager::moved(int32_t x, int32_t y) {
    client_x = x;
    client_y = y;
    broadcast_move(x, y);
}

void WindowManager::activation_changed(bool active) { broadcast_system(active ? EV_ACTIVATE : EV_DEACTIVATE); }

void WindowManager::state_changed(int32_t state) {
    if (WINDOW* w = program_window()) w->state = state;
    // Indexed by state, so this order must match the STATE_ numbers; a state outside 0 to 3 is
    // announced as a restore.
    static const EventKind kinds[] = {EV_RESTORE, EV_MINIMIZE, EV_MAXIMIZE, EV_FULLSCREEN};
    broadcast_system(kinds[state >= 0 && state <= 3 ? state : 0]);
}

void WindowManager::display_changed() {
    // SYSTEM's desktop and work area follow the screens before any handler sees the change.
    system_read_display(program_system());
    broadcast_system(EV_DISPLAY_CHANGE);
}

// Compares the lists by path, so a mere change of order announces nothing. From {"/", "/a/"} to
// {"/", "/b/"} it reports "/b/" mounted, then "/a/" unmounted.
void WindowManager::volumes_changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    auto listed = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    for (const std::string& path : after) {
        if (listed(before, path)) continue;
        log_printf(LOG_INFO, "%s mounted.", path.c_str());
        broadcast_system(EV_DRIVE_MOUNT, path);
    }
    for (const std::string& path : before) {
        if (listed(after, path)) continue;
        log_printf(LOG_INFO, "%s unmounted.", path.c_str());
        broadcast_system(EV_DRIVE_UNMOUNT, path);
    }
}

void WindowManager::closing() { quit_application(); }
