// SYSTEM's view of the desktop on a real display: the screens as the toolkit reports them, the
// chosen screen's geometry and work area, the screen list, and the refresh when the screens change.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "helpers/layer_fixture.h"
#include "host/startup/quorel_context.h"
#include "objects/system/system_display.h"
#include "objects/system/system_object.h"
#include "platform/window/desktop_screens.h"
#include "platform/window/window_manager.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"
#include "window_test_desktop.h"

namespace {

// Checks the desktop fields of a SYSTEM object against what the toolkit's primary QScreen reports.
// SetUp builds the object and runs its initialisation, which has to fill those fields, since the
// first test compares them with no further call. The other tests first store values that a real
// screen would not report, then call a setter hook or a display change, so a comparison passes
// only if the fields were written again. The hooks take just the object, so a field must be stored
// before its hook runs.
class DesktopScreens : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // The skip returns from SetUp and keeps the test body from running, so the null pointers
        // below are not used.
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        primary = QGuiApplication::primaryScreen();
        ASSERT_NE(primary, nullptr);
        system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
        system_object_init(system, u"/p/x", u"/");
    }

    void expect_primary_geometry() const {
        const QRect whole = primary->geometry(), work = primary->availableGeometry();
        EXPECT_EQ(system->desktop_position.x, whole.x());
        EXPECT_EQ(system->desktop_position.y, whole.y());
        EXPECT_EQ(system->desktop_size.x, whole.width());
        EXPECT_EQ(system->desktop_size.y, whole.height());
        EXPECT_EQ(system->workarea_position.x, work.x());
        EXPECT_EQ(system->workarea_position.y, work.y());
        EXPECT_EQ(system->workarea_size.x, work.width());
        EXPECT_EQ(system->workarea_size.y, work.height());
    }

    QScreen* primary = nullptr;
    SYSTEM* system = nullptr;
};

TEST_F(DesktopScreens, StartUpReadsThePrimaryScreenAndListsItFirst) {
    // Equality alone would also pass if both sides were 0.
    EXPECT_GT(system->desktop_size.x, 0);
    expect_primary_geometry();
    const std::vector<std::u16string> names = string_array_texts(desktop_devices__PA_PZ6string__PZ6SYSTEM(system));
    ASSERT_EQ(names.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    EXPECT_EQ(names[0], u"\\\\.\\DISPLAY1") << "screens are named by their place, from 1";
}

TEST_F(DesktopScreens, ANamedScreenIsReadAndAnUnknownNameKeepsTheValues) {
    system->desktop_size = {1, 1};
    // This is the toolkit's own name for the screen, not the "DISPLAY1" form of the list, so the
    // lookup has to accept it too.
    system->desktop_device = string_from_wstring(primary->name().toStdU16String());
    on_set_desktop_device__v__PZ6SYSTEM(system);
    expect_primary_geometry();

    // Two different numbers, so swapped or half-written values would show.
    system->desktop_size = {1, 2};
    system->desktop_device = string_from_utf8("NO-SUCH-SCREEN");
    on_set_desktop_device__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->desktop_size.x, 1);
    EXPECT_EQ(system->desktop_size.y, 2);
}

TEST_F(DesktopScreens, AssigningTheWorkAreaGivesBackTheRealOne) {
    system->workarea_position = {3, 4};
    on_set_workarea_position__v__PZ6SYSTEM(system);
    system->workarea_size = {50, 60};
    on_set_workarea_size__v__PZ6SYSTEM(system);
    expect_primary_geometry();
}

TEST_F(DesktopScreens, ADisplayChangeRefreshesTheProgramsSystem) {
    QuorelContext& context = *QuorelContext::instance();
    object* before = context.system;
    // display_changed() takes no argument; the refresh finds its object through the context, which
    // gets its earlier one back before the checks.
    context.system = &system->base;
    system->desktop_size = system->workarea_size = {0, 0};
    WindowManager window(WINDOW_REGULAR);
    window.display_changed();
    context.system = before;
    expect_primary_geometry();
}

}  // namespace
