// The screens' device names: numbered from 1 in list order, and each screen found by its own device
// name even when the toolkit gives several screens one name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/desktop_screens.h"

namespace {

DesktopScreen screen_at(size_t index, const std::u16string& toolkit_name, int32_t x, int32_t width) {
    DesktopScreen s;
    s.name = desktop_device_name(index);
    s.toolkit_name = toolkit_name;
    s.x = x;
    s.width = width;
    return s;
}

TEST(DesktopScreenNames, DevicesAreNumberedFromOneInListOrder) {
    EXPECT_EQ(desktop_device_name(0), u"\\\\.\\DISPLAY1");
    EXPECT_EQ(desktop_device_name(1), u"\\\\.\\DISPLAY2");
    EXPECT_EQ(desktop_device_name(9), u"\\\\.\\DISPLAY10");
}

TEST(DesktopScreenNames, EachScreenIsFoundByItsDeviceNameThoughTheToolkitNamesAgree) {
    // Two X screens of one server: the toolkit calls both "screen".
    const std::vector<DesktopScreen> screens = {screen_at(0, u"screen", 0, 1024), screen_at(1, u"screen", 0, 800)};
    struct Case {
        std::u16string name;
        bool found;
        int32_t width;
    } cases[] = {
        {u"\\\\.\\DISPLAY1", true, 1024},
        {u"\\\\.\\DISPLAY2", true, 800},
        {u"", true, 1024},                  // no name: the primary screen
        {u"screen", true, 1024},            // a toolkit name: the first screen of that name
        {u"\\\\.\\display2", false, 0},     // names compare exactly
        {u"\\\\.\\DISPLAY3", false, 0},
    };
    for (const Case& c : cases) {
        DesktopScreen found;
        found.width = -1;
        EXPECT_EQ(find_desktop_screen_in(screens, c.name, &found), c.found) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(found.width, c.found ? c.width : -1) << std::string(c.name.begin(), c.name.end());
    }
}

}  // namespace
