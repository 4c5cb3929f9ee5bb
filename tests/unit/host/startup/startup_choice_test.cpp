// What start-up decides before the program's code runs: the globals it is handed, the renderer and
// touch choices with their flags, the GUI platform, and the sizes of the program's system objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/startup/quorel_context.h"
#include "host/startup/renderer_choice.h"
#include "host/startup/runtime_options.h"
#include "host/startup/startup_exports.h"
#include "platform/window/gui_application.h"
#include "renderers/renderer.h"
#include "helpers/log_capture.h"
#include "helpers/scoped_environment.h"

namespace {

// The context's globals pointed at the test's own flag bytes; put back to none afterwards.
class ContextFlags : public ::testing::Test {
protected:
    void SetUp() override {
        context = QuorelContext::instance();
        saved_renderer_ = context->renderer_option;
        Globals globals{};
        globals.system = reinterpret_cast<object*>(objects[0]);
        globals.program = reinterpret_cast<object*>(objects[3]);
        for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) globals.flags[i] = &bytes[i];
        registerGlobals(globals);
    }
    void TearDown() override {
        context->register_globals(Globals{});
        context->renderer_option = saved_renderer_;
    }
    std::vector<int> set_flags() const {
        std::vector<int> out;
        for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i)
            if (bytes[i]) out.push_back(i);
        return out;
    }

    QuorelContext* context = nullptr;
    uint8_t bytes[PREDEFINED_FLAG_COUNT] = {};
    alignas(16) unsigned char objects[5][64] = {};

private:
    std::string saved_renderer_;
};

TEST_F(ContextFlags, RegisterGlobalsCopiesEveryWordAndFlagsWriteThroughThem) {
    EXPECT_EQ(context->system, reinterpret_cast<object*>(objects[0]));
    EXPECT_EQ(context->program, reinterpret_cast<object*>(objects[3]));
    EXPECT_EQ(context->io, nullptr);
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) EXPECT_EQ(context->flags[i], &bytes[i]);
    context->set_flag(FLAG_TOUCH_NONE, true);
    EXPECT_EQ(bytes[FLAG_TOUCH_NONE], 1);
    EXPECT_TRUE(context->flag(FLAG_TOUCH_NONE));
    context->set_flag(FLAG_TOUCH_NONE, false);
    EXPECT_EQ(bytes[FLAG_TOUCH_NONE], 0);

    // A program that handed over no flag addresses: writes go nowhere, reads answer false.
    context->register_globals(Globals{});
    context->set_flag(FLAG_WIN32, true);
    EXPECT_FALSE(context->flag(FLAG_WIN32));
    EXPECT_EQ(bytes[FLAG_WIN32], 0);
}

TEST(RendererChoice, NamesMapToBackEndsWithoutRegardToCase) {
    struct Row {
        const char* option;
        RendererBackend backend;
        bool windowless, none;
    };
    for (Row row : {Row{"auto", RendererBackend::OPENGL, false, false},
                    Row{"OpenGL", RendererBackend::OPENGL, false, false},
                    Row{"DX9", RendererBackend::DIRECTX9, false, false},
                    Row{"directx9", RendererBackend::DIRECTX9, false, false},
                    Row{"dx10", RendererBackend::DIRECTX10, false, false},
                    Row{"DirectX10", RendererBackend::DIRECTX10, false, false},
                    Row{"null", RendererBackend::NONE, true, false}, Row{"NONE", RendererBackend::NONE, true, true},
                    Row{"vulkan", RendererBackend::NONE, false, false}, Row{"", RendererBackend::NONE, false, false}}) {
        EXPECT_EQ(renderer_backend_for(row.option), row.backend) << row.option;
        EXPECT_EQ(renderer_is_windowless(row.option), row.windowless) << row.option;
        EXPECT_EQ(renderer_is_none(row.option), row.none) << row.option;
    }
}

