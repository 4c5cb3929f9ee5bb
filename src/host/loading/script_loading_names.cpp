// What the loader gives every script besides its own text: the predefined names, the reader of
// script files, the eval native and the loader's installation as the host's script runner.
#include "host/loading/script_loading.h"
#include "host/loading/script_loading_parts.h"

#include "builtins/runtime_groups.h"
#include "host/assets/file_cache_entry.h"
#include "host/startup/quorel_context.h"
#include "host/layer/quorel_layer.h"
#include "host/startup/script_runner.h"
#include "platform/window/gui_application.h"
#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/library_globals.h"
#include "support/core/object.h"
#include "support/values/string_utils.h"
#include "support/core/text_codecs.h"

namespace {

// The flag names, in the order of Globals' flag addresses.
const char* const kFlagNames[PREDEFINED_FLAG_COUNT] = {
    "_win32", "_win64", "_windows_7", "_aero", "_vista", "_windows_server_2003", "_windows_xp",
    "_opengl", "_directx9", "_directx10", "_compiled",
    "_touch_avago_hid", "_touch_irtouch_dll", "_touch_nextwindow_dll", "_touch_nextwindow_hid",
    "_touch_windows_7", "_touch_ntrig_windows_7", "_touch_quanta_windows_7",
    "_touch_nextwindow_windows_7", "_touch_primesense", "_touch_none",
};

bool load_main(Layer* layer, const std::u16string& path) { return load_script(*layer, path) == ScriptLoad::LOADED; }
void on_init(Layer* layer) { run_on_init(*layer); }
int32_t main_of(Layer* layer) { return run_main(*layer); }
void forget(Layer* layer) { forget_loaded_script(layer); }
int32_t eval_text(Layer* layer, const std::string& text) { return eval_in_layer(*layer, text); }

}  // namespace

void declare_predefined_names(Layer& layer) {
    QuorelContext& context = *QuorelContext::instance();
    declare_object_header(layer);
    layer.declare_external_global("system", TYPE_SYSTEM, context.system);
    layer.declare_external_global("io", TYPE_IO, context.io);
    layer.declare_external_global("window", TYPE_WINDOW, context.window);
    // The PROGRAM and SERVICE_MANAGER objects belong to the program's first layer: a module loaded
    // beside it (by a layer object) sees them, but they stay bound to that layer.
    const object* program = context.program;
    if (!program || !program->LAYER || !layer_is_live(program->LAYER)) context.attach_program_objects(&layer);
    layer.declare_external_global("program", TYPE_PROGRAM, context.program);
    layer.declare_external_global("servicemanager", TYPE_SERVICE_MANAGER, context.service_manager);
    layer.define_predefined_symbol("pi", layer.const_real64(3.141592653589793));
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) layer.declare_external_global(kFlagNames[i], TYPE_BOOL, context.flags[i]);
}

bool read_script_file(const std::u16string& path, std::string& bytes) {
    if (is_url(path)) {
        log_printf(LOG_ERROR, "Cannot load '%ls': only local script files can be loaded", path.c_str());
        return false;
    }
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(path);
    if (!entry || !entry->load()) return false;
    bytes.assign(reinterpret_cast<const char*>(entry->data()), entry->size());
    return true;
}

void install_script_loader() {
    set_script_runner({load_main, on_init, main_of, last_load_wrote_program, forget, eval_text});
}

// Loading and evaluation belong to the main thread (the registry is used by one thread only): a
// text from another thread is evaluated there, in the main thread's current layer, while the
// caller waits for the result.
extern "C" int32_t eval__i__PZ6string(string* text) {
    const std::string source = string_to_utf8(text) + "\n";
    int32_t result = -1;
    bool ran = gui_run_on_main_thread([&source, &result] {
        if (Layer* layer = current_layer()) result = eval_in_layer(*layer, source);
    });
    if (!ran) log_printf(LOG_ERROR, "Cannot evaluate from another thread: the main thread runs no event loop");
    return result;
}
