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
    std::u16string name;
    int32_t x = 0, y = 0, width = 0, height = 0;                  // the whole screen
    int32_t work_x = 0, work_y = 0, work_width = 0, work_height = 0;  // its work area
};

// The screens, the primary one first, then the others in the toolkit's order.
std::vector<DesktopScreen> desktop_screens();

// The screen of that name, or the primary one for an empty name; false (and *screen untouched) when
// there is no such screen.
bool find_desktop_screen(const std::u16string& name, DesktopScreen* screen);
