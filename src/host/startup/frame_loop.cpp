#include "host/startup/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "host/assets/asset_caches.h"
#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/render/frame_watch.h"
#include "renderers/mesh_records.h"
#include "objects/system/system_object.h"
#include "objects/system/window_object.h"
#include "platform/window/gui_application.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"
#include "support/core/clock.h"
#include "support/core/gc.h"

namespace {

constexpr int32_t kDefaultTargetFps = 90;
constexpr int32_t kDefaultReclaimInFrames = 250;
constexpr uint32_t kFirstWindowIntervalMs = 40;

Layer* g_program_layer = nullptr;
// The window frames' watch: a frame that would show what the window shows is not drawn.
FrameWatch g_frame_watch;
// Set by the runtime's quit: the frames that the event loop still runs before it ends do nothing,
// so no timer fires and no event is delivered after on_quit. Cleared when frames start again.
bool g_quit_asked = false;

// Each running visible layer's render pass, each made current; without render it only places the
// objects (matrices, bounds, culling) for the hit tests and conversions of the handlers after it.
void draw_layers(const GcVector<Layer*>& all, bool render = true) {
    for (Layer* layer : all) {
        set_current_layer(layer);
        if (!layer_is_running(layer) || !layer->visible) continue;
        layer->draw_frame(nullptr, render, true);
    }
}

// on_tick to every running visible layer, each made current.
void tick_layers(const GcVector<Layer*>& all) {
    for (Layer* layer : all) {
        set_current_layer(layer);
        if (!layer_is_running(layer) || !layer->visible) continue;
        layer->post_tick();
    }
}

// The update pass shared by both kinds of frame and the early passes: audio, each running layer's
// clock, tweens, 3D motion, events and timers at the frame rate.
void update_pass(const GcVector<Layer*>& all, int32_t fps) {
    QuorelContext::instance()->update_audio();
    for (Layer* layer : all) {
        set_current_layer(layer);
        // A handler of this frame asked to quit: what follows it belongs to no frame.
        if (g_quit_asked) break;
        if (!layer_is_running(layer)) continue;
        layer->advance_clock();
        layer->run_tweens();
        layer->update_3d_objects(nullptr);
        layer->dispatch_events();
        if (g_quit_asked) break;
        layer->run_timers();
        layer->set_target_fps(fps);
    }
}

// The caches count their unused entries' age in frames: only frames age them, never early passes.
void age_asset_caches() { QuorelContext::instance()->asset_caches().purge(kDefaultReclaimInFrames); }

// The rate the frames follow: with a main window its foreground or background rate, else the target.
int32_t frame_rate_now() {
    WindowManager* window = QuorelContext::instance()->main_window();
    if (!window) return system_target_fps();
    return window->is_foreground() ? system_target_fps() : system_background_fps();
}

// After a frame or an early pass that began at `started_ms` (milliseconds_precise): asks the frame
// timer for an early pass when a running layer's soonest started timer falls due before the next
// frame (when it is due, 1 ms from now at the least), or in 1 ms when a running layer still has
// events queued (the on_timer events this pass fired, events posted to a layer already updated).
// The frame rate itself stays: a frame that comes first cancels the early pass. On the test clock
// nothing comes early: there only frames move script time, each by the step, and a program's run
// must not depend on how fast the machine answers.
void ask_early_pass(const GcVector<Layer*>& all, double started_ms) {
    if (g_quit_asked || script_clock_fixed_step() > 0) return;
    int64_t soonest = -1;
    for (Layer* layer : all) {
        if (!layer_is_running(layer)) continue;
        const int64_t due_in = layer->queued_events() > 0 ? 0 : layer->next_timer_due_in();
        if (due_in >= 0 && (soonest < 0 || due_in < soonest)) soonest = due_in;
    }
    if (soonest < 0) return;
    // Due times count from the layers' clocks, which were read as the pass began.
    const double spent = milliseconds_precise() - started_ms;
    const auto wait = static_cast<int64_t>(std::ceil(static_cast<double>(soonest) - spent));
    gui_frame_timer_early_in(static_cast<uint32_t>(std::clamp<int64_t>(wait, 1, INT32_MAX)));
}

}  // namespace

void run_early_pass() {
    if (g_quit_asked || script_clock_fixed_step() > 0) return;
    const double started = milliseconds_precise();
    GcVector<Layer*> all = layers()->snapshot();
    // In a window frame the render pass comes before the update pass, so a handler reads where the
    // handlers before it put things (a timer a handler started to measure its object's drawn place
    // once it settled): an early pass places the trees as that pass would, drawing nothing.
    QuorelContext& context = *QuorelContext::instance();
    if (context.main_window() && context.renderer()) draw_layers(all, false);
    update_pass(all, frame_rate_now());
    gc_run_finalizers();
    ask_early_pass(all, started);
}

