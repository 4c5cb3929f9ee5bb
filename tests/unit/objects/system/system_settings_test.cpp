// SYSTEM's display, window, touch, font, effect, sleep and texture-cache members and methods as a
// program without display sees them: nothing is found, the members keep or regain their start
// values, and the methods that need a window, a touch driver or a texture manager reach them only
// when they exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "objects/system/system_display.h"
#include "objects/system/system_object.h"
#include "objects/system/system_resources.h"
#include "objects/system/system_touch.h"
#include "objects/system/system_window_settings.h"
#include "platform/window/touch_manager.h"
#include "platform/window/window_manager.h"
#include "renderers/null_renderer.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"

namespace {

// Calls SYSTEM's setters and methods on an object initialised without a display, then supplies a
// window, a renderer, a touch driver or a cache saver to see when a call gets through. The fixture
// makes a new object for each test. Those helpers are registered through process-wide setters, so
// a test that registers one also clears it before it ends. Where a call leaves no other trace, the
// captured log is searched.
class SystemSettings : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
        system_object_init(system, u"/opt/player/bin/player", u"/home/someone");
    }
    SYSTEM* system = nullptr;
};

// A renderer that only keeps its state: the setters ask only whether one exists.
class StateOnlyRenderer : public NullRenderer {
public:
    explicit StateOnlyRenderer(WindowManager* window) : NullRenderer(window, 64, 48) {}
};

// Counts lines, not occurrences: each line that holds the text adds 1, however often it appears
// there.
size_t lines_containing(const LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : log.lines()) n += line.find(text) != std::string::npos;
    return n;
}

TEST_F(SystemSettings, WithoutDisplayTheDesktopIsEmptyAndUnknownScreensKeepTheValues) {
    EXPECT_EQ(system->base.type, TYPE_SYSTEM);
    EXPECT_EQ(system->desktop_device, nullptr);
    EXPECT_EQ(system->desktop_size.x, 0);
    EXPECT_EQ(system->desktop_size.y, 0);
    EXPECT_EQ(system->workarea_size.x, 0);
    EXPECT_EQ(desktop_devices__PA_PZ6string__PZ6SYSTEM(system), nullptr) << "the empty array";

    // Values other than the initial zeros, so that keeping them can be told apart from resetting
    // them.
    system->desktop_position = {10, 20};
    system->desktop_size = {300, 200};
    system->desktop_device = string_from_utf8("NO-SUCH-SCREEN");
    on_set_desktop_device__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->desktop_position.y, 20);
    EXPECT_EQ(system->desktop_size.x, 300) << "a screen that is not found leaves the geometry";
}

// The only test of this binary that assigns the work area, so its warning is the process's first.
TEST_F(SystemSettings, AssigningTheWorkAreaRestoresTheRealOneAndWarnsOnce) {
    // The warning comes once per process, so the capture has to be in place before the first
    // assignment.
    LogCapture log;
    system->workarea_position = {5, 6};
    on_set_workarea_position__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->workarea_position.x, 0);
    EXPECT_EQ(system->workarea_position.y, 0);
    system->workarea_size = {640, 480};
    on_set_workarea_size__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->workarea_size.x, 0) << "without display the work area is 0";
    EXPECT_EQ(system->workarea_size.y, 0);
    // Position and size share the one warning: two setters ran, one line was logged.
    EXPECT_EQ(lines_containing(log, "work area cannot be set"), 1u);
}

TEST_F(SystemSettings, WindowSettingsReachOnlyAnExistingWindowAndCursorAndAutoPlayNeedARenderer) {
    system->drop_frames = 2;
    system->allow_auto_play = false;
    system->cursor = 0;
    // These calls are not remembered for later: the window made below gets its values only when
    // the setters run again.
    on_set_drop_frames__v__PZ6SYSTEM(system);  // no window: nothing to reach
    on_set_allow_auto_play__v__PZ6SYSTEM(system);
    on_set_cursor__v__PZ6SYSTEM(system);

    WindowManager window(WINDOW_REGULAR);
    set_main_window(&window);
    on_set_drop_frames__v__PZ6SYSTEM(system);
    on_set_allow_auto_play__v__PZ6SYSTEM(system);
    EXPECT_EQ(window.drop_frames, 2);
    // drop_frames needs only the window, but allow_auto_play is passed on only when a renderer
    // exists too, so the window still has its own true although the member is false.
    EXPECT_TRUE(window.allow_auto_play) << "no renderer yet";

    StateOnlyRenderer renderer(&window);
    set_active_renderer(&renderer);
    on_set_allow_auto_play__v__PZ6SYSTEM(system);
    EXPECT_FALSE(window.allow_auto_play);
    // Switching back shows that the setter passes on both values, not just false.
    system->allow_auto_play = true;
    on_set_allow_auto_play__v__PZ6SYSTEM(system);
    EXPECT_TRUE(window.allow_auto_play);
    // Both objects are locals of this test, so the global pointers are cleared before they go out
    // of scope.
    set_active_renderer(nullptr);
    set_main_window(nullptr);
}

// Records set and restore calls in one list, with -1 for a restore, so that a single comparison
// checks modes, count and order.
class RecordingTouchDriver : public TouchManager {
public:
    int32_t set_reporting_mode(int32_t mode) override {
        calls.push_back(mode);
        return 0;
    }
    int32_t restore_reporting_mode() override {
        calls.push_back(-1);
        return 0;
    }
    std::vector<int32_t> calls;
};

// The query is a plain function without state of its own, so the driver it returns sits in a
// global. While that is null, the test has a query but no driver.
RecordingTouchDriver* g_touch_driver = nullptr;
TouchManager* recording_driver() { return g_touch_driver; }

