// Running a program and ending it: QuorelContext::startCompiledApp, startJittedApp, shutdownApp.
//
// Windowed programs create the main window and its renderer before their main function and then run
// the window's frames in the event loop (a window that cannot be made stops start-up). A "null" program runs like a windowed one without window and without
// drawing: its layer is resumed and the frame timer drives its frames until the runtime's quit.
// A "none" program delivers what its main function queued, then its on_load, once and returns without
// event loop.
// on_init and main run under the fault guard: a fault in either is logged and the program goes on;
// a faulted main makes the start's result (the process's exit status) non-zero.
// With the compile option a jitted start only writes the program: it ends with 0 when the file was
// written, and, like any start whose script cannot be loaded, ends the process with -1 otherwise.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>

#include "builtins/runtime_groups.h"
#include "compiler/registry/code_lines.h"
#include "host/assets/asset_caches.h"
#include "host/startup/frame_loop.h"
#include "objects/natives/system_natives.h"
#include "objects/net/web_server_object.h"
#include "objects/system/program_object.h"
#include "objects/system/system_object.h"
#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/startup/renderer_choice.h"
#include "host/startup/script_runner.h"
#include "host/startup/startup_hooks.h"
#include "objects/system/process_object.h"
#include "objects/system/service_manager_object.h"
#include "platform/window/gui_application.h"
#include "platform/window/session_end.h"
#include "platform/ipc/service_manager.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_quicktime.h"
#include "support/nativemedia/native_media_movie.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_codecs.h"

namespace {

// The exit status of a program whose main function ended in a fault (the events and frames after
// it still ran).
constexpr int kMainFaultedStatus = 1;

// The program's layer; without memory for it the process ends with -1.
Layer* new_program_layer() {
    try {
        return new Layer;
    } catch (const std::bad_alloc&) {
        std::exit(-1);
    }
}

// The window, touch driver and renderer of a windowed program; false when there is no window.
bool make_window(QuorelContext& context) {
    context.create_window();
    if (!context.main_window()) return false;
    context.choose_touch_driver();
    context.choose_renderer();
    return true;
}

// Every registered layer's queued events, once.
int dispatch_once() {
    for (Layer* layer : layers()->snapshot()) {
        set_current_layer(layer);
        layer->dispatch_events();
    }
    return 0;
}

// SIGTERM, SIGINT or SIGHUP, watched from before main: a program with an event loop quits as when its
// main window is closed, when the loop next turns; a program without one (--renderer none) is told
// by session_ending() and stops at its own checks.
void end_session_by_signal() {
    log_wprintf(LOG_INFO, u"Signal %d: the program quits as when its window is closed", session_end_signal());
    quit_application();
}

// The frames of a running program: resumed at the program's frame rate, then the event loop.
int run_frames(Layer* layer, bool windowed) {
    layer->set_target_fps(system_target_fps());
    layer->resume();
    if (!windowed) start_windowless_frames(layer);
    int code = gui_application_run();
    stop_windowless_frames();
    return code;
}

// The rest of a start once main has run, the same for compiled and jitted programs: the layer takes
// inter-process messages and gets its on_load, then a "none" program delivers what is queued once
// (main's events, then on_load) and the others run their frames.
int run_started_program(Layer* layer, bool none, bool windowed) {
    layer->service_manager()->ipc().set_delivery(true);
    layer->post_load(nullptr);
    return none ? dispatch_once() : run_frames(layer, windowed);
}

// The status a started program ends with: a fault in main wins, then the status the script chose
// with system.quit(status), then the frame loop's.
int program_status(bool main_ran, int loop_code) {
    if (!main_ran) return kMainFaultedStatus;
    int chosen = 0;
    return requested_exit_status(&chosen) ? chosen : loop_code;
}

}  // namespace

void QuorelContext::update_audio() {
    audio_fmod_update_all();
    audio_quicktime_update_all();
    native_media_update_all();
}

void QuorelContext::attach_program_objects(Layer* layer) {
    program_object_init(program, layer);
    if (service_manager) {
        C1__v__PZ15SERVICE_MANAGER(service_manager);
        share_layer_service_manager(service_manager, layer->service_manager());
    }
}

