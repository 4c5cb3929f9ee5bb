// Scenes on a real display: a script under tests/window/scenes builds a scene (styled text, the
// picture classes) and what the X server shows is compared with its reference picture under
// tests/window/references, checked by eye once. Each run writes its grab to <scene>.png in the
// working folder, to look at and, after checking, to become the reference.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "helpers/layer_fixture.h"
#include "helpers/script_layer.h"
#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "objects/particles/particle_2d_object.h"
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

// The scene script with DATA standing for the folder of the tests' data files.
std::string scene_script(const std::string& name) {
    std::string text = read_text(QUOREL_TEST_SOURCE_DIR "/window/scenes/" + name + ".u");
    const std::string data = QUOREL_TEST_SOURCE_DIR "/data";
    for (size_t at = text.find("DATA/"); at != std::string::npos; at = text.find("DATA/", at + data.size()))
        text.replace(at, 4, data);
    return text;
}

class ScenePictures : public LayerFixture {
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
        set_particle_random_for_tests(nullptr);
        stop_windowless_frames();
        layers()->remove_all();
        script.reset();
        set_current_layer(layer);
        close_program_window();
        LayerFixture::TearDown();
    }

    // Loads the scene script into a layer of its own beside the fixture's, runs its main (no WARN
    // line), draws a few frames and compares the window with the scene's reference picture; the grab
    // is written to <name>.png in the working folder. With drawn_when, frames go on until it holds
    // after one.
    void expect_scene_as_checked(const std::string& name, const std::function<bool()>& drawn_when = {}) {
        script = std::make_unique<ScriptLayer>(scene_script(name));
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
                printed = printed || line.rfind("USER\t", 0) == 0;
            }
            EXPECT_TRUE(printed);
        }
        // A few frames: pictures and glyph pages are filled on the first, the window shows them after;
        // a scene that moves on the layer's clock draws until it reached the state it is checked in.
        // drawn_when is asked once after each frame.
        bool reached = !drawn_when;
        for (int i = 0; i < 5 || (!reached && i < 250); ++i) {
            run_window_frame();
            process_events_for(40);
            if (drawn_when) reached = drawn_when();
        }
        ASSERT_TRUE(reached) << "the scene never reached the state it is checked in";
        const std::string reference = QUOREL_TEST_SOURCE_DIR "/window/references/" + name + ".png";
        const ShownComparison c = compare_shown_window(reference.c_str(), (name + ".png").c_str(), 48);
        ASSERT_TRUE(c.compared) << "the grab (" << name << ".png) and the reference differ in size or the reference is missing";
        // Rasterisers may differ by a few levels on edges; what is drawn must be where it was.
        EXPECT_LT(c.differing, c.width * c.height / 200) << "pixels differing by more than 48 levels";
        EXPECT_LT(c.mean_difference, 2.0);
    }

    std::unique_ptr<ScriptLayer> script;
    WINDOW* window = nullptr;
    uint8_t opengl_flag = 0;
};

// A styled paragraph (bold, italic, colours, two sizes, wrapped, ending in dots) and an editable line
// with a selection.
TEST_F(ScenePictures, AStyledParagraphAndAnEditableLineLookAsChecked) { expect_scene_as_checked("text_scene"); }

// A line in each script (accents, Japanese, Korean, Hebrew, Arabic, emoji, mixed direction) and an
// editable line with Japanese typed into it.
TEST_F(ScenePictures, EveryScriptIsDrawnAsChecked) { expect_scene_as_checked("scripts_scene"); }

// The picture classes: plain, reflected, cropped, nine cells, a multiplying group and a GLSL effect.
TEST_F(ScenePictures, ThePictureClassesLookAsChecked) { expect_scene_as_checked("image_scene"); }

// The globe: a lit, textured sphere in a sky dome seen by a camera that orbited it, under a stroked
// 2D outline.
TEST_F(ScenePictures, TheLitGlobeLooksAsChecked) { expect_scene_as_checked("globe_scene"); }

// A model whose material library names its picture draws it, as the same picture on a sphere does.
TEST_F(ScenePictures, AModelDrawsThePictureItsMaterialNames) { expect_scene_as_checked("model_scene"); }

// The particles' random numbers in a grid: each rebirth draws ten (position x and y, the two
// velocity signs, spin, two phases, three tint channels); particle i of kGridParticles lands at
// column i mod 250 and row i / 250 of its start rectangle, every other draw is the middle.
constexpr uint64_t kGridParticles = 40000;
uint64_t g_grid_draws = 0;
float grid_random() {
    const uint64_t draw = g_grid_draws++;
    const uint64_t i = draw / 10 % kGridParticles;
    switch (draw % 10) {
        case 0: return (static_cast<float>(i % 250) + 0.5f) / 250.0f;
        case 1: return (static_cast<float>(i / 250) + 0.5f) / 160.0f;
        default: return 0.5f;
    }
}

// Forty thousand particles fill their whole rectangle: those past what one mesh component indexes
// are drawn too.
TEST_F(ScenePictures, ParticlesBeyondOneComponentFillTheirRectangle) {
    g_grid_draws = 0;
    set_particle_random_for_tests(grid_random);
    // The first frame whose clock moved gives every particle its first rebirth (a whole round of
    // draws); checked one frame later, so that the window shows them.
    bool born = false;
    expect_scene_as_checked("particles_scene", [&] {
        if (born) return true;
        born = g_grid_draws >= 10 * kGridParticles;
        return false;
    });
    set_particle_random_for_tests(nullptr);
}

}  // namespace
