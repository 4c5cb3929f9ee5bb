// SYSTEM natives for the gesture program (objects/system/gesture_program_natives.h).
#include "objects/system/gesture_program_natives.h"

#include "platform/window/desktop_windows.h"

namespace {

const char kGestureWindowClass[] = "NextWindowGSA";
const char kSuspendMessage[] = "NextWindow-Suspend-{C1F08686-89EC-4f9d-957A-09C855919BA4}";

}  // namespace

extern "C" {

void suspend_gsa__v__PZ6SYSTEMb(SYSTEM*, bool suspend) {
    for (DesktopWindow window : desktop_windows_of_class(kGestureWindowClass))
        desktop_window_send_message(window, kSuspendMessage, suspend ? 1 : 0);
}

bool is_gsa_running__b__PZ6SYSTEM(SYSTEM*) { return !desktop_windows_of_class(kGestureWindowClass).empty(); }

}  // extern "C"
