#include "host/frame_loop.h"

#include "host/asset_caches.h"
#include "host/quorel_context.h"
#include "host/quorel_layer.h"
#include "platform/gui_application.h"
#include "support/layers.h"
#include "support/library_globals.h"
#include "support/rt_gc.h"

namespace {

constexpr int32_t kDefaultTargetFps = 90;
constexpr int32_t kDefaultReclaimInFrames = 250;

Layer* g_program_layer = nullptr;

bool running(const Layer* layer) { return !layer->paused() && layer->active; }

}  // namespace

int32_t system_target_fps() { return kDefaultTargetFps; }

void run_windowless_frame() {
    GcVector<Layer*> all = layers()->snapshot();
    for (Layer* layer : all) {
        if (!running(layer) || !layer->visible) continue;
        set_current_layer(layer);
        layer->post_tick();
    }
    QuorelContext::instance()->update_audio();
    for (Layer* layer : all) {
        if (!running(layer)) continue;
        set_current_layer(layer);
        layer->advance_clock();
        layer->run_tweens();
        layer->update_3d_objects(nullptr);
        layer->dispatch_events();
        layer->run_timers();
        layer->set_target_fps(system_target_fps());
    }
    QuorelContext::instance()->asset_caches().purge(kDefaultReclaimInFrames);
    gc_run_finalizers();
    if (g_program_layer && layer_is_live(g_program_layer))
        gui_frame_timer_set_interval(g_program_layer->frame_interval_ms());
}

void start_windowless_frames(Layer* program_layer) {
    g_program_layer = program_layer;
    gui_frame_timer_start(program_layer ? program_layer->frame_interval_ms() : 1000 / kDefaultTargetFps,
                          run_windowless_frame);
}

void stop_windowless_frames() {
    gui_frame_timer_stop();
    g_program_layer = nullptr;
}

void quit_application() {
    for (Layer* layer : layers()->snapshot()) layer->post_quit();
    Layer* caller = current_layer();
    for (Layer* layer : layers()->snapshot()) {
        set_current_layer(layer);
        layer->dispatch_events();
    }
    set_current_layer(caller);
    gui_application_quit_soon();
}
