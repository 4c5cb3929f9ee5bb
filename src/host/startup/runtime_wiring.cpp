#include "host/startup/runtime_wiring.h"

#include "builtins/builtin_library.h"
#include "compiler/registry/code_lines.h"
#include "compiler/registry/registry_hooks.h"
#include "compiler/registry/types.h"
#include "host/assets/asset_caches.h"
#include "host/layer/layer_audio_events.h"
#include "host/layer/quorel_layer.h"
#include "host/startup/frame_loop.h"
#include "host/startup/quorel_context.h"
#include "host/startup/script_runner.h"
#include "objects/audio/audio_playback.h"
#include "objects/browser/native_browser_object.h"
#include "objects/core/object_exports.h"
#include "objects/gpu/model_texture_loader.h"
#include "objects/gpu/texture_render.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/nativewin/native_window_object.h"
#include "objects/net/http_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/system_object.h"
#include "objects/system/system_resources.h"
#include "objects/system/system_touch.h"
#include "objects/system/tuning_object.h"
#include "objects/system/window_object.h"
#include "objects/text/text_layout.h"
#include "objects/visual/layer_object.h"
#include "objects/visual/visual_objects.h"
#include "platform/posix/webview/web_view_qt.h"
#include "platform/touch/touch_host.h"
#include "platform/window/web_view.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "support/audio/audio_host_hooks.h"
#include "support/audio/audio_quicktime.h"
#include "support/core/code_positions.h"
#include "support/core/deleted_objects.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/type_queries.h"
#include "support/nativemedia/native_media_common.h"
#include "support/nativemedia/native_media_movie.h"
#include "support/models/bz3_motion.h"
#include "support/models/model_side_files.h"
#include "support/models/model_textures.h"
#include "support/motions/motion_files.h"
#include "support/packages/qrl.h"
#include "support/time/locale_date_names.h"

namespace {

// The mouse and focus functions act on the registered main window; without one they do nothing.
void capture_main_window_mouse() {
    if (WindowManager* w = main_window()) w->capture_mouse();
}
void release_main_window_mouse() {
    if (WindowManager* w = main_window()) w->release_mouse();
}
void bring_main_window_to_front() {
    if (WindowManager* w = main_window()) w->to_front();
}

// Dates are formatted in the locale the SYSTEM object's locale member names (English (United States)
// while no SYSTEM object exists or its locale is unknown).
const DateLocale& system_object_date_locale() {
    const auto* system = reinterpret_cast<const SYSTEM*>(QuorelContext::instance()->system);
    return date_locale_for_lcid(system ? static_cast<uint32_t>(system->locale_info.LCID) : 0);
}

// The layer object reaches the script loader installed by the host (none: nothing is loaded), the
// program's frame rate and the size the program's window object records.
bool layer_object_load(Layer* layer, const std::u16string& path) {
    const ScriptRunner* runner = script_runner();
    if (!runner) {
        // A program compiled ahead of time carries no compiler for modules loaded at run time.
        log_printf(LOG_ERROR, "Cannot load '%ls': this program has no script loader", path.c_str());
        return false;
    }
    return runner->load_script(layer, path);
}
void layer_object_on_init(Layer* layer) {
    if (const ScriptRunner* runner = script_runner()) runner->run_on_init(layer);
}
int32_t layer_object_main(Layer* layer) {
    const ScriptRunner* runner = script_runner();
    return runner ? runner->run_main(layer) : 0;
}
int32_t layer_object_eval(Layer* layer, const std::string& text) {
    const ScriptRunner* runner = script_runner();
    return runner && runner->eval ? runner->eval(layer, text) : -1;
}
vec2 layer_object_window_size() {
    const WINDOW* window = program_window();
    return window ? window->size : vec2{0, 0};
}

// The audio tuning members of the program's SYSTEM object; their defaults without one.
int32_t audio_stream_buffer_size() {
    const SYSTEM* system = program_system();
    return system ? system->tuning.audio_stream_buffer_size : 16384;
}
int32_t audio_dsp_buffer_count() {
    const SYSTEM* system = program_system();
    return system ? system->tuning.audio_number_of_dsp_buffers : 4;
}

// The audio back ends' view of the runtime: events through the layers, owners that are audio
// objects, the MPEG-4 back end and the tuning values (package resources keep their default lookup
// of the open packages).
AudioHostOps audio_host_operations() {
    AudioHostOps ops = layer_audio_event_ops();
    add_audio_object_host_ops(&ops);
    ops.create_quicktime = audio_quicktime_create;
    ops.stream_buffer_size = audio_stream_buffer_size;
    ops.dsp_buffer_count = audio_dsp_buffer_count;
    return ops;
}

// Textures are mipmapped while the program's tuning allows it (always without a SYSTEM object).
bool tuning_allows_mipmapping() {
    const SYSTEM* system = program_system();
    return !system || system->tuning.use_mipmapping;
}

TouchManager* context_touch_manager() { return QuorelContext::instance()->touch_manager(); }

// The touch drivers' view of the runtime: the drawing renderer's frame count and SYSTEM's limit of
// touch moves per frame.
int32_t touch_frame_number() {
    const Renderer* renderer = active_renderer();
    return renderer ? renderer->frame_count : -1;
}

uint32_t touch_moves_per_frame_limit() {
    const auto* system = reinterpret_cast<const SYSTEM*>(QuorelContext::instance()->system);
    return system ? system->tuning.touch_events_per_frame_limit : 0;
}

// The render pass places every native window: pages are shown by their web views, every other
// kind is a child window of the main window.
bool is_page_window(object* obj) {
    return obj && obj->LAYER && layer_is_live(obj->LAYER) && obj->LAYER->is_kind_of(TYPE_NATIVE_BROWSER, obj->type);
}

void hide_native_window(object* obj) {
    if (is_page_window(obj)) native_browser_hide(obj);
    else native_window_placement_hooks().hide(obj);
}

void show_native_window_at(object* obj, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (is_page_window(obj)) native_browser_show_at(obj, x, y, width, height);
    else native_window_placement_hooks().show_at(obj, x, y, width, height);
}

// Whether reclaiming the object runs a class finaliser that does something: the shared empty
// destructor of the classes that need none does not count.
bool needs_class_finalizer(const object* obj) {
    Layer* layer = obj->LAYER;
    if (!layer || !layer_is_live(layer)) return false;
    void* native = class_finalizer(layer, obj);
    return native && native != reinterpret_cast<void*>(&D1__v__PZ6object);
}

}  // namespace

