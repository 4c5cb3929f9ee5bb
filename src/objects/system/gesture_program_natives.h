// SYSTEM's link to the gesture program of the desktop: its windows have the class "NextWindowGSA"
// and take a registered suspend message.
//
// Invariant: nothing is kept between calls; each call looks the program's windows up afresh.
#pragma once

#include "objects/system/system_object.h"

extern "C" {
// Sends every window of the gesture program the suspend message with 1 (suspend) or 0 (resume).
void suspend_gsa__v__PZ6SYSTEMb(SYSTEM* self, bool suspend);
// Whether a window of the gesture program exists; false without a desktop.
bool is_gsa_running__b__PZ6SYSTEM(SYSTEM* self);
}
