// What runs a program once it is started: the frames of a windowless program, the runtime's quit,
// the PROGRAM object, the audio events start-up routes to layers, and the start from source.
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/startup/frame_loop.h"
#include "objects/natives/system_natives.h"
#include "objects/system/program_object.h"
#include "objects/system/system_object.h"
#include "host/startup/quorel_context.h"
#include "host/startup/script_runner.h"
#include "helpers/layer_fixture.h"
#include "objects/system/timer_object.h"
#include "platform/window/gui_application.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/clock.h"
#include "support/core/layers.h"
#include "helpers/log_capture.h"
#include "support/core/text_codecs.h"

namespace {

std::vector<std::string> g_calls;
extern "C" void note_tick() { g_calls.push_back("tick"); }
extern "C" void note_quit() { g_calls.push_back("quit"); }
extern "C" void note_load() { g_calls.push_back("load"); }
extern "C" void note_receive(const char* text) { g_calls.push_back(std::string("receive ") + text); }
extern "C" void note_error(object*, const char* text) { g_calls.push_back(std::string("error ") + text); }
extern "C" void note_timer(object*) { g_calls.push_back("timer"); }

size_t count(const std::string& call) {
    size_t n = 0;
    for (auto& c : g_calls) n += c == call;
    return n;
}

// The fixture's layer registered with the process, and a second, paused layer beside it.
class RunningLayers : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_calls.clear();
        layers()->add(layer);
        paused = new Layer;
        paused->clock.source = layer_test_clock;
        paused->register_builtins();
        layers()->add(paused);
    }
    void TearDown() override {
        // The quit ends the event loop at its next turn: where a test made the application object,
        // that turn comes here, so that it does not end a later test's loop.
        if (quit_asked && gui_application_exists()) gui_application_run();
        stop_windowless_frames();  // forgets a quit a test asked for
        script_clock_set_fixed_step(0);
        QuorelContext::instance()->system = saved_system;
        layers()->remove_all();
        delete paused;
        LayerFixture::TearDown();
    }
    void add_handler(Layer* target, const char* name, void* native, const std::vector<int32_t>& args) {
        target->declare_function(nullptr, native, name, false, TYPE_VOID, args, nullptr);
    }

    // A periodic timer of the fixture's layer, started, firing on_timer into the notes.
    TIMER* start_timer(uint32_t interval) {
        add_method(layer->type_record(TYPE_TIMER), "on_timer", reinterpret_cast<void*>(&note_timer), {});
        auto* timer = reinterpret_cast<TIMER*>(make_object(TYPE_TIMER_PERIODIC, nullptr, sizeof(TIMER)));
        C1__v__PZ14timer_periodic(timer);
        timer->base.type = TYPE_TIMER_PERIODIC;  // the constructor leaves the type to set_ty
        timer->interval = interval;
        layer->tree_add(nullptr, &timer->base);
        start__v__PZ5TIMER(timer);
        return timer;
    }
    void quit() {
        quit_asked = true;
        quit_application();
    }
    // Makes a SYSTEM object with the two frame rates the program's, until the test ends.
    void use_system_rates(int32_t target, int32_t background) {
        std::memset(system_storage, 0, sizeof system_storage);
        auto* system = reinterpret_cast<SYSTEM*>(system_storage);
        system->base.type = TYPE_SYSTEM;
        system->target_fps = target;
        system->background_fps = background;
        QuorelContext::instance()->system = &system->base;
    }

    Layer* paused = nullptr;
    bool quit_asked = false;
    object* saved_system = QuorelContext::instance()->system;
    alignas(16) unsigned char system_storage[sizeof(SYSTEM)];
};