TEST_F(SystemSettings, TouchModesGoToTheDriverWhenOneExists) {
    set_touch_manager_query(nullptr);
    set_touch_mode__v__PZ6SYSTEMi(system, 2);  // nothing to reach
    restore_touch_mode__v__PZ6SYSTEM(system);

    RecordingTouchDriver driver;
    set_touch_manager_query(recording_driver);
    set_touch_mode__v__PZ6SYSTEMi(system, 2);  // no driver behind the query yet
    EXPECT_TRUE(driver.calls.empty());
    g_touch_driver = &driver;
    set_touch_mode__v__PZ6SYSTEMi(system, 2);
    set_touch_reporting_mode__v__PZ6SYSTEMi(system, 3);
    restore_touch_reporting_mode__v__PZ6SYSTEM(system);
    restore_touch_mode__v__PZ6SYSTEM(system);
    // The touch_mode and touch_reporting_mode names lead to the same two driver methods. The calls
    // made before the driver was there have left nothing behind.
    EXPECT_EQ(driver.calls, (std::vector<int32_t>{2, 3, -1, -1}));
    // driver is a local, so the query must not be able to return it after the test.
    g_touch_driver = nullptr;
    set_touch_manager_query(nullptr);
}

TEST_F(SystemSettings, FontFamiliesAreComparedExactly) {
    struct Case {
        const char* family;
        bool exists;
    };
    // The near misses differ in case, by a trailing space or by being only the start of a name.
    // The two true cases need the DejaVu fonts installed.
    const Case cases[] = {
        {"DejaVu Sans", true},       {"DejaVu Sans Mono", true}, {"dejavu sans", false},
        {"DejaVu Sans ", false},     {"DejaVu", false},          {"", false},
        {"No Such Family Anywhere", false},
    };
    for (const Case& c : cases) {
        // The empty family is passed as a null string, so this row covers the null argument too.
        string* family = c.family[0] ? string_from_utf8(c.family) : nullptr;
        EXPECT_EQ(font_family_exists__b__PZ6SYSTEMPZ6string(system, family), c.exists) << '"' << c.family << '"';
    }
}

// The effect must declare what the renderer looks up by name, in the order its description gives.
TEST_F(SystemSettings, TheDefaultEffectDeclaresItsVariablesShadersAndTechniquesInOrder) {
    const std::string effect = wide_to_utf8_string(string_to_wstring(dx10_default_effect__PZ6string__PZ6SYSTEM(system)));
    const char* in_order[] = {
        "Texture2D DiffuseMap", "SamplerState samLinear", "MIN_MAG_MIP_LINEAR", "AddressU = Wrap", "AddressV = Wrap",
        "cbuffer cbNeverChanges", "matrix View", "cbuffer cbChangeOnResize", "matrix Projection",
        "cbuffer cbChangeSometimes", "float4 vLightDir[2]", "float4 vLightColor[2]", "float4 Ambient",
        "cbuffer cbChangesEveryFrame", "float4 EyePos", "cbuffer cbChangesEveryObject", "matrix World", "float4 Tint",
        ": POSITION", ": COLOR", ": TEXCOORD", ": NORMAL", ": BINORMAL", ": TANGENT", ": SV_POSITION", ": TEXCOORD0",
        "VS(", "PS(", "PS_Lighting(", "pow(", "25", "technique10 Render3D", "pass P0", "vs_4_0, VS()",
        "SetGeometryShader( NULL )", "ps_4_0, PS_Lighting()", "technique10 Render2D", "pass P0", "ps_4_0, PS()",
    };
    // Each search starts just after the start of the previous match, so entries listed twice, such
    // as pass P0, must occur twice.
    size_t at = 0;
    for (const char* part : in_order) {
        size_t found = effect.find(part, at);
        // Has to stop the test: npos + 1 wraps to 0, and the next search would start again from
        // the beginning.
        ASSERT_NE(found, std::string::npos) << part << " after offset " << at;
        at = found + 1;
    }
}

// Never asks a real session manager: the system bus address names a socket that does not exist.
TEST_F(SystemSettings, SuspendWithoutSystemBusAnswersFalse) {
    const char* saved = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards saved serves only
    // to tell an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorel-test/system_bus_socket", 1);
    // Both ends of the flags are tried, all false and all true; neither may change the answer when
    // the bus cannot be reached.
    EXPECT_FALSE(set_suspend_state__b__PZ6SYSTEMbbb(system, false, false, false));
    EXPECT_FALSE(set_suspend_state__b__PZ6SYSTEMbbb(system, true, true, true));
    if (saved)
        setenv("DBUS_SYSTEM_BUS_ADDRESS", previous.c_str(), 1);
    else
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

std::vector<std::u16string> g_saved_folders;
void record_saved_folder(const std::u16string& folder) { g_saved_folders.push_back(folder); }

TEST_F(SystemSettings, SavingTheTextureCacheLogsTheFolderAndReachesTheSaverWhenOneExists) {
    LogCapture log;
    // Without a saver the call still logs the folder.
    save_texture_cache__v__PZ6SYSTEMPZ6string(system, string_from_utf8("/tmp/cache one"));
    EXPECT_TRUE(log.contains("Save texture cache to /tmp/cache one"));
    g_saved_folders.clear();
    set_texture_cache_saver(record_saved_folder);
    save_texture_cache__v__PZ6SYSTEMPZ6string(system, string_from_utf8("/tmp/cache two"));
    set_texture_cache_saver(nullptr);
    // Exactly one entry: the first folder was only logged and is not handed over once a saver
    // appears.
    EXPECT_EQ(g_saved_folders, (std::vector<std::u16string>{u"/tmp/cache two"}));
}

}  // namespace
