// The handler-name table, indexed by event kind.
#include "support/core/event_kinds.h"

namespace {

// Maps an event kind to its script handler's name by position: the lookup below uses the kind as
// the index, so this order must stay that of the EventKind enum. The names are not strictly
// alphabetical (on_secure, 67, comes before on_scroll, 68), and sorting them would silently pair
// kinds with other handlers. A name too many fails to compile, but one too few leaves a null last
// entry.
const char* const kHandlerNames[kEventKindCount] = {
    "on_activate", "on_collision_end", "on_collision_start", "on_complete", "on_deactivate",
    "on_display_change", "on_composition_change", "on_drag_complete", "on_drag_enter", "on_drag_leave",
    "on_drag_move", "on_drive_mount", "on_drive_unmount", "on_drop", "on_error",
    "on_external_url_open", "on_fatal_error", "on_file_changed", "on_focus", "on_focus_gain",
    "on_focus_lost", "on_fullscreen", "on_get", "on_goodbye", "on_hello",
    "on_key_down", "on_key_down_sink", "on_key_press", "on_key_up", "on_load",
    "on_loading", "on_locale_change", "on_maximize", "on_minimize", "on_mouse_click",
    "on_mouse_double_click", "on_mouse_down", "on_mouse_down_outside", "on_mouse_dwell", "on_mouse_enter",
    "on_mouse_hwheel", "on_mouse_leave", "on_mouse_move", "on_mouse_up", "on_mouse_wheel",
    "on_move", "on_network_error", "on_next_mouse_down", "on_path_changed", "on_pen_double_tap",
    "on_pen_down", "on_pen_dwell", "on_pen_gesture", "on_pen_move", "on_pen_over",
    "on_pen_tap", "on_pen_up", "on_ping", "on_progress", "on_quit",
    "on_raw_mouse_down", "on_raw_mouse_move", "on_raw_mouse_up", "on_raw_mouse_wheel", "on_receive",
    "on_resize", "on_restore", "on_secure", "on_scroll", "on_set",
    "on_state_change", "on_status_change", "on_tick", "on_timer", "on_title_change",
    "on_touch_down", "on_touch_gesture", "on_touch_move", "on_touch_up", "on_unload",
    "on_unsecure", "on_url_change", "on_desktop_connect", "on_desktop_disconnect", "on_session_lock",
    "on_session_unlock", "on_web_request",
};

}  // namespace

// The kind is unsigned, so a negative value converted to it fails the same test: 86 gives
// on_web_request, 87 and -1 give null.
const char* event_handler_name(uint32_t kind) { return kind < kEventKindCount ? kHandlerNames[kind] : nullptr; }
