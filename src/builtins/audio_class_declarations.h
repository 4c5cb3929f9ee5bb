// The declarations of the sound classes: audio, the script-side player of one sound, and
// audio_effect, an audio object that stores effect parameters.
//
// The member order of each entry list is the record layout compiled code uses and the host's records
// mirror; the method order fixes the ids the registry gives the declared functions.
#pragma once

#include <vector>

#include "builtins/declaration_types.h"

// One declaration per sound class, in no particular order.
std::vector<ClassDeclaration> audio_class_declarations();

// The setters of the playback block's members, one set per class that embeds the block.
struct PlaybackSetters {
    void* filename;
    void* looping;
    void* pan;
    void* pitch;
    void* tempo;
    void* volume;
    void* priority;
};

// The playback block's members (MEDIA to LAST_PRIORITY) in record order, with the class's setters.
std::vector<BuiltinEntry> playback_member_entries(const PlaybackSetters& setters);
