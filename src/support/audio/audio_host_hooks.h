// What the audio back ends ask of the rest of the runtime, behind one table of operations.
//
// The back ends need the script objects that own them (their state, playback members, MEDIA and
// filename members), the owners' layers (to post events), the open resource packages, the QuickTime
// back end and the tuning settings. Those parts install their operations here as they arrive; every
// operation left unset answers as if that part were absent: events go nowhere (so none wait to be
// dropped), an owner has state 0, no playback members and no MEDIA member, QuickTime is not installed
// and the tuning values are their defaults. Package resources come from the process's list of open packages unless replaced.
// Installed and read on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct object;
class AudioCommon;

// The playback members of an owner, in the order the back ends apply them.
struct AudioOwnerProperties {
    bool looping = false;
    float pan = 0.0f;
    float pitch = 1.0f;
    float tempo = 1.0f;
    float volume = 1.0f;
    float priority = 0.5f;
};

struct AudioHostOps {
    // Events to the owner's layer: on_complete, on_load, on_loading and on_error with its message.
    void (*post_complete)(object* owner);
    void (*post_load)(object* owner);
    void (*post_loading)(object* owner);
    void (*post_error)(object* owner, const char16_t* message);
    // Drops the four kinds above still queued for the owner, undelivered: its file has been replaced
    // and nothing of the old one may reach it.
    void (*drop_events)(object* owner);
    // The owner's state member.
    int32_t (*owner_state)(object* owner);
    // The owner's playback members; false when it has none to apply.
    bool (*owner_properties)(object* owner, AudioOwnerProperties* out);
    // The owner's MEDIA member (its back end) and its replacement.
    AudioCommon* (*owner_media)(object* owner);
    void (*set_owner_media)(object* owner, AudioCommon* media);
    // Stores a new string with the name in the owner's filename member.
    void (*set_owner_filename)(object* owner, const std::u16string& name);
    // The bytes of a resource of the open packages; false when no package holds the name. The bytes
    // are read before the call returns to the main loop (the back end copies them).
    bool (*find_resource)(const std::u16string& name, const uint8_t** data, size_t* length);
    // The QuickTime back end's creation; null when it cannot open the name.
    AudioCommon* (*create_quicktime)(const std::u16string& name, object* owner);
    // The tuning members audio_stream_buffer_size (bytes) and audio_number_of_dsp_buffers.
    int32_t (*stream_buffer_size)();
    int32_t (*dsp_buffer_count)();
};

// Installs the operations; members left null keep (or go back to) their defaults.
void audio_set_host_ops(const AudioHostOps& ops);
// The operations in force, every member set.
const AudioHostOps& audio_host_ops();