// Without a window no renderer starts. Direct3D does not exist here: asking for it says so and
// tries OpenGL, so its flags and OpenGL's are all cleared.
TEST_F(ContextFlags, NoBackEndStartsHereAndEachFailureClearsItsFlagAndSaysWhy) {
    struct Row {
        const char* option;
        const char* message;  // null: nothing logged
        bool opengl_tried, direct3d;
    };
    for (Row row : {Row{"auto", "ERROR\tunable to activate OpenGL rendering context.", true, false},
                    Row{"dx9", "WARN\tthe 'dx9' renderer is not available on this platform; using OpenGL", true, true},
                    Row{"DX10", "WARN\tthe 'DX10' renderer is not available on this platform; using OpenGL", true, true},
                    Row{"bogus", nullptr, false, false}}) {
        for (uint8_t& b : bytes) b = 1;
        LogCapture log;
        context->renderer_option = row.option;
        context->choose_renderer();
        EXPECT_EQ(context->renderer(), nullptr) << row.option;
        EXPECT_EQ(active_renderer(), nullptr) << row.option;
        EXPECT_EQ(bytes[FLAG_OPENGL], row.opengl_tried ? 0 : 1) << row.option;
        EXPECT_EQ(bytes[FLAG_DIRECTX9], row.direct3d ? 0 : 1) << row.option;
        EXPECT_EQ(bytes[FLAG_DIRECTX10], row.direct3d ? 0 : 1) << row.option;
        if (row.message) EXPECT_TRUE(log.contains(row.message)) << row.option;
        else EXPECT_TRUE(log.lines().empty()) << row.option;
        if (row.direct3d) EXPECT_TRUE(log.contains("unable to activate OpenGL rendering context.")) << row.option;
    }
}

TEST_F(ContextFlags, WithoutTouchDriverExactlyTouchNoneIsSet) {
    for (int i = FLAG_TOUCH_AVAGO_HID; i <= FLAG_TOUCH_NONE; ++i) bytes[i] = 1;
    bytes[FLAG_WIN32] = 1;
    context->choose_touch_driver();
    EXPECT_EQ(context->touch_manager(), nullptr);
    EXPECT_EQ(set_flags(), (std::vector<int>{FLAG_WIN32, FLAG_TOUCH_NONE}));
}

TEST(StartupSizes, SystemObjectsHaveTheirRecordSizesOnThisPlatform) {
    // Declared members at natural alignment with 8-byte pointers; the window keeps its four int32
    // glass margins behind its 176-byte declared record, the service manager its shared reference.
    EXPECT_EQ(sizeOfSYSTEM(), 616);
    EXPECT_EQ(sizeOfIO(), 24);
    EXPECT_EQ(sizeOfWINDOW(), 176 + 4 * 4);
    EXPECT_EQ(sizeOfSERVICEMANAGER(), 40);
    EXPECT_EQ(sizeOfPROGRAM(), 56);
}

// A windowless program loads no platform plug-in, so nothing is set for it (its children would
// inherit an offscreen platform); a windowed one without display gets the offscreen platform.
TEST(GuiPlatform, OffscreenForWindowsWithoutDisplayUnlessTheUserChoseOne) {
    struct Row {
        const char* user_platform;
        const char* display;
        bool windowless;
        const char* chosen;  // what the call returns
        const char* after;   // $QT_QPA_PLATFORM afterwards ("" unset)
    };
    for (Row row : {Row{nullptr, ":0", true, "", ""}, Row{nullptr, nullptr, true, "", ""},
                    Row{nullptr, nullptr, false, "offscreen", "offscreen"},
                    Row{nullptr, ":0", false, "", ""}, Row{"xcb", nullptr, true, "", "xcb"},
                    Row{"xcb", nullptr, false, "", "xcb"}, Row{"", nullptr, false, "offscreen", "offscreen"}}) {
        ScopedEnvironment env;
        env.set("QT_QPA_PLATFORM", row.user_platform);
        env.set("DISPLAY", row.display);
        env.set("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(choose_gui_platform(row.windowless), row.chosen);
        const char* now = std::getenv("QT_QPA_PLATFORM");
        EXPECT_STREQ(now ? now : "", row.after);
    }
}

TEST(RuntimeOptions, PeekingTheRendererReportsNothingAndStopsAtTheFirstArgument) {
    struct Row {
        std::vector<std::string> args;
        const char* renderer;
    };
    for (const Row& row : {Row{{}, "auto"}, Row{{"--rend=none", "--renderer", "null"}, "null"},
                           Row{{"--bogus", "-x", "--renderer"}, "auto"},
                           Row{{"game.u", "--renderer", "none"}, "auto"}}) {
        std::vector<std::string> texts{"prog"};
        texts.insert(texts.end(), row.args.begin(), row.args.end());
        std::vector<char*> argv;
        for (auto& t : texts) argv.push_back(t.data());
        testing::internal::CaptureStderr();
        EXPECT_EQ(peek_renderer_option(int(argv.size()), argv.data()), row.renderer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