namespace {

// The background gradient: a quad over the whole viewport at depth 0.9, top vertices in the top
// colour, bottom ones in the bottom colour. Made on first use and kept for the process's life.
void draw_background(Renderer& renderer, const WINDOW& window) {
    static mesh_component* quad = nullptr;
    if (!quad) {
        quad = new mesh_component();
        if (!mesh_component_construct(quad, kPrimitiveTriangleList, 4, 6)) {
            delete quad;
            quad = nullptr;
            return;
        }
        const vec3 corners[4] = {{-1, 1, 0.9f}, {-1, -1, 0.9f}, {1, -1, 0.9f}, {1, 1, 0.9f}};
        for (int i = 0; i < 4; ++i) quad->vertices[i].position = corners[i];
        const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
        for (int i = 0; i < 6; ++i) quad->indices[i] = indices[i];
        quad->material.diffuse = 0xFFFFFFFF;
        quad->material.lighting = false;
        quad->material.additive_color = false;
    }
    quad->vertices[0].color = quad->vertices[3].color = renderer.to_device_color(window.top_color);
    quad->vertices[1].color = quad->vertices[2].color = renderer.to_device_color(window.bottom_color);
    mat4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1};
    renderer.draw_mesh(identity, identity, identity, 0xFFFFFFFF, 1, *quad);
}

}  // namespace

bool layer_is_running(const Layer* layer) { return !layer->paused() && layer->active; }

int32_t system_target_fps() {
    const SYSTEM* system = program_system();
    return system ? system->target_fps : kDefaultTargetFps;
}

int32_t system_background_fps() {
    const SYSTEM* system = program_system();
    return system ? system->background_fps : kDefaultTargetFps;
}

void run_windowless_frame() {
    if (g_quit_asked) return;
    const double started = milliseconds_precise();
    script_clock_step();
    GcVector<Layer*> all = layers()->snapshot();
    tick_layers(all);
    update_pass(all, system_target_fps());
    age_asset_caches();
    gc_run_finalizers();
    if (g_program_layer && layer_is_live(g_program_layer))
        gui_frame_timer_set_interval(g_program_layer->frame_interval_ms());
    ask_early_pass(all, started);
}

void start_windowless_frames(Layer* program_layer) {
    g_program_layer = program_layer;
    g_quit_asked = false;
    gui_frame_timer_start(program_layer ? program_layer->frame_interval_ms() : 1000 / kDefaultTargetFps,
                          run_windowless_frame, run_early_pass);
}

void stop_windowless_frames() {
    gui_frame_timer_stop();
    g_program_layer = nullptr;
    g_quit_asked = false;
}

void run_window_frame() {
    QuorelContext& context = *QuorelContext::instance();
    WindowManager* window = context.main_window();
    if (!window || g_quit_asked) return;
    const double started = milliseconds_precise();
    script_clock_step();
    GcVector<Layer*> all = layers()->snapshot();
    Renderer* renderer = context.renderer();
    if (window->frames_skipped < window->drop_frames) {
        ++window->frames_skipped;
    } else if (renderer) {
        const WINDOW* w = program_window();
        auto passes = [&] {
            if (w && (w->top_color || w->bottom_color)) draw_background(*active_renderer(), *w);
            draw_layers(all);
        };
        FrameActivity activity;
        activity.now_ms = started;
        for (Layer* layer : all) {
            activity.deliveries += layer->deliveries_besides_ticks;
            activity.tweens = activity.tweens || layer->tweens().size() > 0;
        }
        if (g_frame_watch.frame_differs(*renderer, window_frame_state(*window), activity, passes)) {
            renderer->begin_frame();
            g_frame_watch.draw(*renderer, passes);
            if (renderer->end_frame() == 0) {
                g_frame_watch.presented(*renderer);
            } else {
                g_frame_watch.forget();
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // busy device
            }
        } else {
            // The window's frame went by all the same: what counts per frame (touch moves) starts
            // again as after a drawn one.
            ++renderer->frame_count;
        }
        tick_layers(all);
        window->frames_skipped = 0;
    }
    const int32_t fps = frame_rate_now();
    update_pass(all, fps);
    age_asset_caches();
    // The collector is switched on once, at the first window frame; a script that switches it off
    // later keeps it off.
    static bool gc_switched_on = false;
    if (!gc_switched_on) {
        gc_switched_on = true;
        gc_enable__v__v();
    }
    gc_run_finalizers();
    // A rate not above 0 leaves the pace as it was (the layer keeps its interval).
    if (fps > 0) gui_frame_timer_set_interval(static_cast<uint32_t>(1000 / fps));
    ask_early_pass(all, started);
}

void start_window_frames() {
    g_quit_asked = false;
    g_frame_watch.restart();
    gui_frame_timer_start(kFirstWindowIntervalMs, run_window_frame, run_early_pass);
}

void wake_frames_for_posted_event() {
    // An event posted on the main thread is delivered by the frame or pass that posted it, or by the
    // early pass ask_early_pass asks for; on the test clock no pass comes early.
    if (gui_on_main_thread() || script_clock_fixed_step() > 0) return;
    gui_frame_timer_wake();
}

void quit_application() {
    // No frame runs from here on: the loop may turn again (an overdue frame timer comes before the
    // quit below) before it ends.
    g_quit_asked = true;
    gui_frame_timer_stop();
    for (Layer* layer : layers()->snapshot()) layer->post_quit();
    Layer* caller = current_layer();
    for (Layer* layer : layers()->snapshot()) {
        set_current_layer(layer);
        layer->dispatch_events();
    }
    set_current_layer(caller);
    gui_application_quit_soon();
}
