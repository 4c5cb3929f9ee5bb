// The scene's side of incoming drags: which offered format an object under the pointer accepts
// (asked through a drag_n_drop_helper handed to the script's drop_format_supported), what it wants
// shown, and the drag broadcasts of an accepted drag (see platform/window/window_manager.h).
//
// Invariant: drop_format is the format chosen at the last drag callback, "" while no object accepts
// the drag; drag events reach the layers only while it is not empty. Main thread only.
#include <string>
#include <vector>

#include "compiler/registry/types.h"
#include "host/layer/quorel_layer.h"
#include "host/startup/frame_loop.h"
#include "objects/core/drag_helper.h"
#include "objects/core/object_exports.h"
#include "platform/window/window_broadcasts.h"
#include "platform/window/window_manager.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/layers.h"
#include "support/core/library_globals.h"
#include "support/values/string_utils.h"

namespace {

using HelperMethod = void (*)(object* target, drag_n_drop_helper* helper);
using HelperFunction = void (*)(drag_n_drop_helper* helper);

// A new helper of the layer with the format and contents, not supported, nothing to show.
drag_n_drop_helper* new_helper(Layer* layer, Types& types, const std::string& format, const std::string& contents) {
    size_t size = sizeof(drag_n_drop_helper);
    const int64_t declared = types.size_of(TYPE_DRAG_N_DROP_HELPER);
    if (declared > static_cast<int64_t>(size)) size = static_cast<size_t>(declared);
    auto* helper = reinterpret_cast<drag_n_drop_helper*>(gcmalloc__Pc__i(static_cast<int32_t>(size)));
    if (!helper) return nullptr;
    C1__v__PZ18drag_n_drop_helper(&helper->base);
    helper->base.type = TYPE_DRAG_N_DROP_HELPER;
    helper->base.LAYER = layer;
    helper->format = string_from_std_string(format);
    helper->contents = string_from_std_string(contents);
    return helper;
}

// Asks the first running layer that answers: the top-most object under the point whose class has
// the method (its class, drag_n_drop_helper), else the layer's global function (drag_n_drop_helper).
// The helper the answer was written into (the caller's stack keeps it), or null when none answered.
drag_n_drop_helper* ask_scene(int32_t x, int32_t y, const char* name, const std::string& format,
                              const std::string& contents) {
    Layer* caller = current_layer();
    drag_n_drop_helper* answered = nullptr;
    for (Layer* layer : layers()->snapshot()) {
        if (!layer_is_running(layer)) continue;
        Types* types = types_of(layer);
        if (!types) continue;
        set_current_layer(layer);
        const int32_t helper_type = types->pointer_type_of(TYPE_DRAG_N_DROP_HELPER);
        GcVector<object*> hits = layer->hit(static_cast<float>(x), static_cast<float>(y));
        for (auto it = hits.rbegin(); it != hits.rend() && !answered; ++it) {
            object* o = *it;
            TypeRecord* klass = types->type_record(o->type);
            if (!klass) continue;
            void* code = types->invoker().code_address(klass, name, TYPE_VOID, {types->pointer_type_of(o->type), helper_type});
            if (!code) continue;
            answered = new_helper(layer, *types, format, contents);
            if (answered) reinterpret_cast<HelperMethod>(code)(o, answered);
        }
        if (!answered) {
            if (void* code = types->invoker().code_address(nullptr, name, TYPE_VOID, {helper_type})) {
                answered = new_helper(layer, *types, format, contents);
                if (answered) reinterpret_cast<HelperFunction>(code)(answered);
            }
        }
        if (answered) break;
    }
    set_current_layer(caller);
    return answered;
}

}  // namespace

bool WindowManager::drop_format_supported(int32_t x, int32_t y, const std::string& format, const std::string& contents) {
    const drag_n_drop_helper* helper = ask_scene(x, y, "drop_format_supported", format, contents);
    return helper && helper->supported;
}

std::string WindowManager::choose_drop_format(int32_t x, int32_t y, const std::vector<std::string>& formats,
                                              const std::string& contents) {
    for (const std::string& format : formats)
        if (drop_format_supported(x, y, format, contents)) return format;
    std::string offered;
    for (const std::string& format : formats) offered += "," + format;
    log_printf(LOG_INFO, "Unsupported drop formats:%s", offered.c_str());
    return std::string();
}

std::string WindowManager::drop_text(int32_t x, int32_t y, const std::string& format) {
    const drag_n_drop_helper* helper = ask_scene(x, y, "drop_text", format, std::string());
    return helper ? string_to_utf8(helper->drop_text) : std::string();
}

bool WindowManager::drag_entered(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text,
                                 int32_t buttons) {
    drop_format = choose_drop_format(x, y, formats, text);
    if (drop_format.empty()) return false;
    broadcast_enter(EV_DRAG_ENTER, x, y, buttons);
    return true;
}

bool WindowManager::drag_moved(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text,
                               int32_t buttons) {
    drop_format = choose_drop_format(x, y, formats, text);
    if (drop_format.empty()) return false;
    broadcast_hover_move(true, x, y, buttons);
    return true;
}

void WindowManager::drag_left() {
    if (!drop_format.empty()) broadcast_hover_leave(true);
    drop_format.clear();
}

bool WindowManager::dropped(int32_t x, int32_t y, const std::vector<std::string>& formats, const std::string& text) {
    drop_format = choose_drop_format(x, y, formats, text);
    if (drop_format.empty()) return false;
    broadcast_drop(x, y, drop_format, text);
    drop_format.clear();
    return true;
}
