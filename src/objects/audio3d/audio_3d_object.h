// audio_3d: a sound placed in the 3D scene. It owns one back end opened in 3D mode and, on every
// audio step, moves the back end's channel to the object's place in the world and gives it the
// object's velocity, so that the audio kit pans and attenuates it relative to the listener (which the
// cameras place as they are drawn).
//
// Invariants: MEDIA is null or a back end owned by this object alone, whose owner is this object and
// whose sync hook is audio_3d_sync; the LAST_ members hold the values last passed to MEDIA. The
// playback members and the methods behave as those of the plain audio object; the object draws
// nothing (its draw step answers -1). Every export accepts a null object and then does nothing.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/audio/audio_playback.h"
#include "objects/visual/visual_records.h"
#include "support/values/string_utils.h"

struct audio_3d {
    visobj_3d base;
    audio_playback playback;  // state: 1 after play, 2 after stop; opening never changes it
};

static_assert(offsetof(audio_3d, playback) == sizeof(visobj_3d));

// The point the object stands on in world coordinates: its origin taken through its world matrix
// (where the last render pass put it, parents included).
vec3 audio_3d_world_position(const visobj_3d& self);

// The back end's sync hook: pushes every playback member that differs from its LAST_ value, copies
// all six into the LAST_ members, then sets the channel's 3D position (audio_3d_world_position) and
// velocity (the velocity member as stored) when the back end has a channel.
void audio_3d_sync(object* self);

extern "C" {
// visobj_3d construction, the audio members' defaults (state 0, pitch, tempo and volume 1, priority
// 0.5, the rest 0 or null) and a draw step that draws nothing.
void C1__v__PZ8audio_3d(audio_3d* self);
// Destroys the back end, then the visual object.
void D1__v__PZ8audio_3d(audio_3d* self);
// Drops the back end and the events of its file still queued; a non-empty name opens a new one in
// 3D mode, synchronously, whatever its extension. When it cannot be opened MEDIA stays null and
// state is left as it was; otherwise the LAST_ members take the back end's values, the six playback
// members are pushed in the order looping, pan, pitch, tempo, volume, priority, and channels and
// frequency are read from it.
void on_set_filename__v__PZ8audio_3d(audio_3d* self);
// Each pushes its member to the back end when it differs from the LAST_ value, which it then takes.
void on_set_looping__v__PZ8audio_3d(audio_3d* self);
void on_set_pan__v__PZ8audio_3d(audio_3d* self);
void on_set_pitch__v__PZ8audio_3d(audio_3d* self);
void on_set_tempo__v__PZ8audio_3d(audio_3d* self);
void on_set_volume__v__PZ8audio_3d(audio_3d* self);
void on_set_priority__v__PZ8audio_3d(audio_3d* self);
// Length and position in milliseconds; 0 without a back end or when it cannot tell.
uint32_t length__j__PZ8audio_3d(audio_3d* self);
uint32_t tell__j__PZ8audio_3d(audio_3d* self);
// play: state 1; stop: state 2 (the position is kept); rewind and seek move the position. Nothing
// happens without a back end.
void play__v__PZ8audio_3d(audio_3d* self);
void stop__v__PZ8audio_3d(audio_3d* self);
void rewind__v__PZ8audio_3d(audio_3d* self);
void seek__v__PZ8audio_3dj(audio_3d* self, uint32_t ms);
// The spectrum of the playing sound: n values, n the power of two at or above count within 64 to
// 8192, under the keys 0 to n - 1; null without a back end or when it has none to give.
MAP* spectrum__PA_f__PZ8audio_3dii(audio_3d* self, int32_t count, int32_t channel_offset);
}