TEST_F(RunningLayers, AWindowlessFrameTicksAndUpdatesRunningLayersOnly) {
    add_handler(layer, "on_tick", reinterpret_cast<void*>(&note_tick), {});
    add_handler(paused, "on_tick", reinterpret_cast<void*>(&note_tick), {});
    add_handler(paused, "on_receive", reinterpret_cast<void*>(&note_receive), {TYPE_CSTR});
    add_method(layer->type_record(TYPE_TIMER), "on_timer", reinterpret_cast<void*>(&note_timer), {});
    auto* timer = reinterpret_cast<TIMER*>(make_object(TYPE_TIMER_PERIODIC, nullptr, sizeof(TIMER)));
    C1__v__PZ14timer_periodic(timer);
    timer->base.type = TYPE_TIMER_PERIODIC;  // the constructor leaves the type to set_ty
    timer->interval = 10;
    layer->tree_add(nullptr, &timer->base);
    start__v__PZ5TIMER(timer);
    paused->post_receive(nullptr, "waiting");

    for (double ms : {0.0, 20.0, 40.0}) {
        g_layer_test_now = ms / 1000.0;
        run_windowless_frame();
    }
    EXPECT_EQ(count("tick"), 3u) << "one on_tick per frame, delivered in the same frame, none to the paused layer";
    EXPECT_EQ(count("timer"), 1u) << "due at 10 ms: fired by the 20 ms frame, delivered by the 40 ms frame";
    EXPECT_EQ(layer->ticks_ms(), 40u);
    EXPECT_EQ(layer->frame_interval_ms(), 1000u / uint32_t(system_target_fps()));
    EXPECT_EQ(paused->queued_events(), 1u) << "a paused layer is not updated";
    EXPECT_EQ(count("receive waiting"), 0u);

    paused->resume();
    run_windowless_frame();
    EXPECT_EQ(count("receive waiting"), 1u);
}

// The test clock: every frame moves uptime, the layers' clocks and so timers on by the fixed step,
// whatever the wall clock does between frames.
TEST_F(RunningLayers, UnderAFixedStepEveryFrameAdvancesScriptTimeByTheStep) {
    layer->clock.source = nullptr;  // the layer reads the runtime's script clock
    script_clock_set_fixed_step(10);
    EXPECT_EQ(uptime__j__v(), 0u);
    add_handler(layer, "on_tick", reinterpret_cast<void*>(&note_tick), {});
    start_timer(25);  // due at 25 ms: fired by the 30 ms frame, then every 30 ms
    struct Step {
        uint32_t uptime;
        size_t timers;
    };
    std::vector<Step> seen;
    for (int frame = 1; frame <= 9; ++frame) {
        run_windowless_frame();
        seen.push_back({uptime__j__v(), count("timer")});
        EXPECT_EQ(layer->ticks_ms(), uptime__j__v());
        EXPECT_DOUBLE_EQ(fuptime__d__v(), 10.0 * frame);
    }
    const std::vector<size_t> timers{0, 0, 0, 1, 1, 1, 2, 2, 2};  // delivered a frame after firing
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].uptime, 10u * (i + 1)) << "frame " << i + 1;
        EXPECT_EQ(seen[i].timers, timers[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(count("tick"), 9u);

    // Back on the wall clock, uptime is the time since the process's first clock reading again.
    script_clock_set_fixed_step(0);
    EXPECT_EQ(script_clock_fixed_step(), 0.0);
    EXPECT_NEAR(static_cast<double>(uptime__j__v()), static_cast<double>(milliseconds()), 1000.0);
}

// The handlers of a program that answers a message: the text starts a 5 ms periodic timer; the
// second firing, or the tenth frame when the answer is late, ends the event loop.
TIMER* g_answer_timer = nullptr;
extern "C" void answer_receive(const char* text) {
    g_calls.push_back(std::string("receive ") + text);
    start__v__PZ5TIMER(g_answer_timer);
}
extern "C" void answer_timer(object*) {
    g_calls.push_back("timer");
    if (count("timer") == 2) gui_application_exit(0);
}
extern "C" void answer_tick() {
    g_calls.push_back("tick");
    if (count("tick") == 10) gui_application_exit(0);
}

// A program at a low frame rate answers between its frames. In real time an event another thread
// posts runs an early pass at once, and a timer due before the next frame brings an early pass when
// it is due: the text and both firings are handled before the first frame, which neither draws nor
// ticks early. On the test clock only frames run, each moving time on by the step, so the same
// program's run is what its frames make it, however fast the machine answers.
TEST_F(RunningLayers, BetweenFramesAnotherThreadsEventAndDueTimersAreHandledOnlyOffTheTestClock) {
    const struct {
        double fixed_step;
        int32_t fps;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 5, {"receive hello", "timer", "timer"}},
        {10, 20, {"receive hello", "tick", "tick", "timer", "tick", "timer", "tick"}},
    };
    static int argc = 1;
    static char name[] = "unit";
    static char* argv[] = {name, nullptr};
    gui_application_create(&argc, argv, true);
    add_handler(layer, "on_tick", reinterpret_cast<void*>(&answer_tick), {});
    add_handler(layer, "on_receive", reinterpret_cast<void*>(&answer_receive), {TYPE_CSTR});
    add_method(layer->type_record(TYPE_TIMER), "on_timer", reinterpret_cast<void*>(&answer_timer), {});
    for (const auto& c : cases) {
        g_calls.clear();
        script_clock_set_fixed_step(c.fixed_step);
        layer->clock.init();  // a clock of its own for each case, reading the runtime's script clock
        set_current_layer(layer);  // the frames leave the last layer they updated current
        use_system_rates(c.fps, c.fps);
        layer->set_target_fps(c.fps);
        g_answer_timer = reinterpret_cast<TIMER*>(make_object(TYPE_TIMER_PERIODIC, nullptr, sizeof(TIMER)));
        C1__v__PZ14timer_periodic(g_answer_timer);
        g_answer_timer->base.type = TYPE_TIMER_PERIODIC;  // the constructor leaves the type to set_ty
        g_answer_timer->interval = 5;
        layer->tree_add(nullptr, &g_answer_timer->base);
        start_windowless_frames(layer);
        // The text is posted, from another thread, before the loop's first turn is over and so long
        // before the first frame.
        gui_post_to_main_thread([this] { std::thread([this] { layer->post_receive(nullptr, "hello"); }).join(); });
        EXPECT_EQ(gui_application_run(), 0);
        stop_windowless_frames();
        EXPECT_EQ(g_calls, c.calls) << "fixed step " << c.fixed_step;
        stop__v__PZ5TIMER(g_answer_timer);
        layer->tree_remove(&g_answer_timer->base);
        layer->dispatch_events();  // what the last frame left queued
    }
}

