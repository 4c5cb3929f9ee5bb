// The playback block the sound objects share: the back end (MEDIA), state, the file name, the format
// read from the back end, the six playback members and the values last passed to the back end.
// audio, audio_effect and audio_3d embed it at the same place after their base records, so that the
// methods of the three classes are one set of functions over this block.
//
// Invariants: MEDIA is null or a back end owned by the object that holds the block alone, whose owner
// is that object; a block with a back end is registered under its owner (main thread only), which
// the back ends' host operations consult before reading an owner's members, so they never read an
// object that is not a sound object or that has dropped its back end. The LAST_ members hold the
// values last passed to MEDIA.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/audio/audio_host_hooks.h"
#include "support/core/object.h"
#include "support/values/string_utils.h"

class AudioCommon;
struct MAP;

struct audio_playback {
    AudioCommon* MEDIA;
    int32_t state;
    string* filename;
    float bpm;
    uint32_t channels;
    float frequency;
    bool looping;
    float pan;
    float pitch;
    float tempo;
    float volume;
    float priority;
    uint32_t delay;  // stored only
    bool LAST_LOOPING;
    float LAST_PAN;
    float LAST_PITCH;
    float LAST_TEMPO;
    float LAST_VOLUME;
    float LAST_PRIORITY;
};

// The block packs without tail padding, so a member declared after it follows LAST_PRIORITY directly.
static_assert(sizeof(audio_playback) == offsetof(audio_playback, LAST_PRIORITY) + sizeof(float));

// The values of state that scripts name.
constexpr int32_t kAudioPlaying = 1;
constexpr int32_t kAudioStopped = 2;
constexpr int32_t kAudioFailed = 5;

// Which playback member a setter pushes.
enum class PlaybackMember { looping, pan, pitch, tempo, volume, priority };

// The initial values: no back end, state 0, pitch, tempo and volume 1, priority 0.5, the rest 0 or
// null, the LAST_ members equal to the members.
void playback_init(audio_playback* p);

// Takes media (non-null, owned by owner) as the block's back end: registers the block under owner,
// takes the back end's values into the LAST_ members, installs sync_hook, pushes the six members in
// the order looping, pan, pitch, tempo, volume, priority and reads channels and frequency from it.
void playback_attach(audio_playback* p, object* owner, AudioCommon* media, void (*sync_hook)(object*));
// Destroys the back end, when there is one, and unregisters the block.
void playback_destroy_media(audio_playback* p, object* owner);
// Leaves the current file before another name is taken: destroys the back end and drops the events
// its back ends posted to owner that are still queued, so that nothing of that file (an error, a
// load, a completion) reaches owner afterwards.
void playback_leave_file(audio_playback* p, object* owner);

// The block registered under owner; null when owner has no back end or is not a sound object.
audio_playback* playback_of(object* owner);

// Pushes every member that differs from its LAST_ value, then copies all six into the LAST_ members.
void playback_push_changed(audio_playback* p);
// A setter: pushes the member when it differs from the value pushed last, which it then takes.
void playback_push_member(audio_playback* p, PlaybackMember member);

// Length and position in milliseconds; 0 without a back end or when it cannot tell.
uint32_t playback_length(const audio_playback* p);
uint32_t playback_tell(const audio_playback* p);
// With a back end: play (state 1), stop (state 2, the position is kept), seek to ms.
void playback_play(audio_playback* p);
void playback_stop(audio_playback* p);
void playback_seek(audio_playback* p, uint32_t ms);
// n values (count rounded up to a power of two within [64, 8192]) of the output's spectrum under the
// keys 0 to n - 1, or null without a back end or when it has none to give.
MAP* playback_spectrum(const audio_playback* p, int32_t count, int32_t channel_offset);

// Fills the owner operations of the back ends (state, playback members, MEDIA, filename) for the
// owners whose blocks are registered; other owners get the default answers.
void add_audio_object_host_ops(AudioHostOps* ops);
