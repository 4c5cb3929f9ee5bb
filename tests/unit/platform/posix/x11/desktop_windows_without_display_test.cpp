// Without an X display every query about other programs' windows answers "none", every action
// false, a watch cannot be made, and the gesture program is not running; nothing crashes. A display
// name that no server answers counts as no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "objects/system/gesture_program_natives.h"
#include "platform/posix/x11/x11_keys.h"
#include "platform/window/desktop_windows.h"

namespace {

// Sets DISPLAY for the scope (unset for nullopt) and puts the old value back afterwards.
class ScopedDisplay {
public:
    explicit ScopedDisplay(std::optional<std::string> value) {
        if (const char* old = std::getenv("DISPLAY")) old_ = old;
        if (value) setenv("DISPLAY", value->c_str(), 1);
        else unsetenv("DISPLAY");
    }
    ~ScopedDisplay() {
        if (old_) setenv("DISPLAY", old_->c_str(), 1);
        else unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> old_;
};

TEST(DesktopWindowsWithoutDisplay, EverythingAnswersNotAvailable) {
    // Unset, empty, and a display number no server listens on.
    for (std::optional<std::string> display : {std::optional<std::string>(), std::optional<std::string>(""),
                                               std::optional<std::string>(":977")}) {
        ScopedDisplay scoped(display);
        SCOPED_TRACE(display.value_or("(unset)"));
        EXPECT_FALSE(desktop_windows_available());
        EXPECT_TRUE(desktop_windows_of_process(1).empty());
        EXPECT_TRUE(desktop_windows_of_class("NextWindowGSA").empty());
        EXPECT_FALSE(desktop_window_minimize(0x400001));
        EXPECT_FALSE(desktop_window_restore(0x400001));
        EXPECT_FALSE(desktop_window_maximize(0x400001));
        EXPECT_FALSE(desktop_window_close(0x400001));
        EXPECT_FALSE(desktop_window_send_key(0x400001, 'A', 16));
        EXPECT_FALSE(desktop_window_send_message(0x400001, "QUOREL_TEST_MARK", 1));
        bool called = false;
        EXPECT_EQ(desktop_watch_process_windows(1, [&](bool) { called = true; }), 0u);
        desktop_unwatch(0);
        EXPECT_FALSE(called);
        EXPECT_FALSE(is_gsa_running__b__PZ6SYSTEM(nullptr));
        suspend_gsa__v__PZ6SYSTEMb(nullptr, true);
    }
}

TEST(X11Keys, VirtualKeysMapToKeySymbolsAndModifierMasks) {
    struct Case {
        int32_t vk;
        uint32_t keysym;
        unsigned int mask;
    };
    const Case cases[] = {
            {'A', 0x61, 0},     {'Z', 0x7a, 0},     {'0', 0x30, 0},     {'9', 0x39, 0},     {13, 0xff0d, 0},
            {27, 0xff1b, 0},    {9, 0xff09, 0},     {32, 0x20, 0},      {37, 0xff51, 0},    {40, 0xff54, 0},
            {112, 0xffbe, 0},   {123, 0xffc9, 0},   {16, 0xffe1, 1},    {161, 0xffe2, 1},   {17, 0xffe3, 4},
            {163, 0xffe4, 4},   {18, 0xffe9, 8},    {165, 0xffea, 8},   {0, 0, 0},          {46, 0, 0},
            {'a', 0, 0},        {124, 0, 0},        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(x11_keysym_of_vk(c.vk), c.keysym) << c.vk;
        EXPECT_EQ(x11_modifier_mask_of_vk(c.vk), c.mask) << c.vk;
    }
}

}  // namespace
