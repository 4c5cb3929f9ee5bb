// audio: the script object that plays one sound through an audio back end.
//
// Assigning filename makes a new back end (the old one is destroyed first); the playback members
// (looping, pan, pitch, tempo, volume, priority) are pushed to it by their setters and, for members
// written without a setter, by the sync hook the back end runs at the start of each frame. The
// LAST_ members hold the values last passed to the back end.
//
// Invariants: those of the playback block (audio_playback.h); state changes only by play (1), stop
// (2) and a filename assignment (0, or 5 when the file fails to open). A failed open posts exactly
// one on_error: "Error opening stream." for the file, or the sound output's own words when the
// output device cannot be opened (device_error). Once another filename is assigned, no event of the file before reaches the object.
#pragma once

#include <cstdint>

#include "objects/audio/audio_playback.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct audio {
    object base;
    audio_playback playback;
    bool async;
};

static_assert(offsetof(audio, playback) == sizeof(object));

// The message of the one on_error a failed open posts.
constexpr const char16_t* kAudioOpenErrorMessage = u"Error opening stream.";

// The sync hook: pushes every playback member that differs from its LAST_ value, then copies all
// six into the LAST_ members.
void audio_sync_properties(object* owner);

extern "C" {
// Header, then the initial member values (async is left as the allocation gave it).
void C1__v__PZ5audio(audio* self);
// Destroys the back end.
void D1__v__PZ5audio(audio* self);

// Leaves the old file (its back end destroyed, its queued events dropped), then opens filename:
// nothing more for an empty name (the state stays); otherwise state 0, or state 5 and one on_error
// when the file fails to open.
void on_set_filename__v__PZ5audio(audio* self);
// Each pushes its member to the back end when it differs from the value last pushed.
void on_set_looping__v__PZ5audio(audio* self);
void on_set_pan__v__PZ5audio(audio* self);
void on_set_pitch__v__PZ5audio(audio* self);
void on_set_tempo__v__PZ5audio(audio* self);
void on_set_volume__v__PZ5audio(audio* self);
void on_set_priority__v__PZ5audio(audio* self);

// Length and position in milliseconds; 0 without a back end or when it cannot tell.
uint32_t length__j__PZ5audio(audio* self);
uint32_t tell__j__PZ5audio(audio* self);
// With a back end: play (state 1), stop (state 2, the position is kept), position 0, position ms.
void play__v__PZ5audio(audio* self);
void stop__v__PZ5audio(audio* self);
void rewind__v__PZ5audio(audio* self);
void seek__v__PZ5audioj(audio* self, uint32_t ms);

// Track navigation; the first four do nothing when the back end has no tracks, and wrap around.
void track_first__v__PZ5audio(audio* self);
void track_last__v__PZ5audio(audio* self);
void track_next__v__PZ5audio(audio* self);
void track_previous__v__PZ5audio(audio* self);
int32_t track_count__i__PZ5audio(audio* self);
int32_t current_track__i__PZ5audio(audio* self);
void goto_track__v__PZ5audioi(audio* self, int32_t index);

// The sound output's words while no sound can be played at all (its device could not be opened at
// the last open of any audio object; every open tries again); null while the output works. An
// on_error posted while it is set is the device's, not the file's, and carries these words.
string* device_error__PZ6string__PZ5audio(audio* self);
// The back end's tag of that name; null when empty or without a back end.
string* get_tag__PZ6string__PZ5audioPZ6string(audio* self, string* key);
// n values (count rounded up to a power of two within [64, 8192]) of the output's spectrum, or null
// without a back end or when it has no spectrum.
MAP* spectrum__PA_f__PZ5audioii(audio* self, int32_t count, int32_t channel_offset);
}
