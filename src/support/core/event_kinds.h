// The event kinds: 87 numbered kinds, each naming the script handler that receives it.
//
// Invariant: the kind is an index into one fixed table of handler names (0 on_activate ...
// 86 on_web_request); the same names serve the compiler's handles_event test and delivery. A kind
// outside 0..86 is never posted.
#pragma once

#include <cstdint>

enum EventKind : uint32_t {
    EV_ACTIVATE = 0, EV_COLLISION_END = 1, EV_COLLISION_START = 2, EV_COMPLETE = 3, EV_DEACTIVATE = 4,
    EV_DISPLAY_CHANGE = 5, EV_COMPOSITION_CHANGE = 6, EV_DRAG_COMPLETE = 7, EV_DRAG_ENTER = 8,
    EV_DRAG_LEAVE = 9, EV_DRAG_MOVE = 10, EV_DRIVE_MOUNT = 11, EV_DRIVE_UNMOUNT = 12, EV_DROP = 13,
    EV_ERROR = 14, EV_EXTERNAL_URL_OPEN = 15, EV_FATAL_ERROR = 16, EV_FILE_CHANGED = 17, EV_FOCUS = 18,
    EV_FOCUS_GAIN = 19, EV_FOCUS_LOST = 20, EV_FULLSCREEN = 21, EV_GET = 22, EV_GOODBYE = 23, EV_HELLO = 24,
    EV_KEY_DOWN = 25, EV_KEY_DOWN_SINK = 26, EV_KEY_PRESS = 27, EV_KEY_UP = 28, EV_LOAD = 29, EV_LOADING = 30,
    EV_LOCALE_CHANGE = 31, EV_MAXIMIZE = 32, EV_MINIMIZE = 33, EV_MOUSE_CLICK = 34, EV_MOUSE_DOUBLE_CLICK = 35,
    EV_MOUSE_DOWN = 36, EV_MOUSE_DOWN_OUTSIDE = 37, EV_MOUSE_DWELL = 38, EV_MOUSE_ENTER = 39,
    EV_MOUSE_HWHEEL = 40, EV_MOUSE_LEAVE = 41, EV_MOUSE_MOVE = 42, EV_MOUSE_UP = 43, EV_MOUSE_WHEEL = 44,
    EV_MOVE = 45, EV_NETWORK_ERROR = 46, EV_NEXT_MOUSE_DOWN = 47, EV_PATH_CHANGED = 48,
    EV_PEN_DOUBLE_TAP = 49, EV_PEN_DOWN = 50, EV_PEN_DWELL = 51, EV_PEN_GESTURE = 52, EV_PEN_MOVE = 53,
    EV_PEN_OVER = 54, EV_PEN_TAP = 55, EV_PEN_UP = 56, EV_PING = 57, EV_PROGRESS = 58, EV_QUIT = 59,
    EV_RAW_MOUSE_DOWN = 60, EV_RAW_MOUSE_MOVE = 61, EV_RAW_MOUSE_UP = 62, EV_RAW_MOUSE_WHEEL = 63,
    EV_RECEIVE = 64, EV_RESIZE = 65, EV_RESTORE = 66, EV_SECURE = 67, EV_SCROLL = 68, EV_SET = 69,
    EV_STATE_CHANGE = 70, EV_STATUS_CHANGE = 71, EV_TICK = 72, EV_TIMER = 73, EV_TITLE_CHANGE = 74,
    EV_TOUCH_DOWN = 75, EV_TOUCH_GESTURE = 76, EV_TOUCH_MOVE = 77, EV_TOUCH_UP = 78, EV_UNLOAD = 79,
    EV_UNSECURE = 80, EV_URL_CHANGE = 81, EV_DESKTOP_CONNECT = 82, EV_DESKTOP_DISCONNECT = 83,
    EV_SESSION_LOCK = 84, EV_SESSION_UNLOCK = 85, EV_WEB_REQUEST = 86,
};

constexpr uint32_t kEventKindCount = 87;

// The handler name of a kind ("on_mouse_down"); null for a kind outside 0..86.
const char* event_handler_name(uint32_t kind);