TEST(ScriptClock, TheStepComesFromTheEnvironment) {
    const struct {
        const char* value;
        double step;
    } cases[] = {{"16", 16}, {"2.5", 2.5}, {"", 0}, {"0", 0}, {"-5", 0}, {"10ms", 0}, {"nan", 0}};
    for (const auto& c : cases) {
        setenv("QUOREL_FIXED_STEP", c.value, 1);
        EXPECT_EQ(script_clock_step_from_environment(), c.step) << "'" << c.value << "'";
    }
    unsetenv("QUOREL_FIXED_STEP");
    EXPECT_EQ(script_clock_step_from_environment(), 0.0);
}

// The frame pace follows the SYSTEM object's target rate, set before the frames or while they run.
TEST_F(RunningLayers, WindowlessFramesFollowTheSystemsTargetRate) {
    use_system_rates(25, 5);
    run_windowless_frame();
    EXPECT_EQ(layer->frame_interval_ms(), 40u);
    reinterpret_cast<SYSTEM*>(system_storage)->target_fps = 200;
    run_windowless_frame();
    EXPECT_EQ(layer->frame_interval_ms(), 5u);
    // A rate that is not above 0 leaves the pace as it was.
    reinterpret_cast<SYSTEM*>(system_storage)->target_fps = 0;
    run_windowless_frame();
    EXPECT_EQ(layer->frame_interval_ms(), 5u);
    EXPECT_EQ(system_background_fps(), 5);
}