void wire_runtime() {
    set_builtin_library_declarer(declare_builtin_library);
    set_type_queries(registry_type_queries());
    set_code_position_finder(find_generated_code_position);
    gc_set_layer_ops(layer_gc_ops());
    set_class_finalizer_query(needs_class_finalizer);
    set_layer_receive_poster(post_receive_to_layer);
    set_event_posted_hook(wake_frames_for_posted_event);
    audio_set_host_ops(audio_host_operations());
    install_visual_object_hooks();
    install_light_reader();
    set_texture_render_display_scale({display_scale, set_display_scale});
    set_mouse_capture_hooks({capture_main_window_mouse, release_main_window_mouse});
    set_main_window_focus(bring_main_window_to_front);
    set_process_asset_caches(&QuorelContext::instance()->asset_caches());
    set_process_texture_manager(&QuorelContext::instance()->texture_manager());
    set_texture_mipmapping_query(tuning_allows_mipmapping);
    set_texture_cache_saver(&save_process_texture_pages);
    set_asset_loader_delays_handler(&apply_asset_loader_delays);
    set_qrl_file_reader(&read_file_for_package);
    set_bz3_motion_reader(&bz3_load_motion);
    set_model_texture_factory(&make_model_texture);
    set_model_side_file_reader(&read_file_for_package);
    set_quit_handler(quit_application);
    set_date_locale_provider(system_object_date_locale);
    set_touch_manager_query(context_touch_manager);
    set_touch_host_queries({touch_frame_number, touch_moves_per_frame_limit});
    set_web_view_factory(make_qt_web_view);
    set_http_system_source([] { return reinterpret_cast<SYSTEM*>(QuorelContext::instance()->system); });
    set_text_system_source(program_system);
    set_native_window_hooks({hide_native_window, show_native_window_at});
    set_native_media_end_poster(native_video_post_end);
    install_native_media_movie_players();
    set_layer_object_hooks({layer_object_load, layer_object_on_init, layer_object_main, layer_object_eval,
                            system_target_fps, layer_object_window_size});
}

void unwire_runtime() {
    set_class_finalizer_query(nullptr);
    set_layer_object_hooks({});
    set_native_window_hooks({});
    set_native_media_end_poster(nullptr);
    set_light_reader(nullptr);
    set_text_system_source(nullptr);
    set_texture_render_display_scale({nullptr, nullptr});
    set_http_system_source(nullptr);
    set_native_window_hooks({});
    set_web_view_factory(nullptr);
    set_model_side_file_reader(nullptr);
    set_model_texture_factory(nullptr);
    set_bz3_motion_reader(nullptr);
    set_touch_manager_query(nullptr);
    set_touch_host_queries({});
    set_date_locale_provider(nullptr);
    set_quit_handler(nullptr);
    set_qrl_file_reader(nullptr);
    set_main_window_focus(nullptr);
    set_mouse_capture_hooks({});
    set_asset_loader_delays_handler(nullptr);
    set_texture_cache_saver(nullptr);
    set_texture_mipmapping_query(nullptr);
    set_process_texture_manager(nullptr);
    set_process_asset_caches(nullptr);
    audio_set_host_ops(AudioHostOps{});
    set_event_posted_hook(nullptr);
    set_layer_receive_poster(nullptr);
    gc_set_layer_ops({});
    set_type_queries({});
    set_code_position_finder(nullptr);
    set_builtin_library_declarer(nullptr);
}