int QuorelContext::startCompiledApp(void (*register_function)(), void (*initialise_function)(),
                                    int32_t (*main_function)()) {
    // The program's code can tell it was compiled ahead of time (a run from source leaves the flag
    // clear); the scripts it loads later see the same flag.
    set_flag(FLAG_COMPILED, true);
    // Its code's line tables are in its own file, read when a fault first asks for a line.
    if (register_function) add_program_code_lines(reinterpret_cast<const void*>(register_function));
    Layer* layer = new_program_layer();
    set_building_layer(layer);

    // No just-in-time engine yet: a compiled program's code is linked in, and the script loader makes
    // one when the program first loads a script (making it costs every start a few milliseconds).
    // For the same reason the natives' LLVM declarations wait until code is generated here, if ever.
    layer->register_builtins(Types::NativeDeclarations::ON_FIRST_CODE);
    declare_object_header(*layer);
    if (register_function) register_function();

    attach_program_objects(layer);
    set_building_layer(nullptr);
    set_current_layer(layer);
    program_object_fill(program, exe_path, start_folder, arguments);
    layers()->add(layer);

    if (initialise_function) run_guarded("on_init", initialise_function);

    bool windowless = renderer_is_windowless(renderer_option);
    if (!windowless && !make_window(*this)) return -1;

    watch_session_end(end_session_by_signal);
    bool main_ran = !main_function || run_guarded("main", [main_function] { main_function(); });

    int code = run_started_program(layer, renderer_is_none(renderer_option), !windowless);
    return program_status(main_ran, code);
}

int QuorelContext::startJittedApp() {
    // The start owns the layer until the registry takes it; shutdown destroys it from there.
    std::unique_ptr<Layer> layer(new_program_layer());
    const ScriptRunner* runner = script_runner();
    if (!runner) {
        log_printf(LOG_ERROR, "Cannot load '%s': loading scripts from source is not available in this build",
                   wide_to_utf8_string(start_script).c_str());
        return -1;
    }
    if (!runner->load_script(layer.get(), start_script)) {
        // Compiling a program ahead of time loads nothing to run: success when the file was written.
        // Otherwise the process ends here and leaves the layer to its end (std::exit does not unwind).
        if (!runner->wrote_compiled_program || !runner->wrote_compiled_program()) std::exit(-1);
        // The loader lets go of the layer while it still exists; the layer goes when the start returns.
        if (runner->forget_layer) runner->forget_layer(layer.get());
        return 0;
    }
    layers()->add(layer.get());
    Layer* program_layer = layer.release();
    run_guarded("on_init", [&] { runner->run_on_init(program_layer); });

    bool windowless = renderer_is_windowless(renderer_option);
    if (!windowless && !make_window(*this)) return -1;

    watch_session_end(end_session_by_signal);
    bool main_ran = run_guarded("main", [&] { runner->run_main(program_layer); });

    int code = run_started_program(program_layer, renderer_is_none(renderer_option), !windowless);
    return program_status(main_ran, code);
}

// Shutdown's teardown order; each step comes before what it could still reach:
// 1. The reports, while everything exists (the leaked objects are named through their layers).
// 2. The other threads' work stops: the caches' loader threads (no asset is loaded while what uses
//    it goes; the caches and their entries stay, stopped, until the context goes), the web servers,
//    whose request threads run the layers' code, the audio back ends, which post to layers, and the
//    process-exit handler.
// 3. The program's SERVICE_MANAGER object lets go of the layer's manager, so the manager (and its
//    mailslot reader) ends with the layer.
// 4. The layers leave the registry, the thread's slots and the loader's table, then are destroyed;
//    their objects' finalisers find no live layer from then on. The timing table follows: it has
//    everything the program's code recorded.
// 5. The engine the compiled program's layer ran on, after that layer (both are kept when the
//    registry cannot give its layers up).
// 6. What the last frames left to finalise, on this thread as in a frame, while the renderer
//    still exists: mesh buffers released here go through it.
// 7. The renderer, deleting its GL objects with the window's context current, then the main window
//    with its native window and GL context.
// The GUI application object and the context itself are left to the process's end (see their headers).
void QuorelContext::shutdownApp() {
    GcVector<Layer*> all = layers()->snapshot();
    if (runtime_switches().show_globals && !all.empty()) all.front()->dump_globals();
    if (runtime_switches().show_scene_tree)
        for (Layer* layer : all) {
            layer->print_scene_tree(std::cerr);
            std::cerr << std::endl;
        }
    if (runtime_switches().show_types)
        for (Layer* layer : all) layer->dump_types();
    if (runtime_switches().show_orphans) gc_report_orphans();

    asset_caches().stop();
    web_servers_stop_all();
    remove_startup_hooks();

    if (service_manager) share_layer_service_manager(service_manager, nullptr);
    GcVector<Layer*> taken;
    const bool registry_let_go = layers()->take_all(&taken);
    set_current_layer(nullptr);
    set_building_layer(nullptr);
    const ScriptRunner* runner = script_runner();
    for (Layer* layer : taken) {
        if (runner && runner->forget_layer) runner->forget_layer(layer);
        process_objects_leave_layer(layer);
        delete layer;
    }
    if (runtime_switches().show_timing) log_timing_table();
    // The registry's lock stayed busy: its layers stay registered and alive, and so do the engines
    // their code runs on (the loader's), deliberately left to the process's end.
    if (!registry_let_go)
        log_printf(LOG_WARN, "shutdown: the layer registry stayed locked; its layers are left alive");
    gc_run_finalizers();
    destroy_main_window();
}
