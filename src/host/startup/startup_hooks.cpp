#include "host/startup/startup_hooks.h"

#include <string>

#include "host/layer/quorel_layer.h"
#include "support/core/object.h"
#include "platform/window/gui_application.h"
#include "platform/system/process_exit.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/text_codecs.h"

namespace {

// The owner's layer while it exists; audio events of objects outside a live layer go nowhere.
Layer* owner_layer(object* owner) {
    if (!owner || !layer_is_live(owner->LAYER)) return nullptr;
    return owner->LAYER;
}

void post_audio_complete(object* owner) {
    if (Layer* layer = owner_layer(owner)) layer->post_complete(owner);
}

void post_audio_load(object* owner) {
    if (Layer* layer = owner_layer(owner)) layer->post_load(owner);
}

void post_audio_loading(object* owner) {
    if (Layer* layer = owner_layer(owner)) layer->post_loading(owner);
}

void post_audio_error(object* owner, const char16_t* message) {
    Layer* layer = owner_layer(owner);
    if (!layer) return;
    std::string text = message ? wide_to_utf8_string(message) : std::string();
    layer->post_error(owner, "%s", text.c_str());
}

}  // namespace

void install_startup_hooks() {
    AudioHostOps ops = audio_host_ops();  // the other operations stay as their owners set them
    ops.post_complete = post_audio_complete;
    ops.post_load = post_audio_load;
    ops.post_loading = post_audio_loading;
    ops.post_error = post_audio_error;
    audio_set_host_ops(ops);
    if (gui_application_exists()) set_process_exit_handler(gui_application_exit);
}

void remove_startup_hooks() {
    set_process_exit_handler(nullptr);
    audio_fmod_shutdown();
}
