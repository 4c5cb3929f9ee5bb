// The SYSTEM methods that ask the touch driver to change how the touch screen reports.
//
// The driver is found through the query the runtime installs; without query or driver the methods
// do nothing. Main thread only.
#pragma once

#include "objects/system/system_object.h"

class TouchManager;

// Answers the runtime's touch driver, or null when it runs without one.
using TouchManagerQuery = TouchManager* (*)();
void set_touch_manager_query(TouchManagerQuery query);

extern "C" {
// The driver's set_reporting_mode with the mode (0 none, 1 mouse, 2 multitouch, 3 digitiser).
// set_touch_mode is the same method under another name.
void set_touch_reporting_mode__v__PZ6SYSTEMi(SYSTEM* self, int32_t mode);
void set_touch_mode__v__PZ6SYSTEMi(SYSTEM* self, int32_t mode);
// The driver's restore_reporting_mode; restore_touch_mode is the same method.
void restore_touch_reporting_mode__v__PZ6SYSTEM(SYSTEM* self);
void restore_touch_mode__v__PZ6SYSTEM(SYSTEM* self);
}