// A handler that quits ends the frames: the rest of its frame fires no timer, and a frame the event
// loop still runs before it ends (an overdue frame timer) neither ticks nor delivers anything.
TEST_F(RunningLayers, NoFrameRunsAfterTheQuit) {
    add_handler(layer, "on_tick", reinterpret_cast<void*>(&note_tick), {});
    add_handler(layer, "on_quit", reinterpret_cast<void*>(&note_quit), {});
    TIMER* timer = start_timer(10);
    for (double ms : {0.0, 20.0, 40.0}) {
        g_layer_test_now = ms / 1000.0;
        run_windowless_frame();
    }
    ASSERT_EQ(count("timer"), 1u);
    g_layer_test_now = 0.060;
    run_windowless_frame();
    ASSERT_EQ(count("timer"), 2u);
    quit();
    EXPECT_EQ(count("quit"), 1u);
    const std::vector<std::string> at_quit = g_calls;
    for (double ms : {80.0, 100.0, 120.0}) {
        g_layer_test_now = ms / 1000.0;
        run_windowless_frame();
    }
    EXPECT_EQ(g_calls, at_quit) << "frames after the quit ran handlers";
    EXPECT_EQ(layer->queued_events(), 0u) << "the timer fired after the quit";
    EXPECT_EQ(timer->state, TIMER_STARTED);
}

TEST_F(RunningLayers, QuitRunsEveryLayersOnQuitBeforeItReturns) {
    add_handler(layer, "on_quit", reinterpret_cast<void*>(&note_quit), {});
    add_handler(paused, "on_quit", reinterpret_cast<void*>(&note_quit), {});
    quit();
    EXPECT_EQ(count("quit"), 2u) << "paused layers get on_quit too";
    EXPECT_EQ(current_layer(), layer) << "the caller's layer is current again";
}

TEST_F(RunningLayers, AudioEventsReachTheOwnersLayerWhileItExists) {
    add_handler(layer, "on_load", reinterpret_cast<void*>(&note_load), {});
    add_method(layer->type_record(TYPE_OBJECT), "on_error", reinterpret_cast<void*>(&note_error), {TYPE_CSTR});
    object* owner = make_object(TYPE_OBJECT);
    audio_host_ops().post_error(owner, u"cannot open \u00e9.mp3");
    audio_host_ops().post_complete(owner);
    EXPECT_EQ(layer->queued_events(), 2u);
    layer->dispatch_events();
    EXPECT_EQ(g_calls, std::vector<std::string>{"error cannot open \xc3\xa9.mp3"});

    object* orphan = make_object(TYPE_OBJECT);
    orphan->LAYER = reinterpret_cast<Layer*>(owner);  // not a layer
    audio_host_ops().post_load(orphan);
    audio_host_ops().post_error(nullptr, u"x");
    EXPECT_EQ(layer->queued_events(), 0u);
    EXPECT_EQ(paused->queued_events(), 0u);
}

using ProgramObject = LayerFixture;

TEST_F(ProgramObject, HoldsPathFolderAndEveryArgument) {
    alignas(16) unsigned char storage[64];
    std::memset(storage, 0xAB, sizeof(storage));
    auto* program = reinterpret_cast<object*>(storage);
    program_object_init(program, layer);
    EXPECT_EQ(program->LAYER, layer);
    EXPECT_EQ(program->type, TYPE_PROGRAM);
    EXPECT_TRUE(program_object_args(program).empty());

    program_object_fill(program, u"/opt/app/prog", u"/home/u", {u"/opt/app/prog", u"--x", u"\u00e9t\u00e9"});
    EXPECT_EQ(program_object_exe(program), u"/opt/app/prog");
    EXPECT_EQ(program_object_folder(program), u"/home/u");
    EXPECT_EQ(program_object_args(program), (std::vector<std::u16string>{u"/opt/app/prog", u"--x", u"\u00e9t\u00e9"}));
    program_object_fill(program, u"p", u"", {u"p"});
    EXPECT_EQ(program_object_folder(program), u"");
    EXPECT_EQ(program_object_args(program), (std::vector<std::u16string>{u"p", u"--x", u"\u00e9t\u00e9"}))
            << "a shorter list overwrites its own elements only";
}

