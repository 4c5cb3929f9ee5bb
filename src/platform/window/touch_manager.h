// TouchManager: what the runtime asks of the touch driver it runs with, whichever driver that is.
//
// A process drives at most one touch digitiser through one driver. The runtime owns its one driver
// (or none); callers borrow it and never keep it past the call that found it. A driver turns what
// its digitiser delivers into the window's touch broadcasts (platform/window/window_broadcasts.h)
// on the main thread; drivers whose device is read on another thread hand each report to the main
// thread first.
//
// Invariants: reporting_mode is one of the TouchReportingMode values once a driver stored it (every
// driver starts at mouse); the touch table has one record per touch id 0..kTouchIds-1. Main thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class WindowManager;

// How a touch screen reports to the system.
enum TouchReportingMode : int32_t {
    TOUCH_REPORTING_NONE = 0,
    TOUCH_REPORTING_MOUSE = 1,
    TOUCH_REPORTING_MULTITOUCH = 2,
    TOUCH_REPORTING_DIGITISER = 3,
};

// What happened to one contact.
enum class TouchPhase : int32_t { DOWN, MOVE, UP };

// One contact as the window's toolkit delivers it: position and contact size in window client
// units, and the contact's id (stable from its down to its up).
struct TouchPoint {
    TouchPhase phase = TouchPhase::MOVE;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t id = 0;
};

// The last position and size the driver saw for one touch id.
struct TouchRecord {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

class TouchManager {
public:
    static constexpr int kTouchIds = 32;

    virtual ~TouchManager() = default;
    // Asks the device to report in the mode (a TouchReportingMode value): 0 when it was applied;
    // -1 (nothing stored) for devices without such a setting.
    virtual int32_t set_reporting_mode(int32_t mode);
    // Gives the device back the reporting it had before the program changed it: 0, or -1 when the
    // device has no such setting.
    virtual int32_t restore_reporting_mode();
    // The name of the program's predefined symbol that says which driver runs ("" for none).
    virtual std::string tag() const;
    // The toolkit's touch points of one event on a window this driver is attached to; true when the
    // driver consumed them (the toolkit then makes no mouse input of them).
    virtual bool handle_touch_points(const TouchPoint* points, size_t count);
    // A multi-finger gesture the toolkit recognised at the client point: its code (1 zoom, 2 pan,
    // 3 rotate, 4 two-finger tap, 5 press and tap). True when consumed.
    virtual bool handle_gesture(int32_t code, int32_t x, int32_t y);
    // Makes the window a touch target (its touch points reach handle_touch_points): 0, or -1 when
    // the driver takes no toolkit touch input.
    virtual int32_t attach(WindowManager* window);
    // The window is no touch target any more: 0, or -1 as for attach.
    virtual int32_t detach(WindowManager* window);

    int32_t reporting_mode = TOUCH_REPORTING_MOUSE;
    TouchRecord touch_table[kTouchIds];
};

// Whether the window's toolkit knows a touch screen (a pointing device of touch-screen type).
// Main thread, with the application object made; false without one.
bool touch_screen_present();
