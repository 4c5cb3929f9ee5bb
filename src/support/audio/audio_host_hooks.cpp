/*
 * Keeps one process-wide table of function pointers through which the audio back ends reach the
 * rest of the runtime. The table starts as a full copy of the defaults, and installing goes entry
 * by entry, with a default standing in for each null. Callers can therefore call through any entry
 * without testing it first.
 */
#include "support/audio/audio_host_hooks.h"

#include <vector>

#include "support/packages/qrl.h"

namespace {

void no_event(object*) {}
void no_error_event(object*, const char16_t*) {}
int32_t state_zero(object*) { return 0; }
bool no_properties(object*, AudioOwnerProperties*) { return false; }
AudioCommon* no_media(object*) { return nullptr; }
void ignore_media(object*, AudioCommon*) {}
void ignore_filename(object*, const std::u16string&) {}
// A resource of the open packages, newest first. The bytes stay in a per-thread buffer until the
// thread's next lookup, which is after the back end has copied them.
bool package_resource(const std::u16string& name, const uint8_t** data, size_t* length) {
    thread_local std::vector<uint8_t> bytes;
    int64_t time = -1;
    // A failed lookup returns before the outputs are written, so the caller's pointer and length
    // keep their old values.
    if (qrl_find_resource(name, &bytes, &time) != 0) return false;
    *data = bytes.data();
    *length = bytes.size();
    return true;
}
AudioCommon* no_quicktime(const std::u16string&, object*) { return nullptr; }
int32_t default_stream_buffer_size() { return 16384; }
int32_t default_dsp_buffer_count() { return 4; }

// The entries are positional and must follow the member order of AudioHostOps. Several share a
// signature, such as the last two, so a swap would still compile.
const AudioHostOps kDefaults = {
    no_event,      no_event, no_event,     no_error_event,  no_event,         state_zero,
    no_properties, no_media, ignore_media, ignore_filename, package_resource, no_quicktime,
    default_stream_buffer_size, default_dsp_buffer_count,
};

AudioHostOps g_ops = kDefaults;

template <class F>
void take(F& slot, F given, F fallback) {
    // A null falls back to the default, not to what the slot held: installing a table with one
    // member set resets all the others.
    slot = given ? given : fallback;
}

}  // namespace

// A member added to AudioHostOps needs its own line here, or an installed value for it is ignored.
void audio_set_host_ops(const AudioHostOps& ops) {
    take(g_ops.post_complete, ops.post_complete, kDefaults.post_complete);
    take(g_ops.post_load, ops.post_load, kDefaults.post_load);
    take(g_ops.post_loading, ops.post_loading, kDefaults.post_loading);
    take(g_ops.post_error, ops.post_error, kDefaults.post_error);
    take(g_ops.drop_events, ops.drop_events, kDefaults.drop_events);
    take(g_ops.owner_state, ops.owner_state, kDefaults.owner_state);
    take(g_ops.owner_properties, ops.owner_properties, kDefaults.owner_properties);
    take(g_ops.owner_media, ops.owner_media, kDefaults.owner_media);
    take(g_ops.set_owner_media, ops.set_owner_media, kDefaults.set_owner_media);
    take(g_ops.set_owner_filename, ops.set_owner_filename, kDefaults.set_owner_filename);
    take(g_ops.find_resource, ops.find_resource, kDefaults.find_resource);
    take(g_ops.create_quicktime, ops.create_quicktime, kDefaults.create_quicktime);
    take(g_ops.stream_buffer_size, ops.stream_buffer_size, kDefaults.stream_buffer_size);
    take(g_ops.dsp_buffer_count, ops.dsp_buffer_count, kDefaults.dsp_buffer_count);
}

const AudioHostOps& audio_host_ops() { return g_ops; }