// A script loader for the start from source: records the calls and declares on_load.
std::u16string g_loaded;
bool fake_load(Layer* target, const std::u16string& path) {
    g_loaded = path;
    g_calls.push_back("load_script");
    target->register_builtins();
    target->declare_function(nullptr, reinterpret_cast<void*>(&note_load), "on_load", false, TYPE_VOID, {}, nullptr);
    return true;
}
void fake_on_init(Layer*) { g_calls.push_back("on_init"); }
int32_t fake_main(Layer*) {
    g_calls.push_back("main");
    return 7;
}

// A loader that only writes the compiled program: nothing is loaded, the file is written.
bool fake_compile_only(Layer*, const std::u16string&) {
    g_calls.push_back("load_script");
    return false;
}
bool fake_wrote_program() { return true; }

// The loader's forget_layer: notes whether the layer it is told to forget still exists.
Layer* g_forgotten = nullptr;
void fake_forget(Layer* layer) {
    g_forgotten = layer;
    g_calls.push_back(layer_is_live(layer) ? "forget live layer" : "forget destroyed layer");
}

class JittedStart : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_forgotten = nullptr;
        context = QuorelContext::instance();
        context->start_script = u"game.u";
        context->renderer_option = "none";
    }
    void TearDown() override {
        set_script_runner(ScriptRunner{});
        set_current_layer(nullptr);
        GcVector<Layer*> taken;
        layers()->take_all(&taken);
        for (Layer* l : taken) delete l;
        context->renderer_option = "auto";
    }
    QuorelContext* context = nullptr;
};

TEST_F(JittedStart, WithoutScriptLoaderTheStartFailsAndSaysWhy) {
    LogCapture log;
    EXPECT_EQ(context->startJittedApp(), -1);
    EXPECT_TRUE(log.contains("ERROR\tCannot load 'game.u': loading scripts from source is not available"));
    EXPECT_TRUE(layers()->snapshot().empty());
}

TEST_F(JittedStart, RendererNoneLoadsRunsAndDeliversOnLoadOnce) {
    set_script_runner({fake_load, fake_on_init, fake_main});
    ASSERT_NE(script_runner(), nullptr);
    EXPECT_EQ(context->startJittedApp(), 0);
    EXPECT_EQ(g_loaded, u"game.u");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load_script", "on_init", "main", "load"}));
    ASSERT_EQ(layers()->snapshot().size(), 1u);
    EXPECT_TRUE(layers()->snapshot()[0]->paused()) << "without frames the layer is never resumed";

    set_script_runner({fake_load, nullptr, fake_main});
    EXPECT_EQ(script_runner(), nullptr) << "an incomplete runner removes the runner";
}

TEST_F(JittedStart, ACompileOnlyStartEndsWithZeroAndDestroysTheLayerAfterTheLoaderForgotIt) {
    set_script_runner({fake_compile_only, fake_on_init, fake_main, fake_wrote_program, fake_forget});
    EXPECT_EQ(context->startJittedApp(), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load_script", "forget live layer"}));
    EXPECT_FALSE(layer_is_live(g_forgotten)) << "the start destroys the layer it made";
    EXPECT_TRUE(layers()->snapshot().empty());
}

TEST_F(JittedStart, ShutdownDestroysTheProgramsLayerOnceAfterTheRegistryAndTheLoaderLetGo) {
    set_script_runner({fake_load, fake_on_init, fake_main, nullptr, fake_forget});
    ASSERT_EQ(context->startJittedApp(), 0);
    ASSERT_EQ(layers()->snapshot().size(), 1u);
    Layer* program_layer = layers()->snapshot()[0];
    g_calls.clear();
    context->shutdownApp();
    EXPECT_EQ(g_calls, std::vector<std::string>{"forget live layer"});
    EXPECT_EQ(g_forgotten, program_layer);
    EXPECT_FALSE(layer_is_live(program_layer));
    EXPECT_TRUE(layers()->snapshot().empty());
    EXPECT_EQ(current_layer(), nullptr);
}

}  // namespace
