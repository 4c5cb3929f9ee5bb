// The choice of the process's touch driver from the runtime's touch setting.
//
// Setting names, compared without regard to case: "none" (no driver), "auto" (the first driver
// that can be made, in the order windows-7, nextwindow-dll, nextwindow-hid, avago-hid,
// irtouch-dll), or one driver's name: "windows-7" (the toolkit's touch input, made only when the
// toolkit knows a touch screen), "nextwindow-dll" and "irtouch-dll" (vendor libraries beside the
// program), "nextwindow-hid" and "avago-hid" (raw HID digitisers). Any other text, and a driver
// that cannot be made, give no driver.
#pragma once

#include <memory>
#include <string>

#include "platform/window/touch_manager.h"

// How each named driver is made: the creation functions, replaced in tests.
struct TouchDriverMakers {
    std::unique_ptr<TouchManager> (*windows7)();
    std::unique_ptr<TouchManager> (*nextwindow_dll)();
    std::unique_ptr<TouchManager> (*nextwindow_hid)();
    std::unique_ptr<TouchManager> (*avago_hid)();
    std::unique_ptr<TouchManager> (*irtouch_dll)();
};

// The drivers of this machine (platform/touch's creation functions).
TouchDriverMakers default_touch_driver_makers();

// The driver the setting asks for, or null.
std::unique_ptr<TouchManager> select_touch_manager(const std::string& setting,
                                                   const TouchDriverMakers& makers = default_touch_driver_makers());
