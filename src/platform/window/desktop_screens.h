// The screens of the desktop: their names, their geometry and their work areas (the part that panels
// and docks leave free), in the desktop's coordinates.
//
// Only a real display has screens: without GUI application object, or with a virtual platform (the
// offscreen one windowless programs run on), the list is empty. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DesktopScreen {
    // The device name programs see and choose the screen by: "\\.\DISPLAY" and the screen's place
    // in the list below, counted from 1, as the system the programs were written for names them.
    // Toolkit names cannot serve: two X screens of one server are both called "screen".
    std::u16string name;
    std::u16string toolkit_name;  // the toolkit's own name of the screen, also accepted by find
    int32_t x = 0, y = 0, width = 0, height = 0;                  // the whole screen
    int32_t work_x = 0, work_y = 0, work_width = 0, work_height = 0;  // its work area
};

// The screens, the primary one first, then the others in the toolkit's order, named by their place.
std::vector<DesktopScreen> desktop_screens();

// The device name of the screen at index (0-based) of desktop_screens().
std::u16string desktop_device_name(size_t index);

// The screen of that device name (or toolkit name), or the primary one for an empty name; false (and
// *screen untouched) when there is no such screen. find_desktop_screen_in looks in the list given.
bool find_desktop_screen(const std::u16string& name, DesktopScreen* screen);
bool find_desktop_screen_in(const std::vector<DesktopScreen>& screens, const std::u16string& name, DesktopScreen* screen);
