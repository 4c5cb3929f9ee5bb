// The screens' device names and the look-up of a screen by name, apart from the toolkit that lists
// the screens.
#include "platform/window/desktop_screens.h"

#include <string>

std::u16string desktop_device_name(size_t index) {
    const std::string number = std::to_string(index + 1);
    return u"\\\\.\\DISPLAY" + std::u16string(number.begin(), number.end());
}

bool find_desktop_screen_in(const std::vector<DesktopScreen>& screens, const std::u16string& name, DesktopScreen* screen) {
    // Device names first: a toolkit name may be shared by several screens, a device name never is.
    for (const DesktopScreen& candidate : screens) {
        if (name.empty() || candidate.name == name) {
            *screen = candidate;
            return true;
        }
    }
    for (const DesktopScreen& candidate : screens) {
        if (candidate.toolkit_name == name) {
            *screen = candidate;
            return true;
        }
    }
    return false;
}
