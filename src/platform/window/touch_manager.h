// TouchManager: what the runtime asks of the touch driver it runs with, whichever driver that is.
//
// The runtime owns its one driver (or none); callers borrow it and never keep it past the call that
// found it. Main thread only.
#pragma once

#include <cstdint>

// How a touch screen reports to the system.
enum TouchReportingMode : int32_t {
    TOUCH_REPORTING_NONE = 0,
    TOUCH_REPORTING_MOUSE = 1,
    TOUCH_REPORTING_MULTITOUCH = 2,
    TOUCH_REPORTING_DIGITISER = 3,
};

class TouchManager {
public:
    virtual ~TouchManager() = default;
    // Asks the device to report in the mode (a TouchReportingMode value). Drivers whose devices have
    // no such setting ignore it.
    virtual void set_reporting_mode(int32_t mode) = 0;
    // Gives the device back the reporting it had before the program changed it.
    virtual void restore_reporting_mode() = 0;
};
