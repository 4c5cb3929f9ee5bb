// Text on a real display: a script shows a styled paragraph (bold, italic, colours, two sizes,
// wrapped, ending in dots) and an editable line with a selection; what the X server shows is
// compared with a reference picture that was checked by eye. Each run writes its grab to
// text_scene.png in the working folder, to look at and, after checking, to become the reference.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/script_layer.h"
#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "objects/system/window_object.h"
#include "platform/window/window_manager.h"
#include "support/core/layers.h"
#include "program_window.h"
#include "window_test_desktop.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string scene_script() { return read_text(QUOREL_TEST_SOURCE_DIR "/window/scenes/text_scene.u"); }

class TextScene : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        if (!desktop_available()) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        layers()->add(layer);
        window = reinterpret_cast<WINDOW*>(make_object(TYPE_WINDOW, nullptr, sizeof(WINDOW)));
        C1__v__PZ6WINDOW(window);
        layer->tree_add(nullptr, &window->base);
        window->size = {320, 190};
        window->position = {40, 40};
        window->color = 0xFFFFFFFF;
        open_program_window(window, &opengl_flag);
        if (HasFatalFailure()) return;
    }

    void TearDown() override {
        stop_windowless_frames();
        layers()->remove_all();
        script.reset();
        set_current_layer(layer);
        close_program_window();
        LayerFixture::TearDown();
    }

    std::unique_ptr<ScriptLayer> script;
    WINDOW* window = nullptr;
    uint8_t opengl_flag = 0;
};

TEST_F(TextScene, AStyledParagraphAndAnEditableLineLookAsChecked) {
    script = std::make_unique<ScriptLayer>(scene_script());
    ASSERT_TRUE(script->loaded());
    Layer& scene = script->layer();
    scene.resume();
    layers()->add(&scene);
    {
        LogCapture log;
        EXPECT_EQ(run_main(scene), 0);
        bool printed = false;
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.rfind("WARN", 0), std::string::npos) << line;
            printed = printed || line.find("USER\tlines ") == 0;
        }
        EXPECT_TRUE(printed);
    }
    // A few frames: the glyph pages are filled on the first, the window shows them after it.
    for (int i = 0; i < 5; ++i) {
        run_window_frame();
        process_events_for(40);
    }
    const ShownComparison c =
            compare_shown_window(QUOREL_TEST_SOURCE_DIR "/window/references/text_scene.png", "text_scene.png", 48);
    ASSERT_TRUE(c.compared) << "the grab (text_scene.png) and the reference differ in size or the reference is missing";
    // Rasterisers may differ by a few levels on glyph edges; the text itself must be where it was.
    EXPECT_LT(c.differing, c.width * c.height / 200) << "pixels differing by more than 48 levels";
    EXPECT_LT(c.mean_difference, 2.0);
}

}  // namespace
