#include "host/layer/layer_audio_events.h"

#include <string>

#include "host/layer/quorel_layer.h"
#include "support/core/event_kinds.h"
#include "support/core/object.h"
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

// The kinds the posters above queue.
bool is_audio_event(uint32_t kind) {
    return kind == EV_COMPLETE || kind == EV_LOAD || kind == EV_LOADING || kind == EV_ERROR;
}

void drop_audio_events(object* owner) {
    if (Layer* layer = owner_layer(owner)) layer->cancel_events(owner, is_audio_event);
}

}  // namespace

AudioHostOps layer_audio_event_ops() {
    AudioHostOps ops{};
    ops.post_complete = post_audio_complete;
    ops.post_load = post_audio_load;
    ops.post_loading = post_audio_loading;
    ops.post_error = post_audio_error;
    ops.drop_events = drop_audio_events;
    return ops;
}
