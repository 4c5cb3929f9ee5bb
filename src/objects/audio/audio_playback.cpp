// The shared playback block of the sound objects and the owner operations their back ends use.
#include "objects/audio/audio_playback.h"

#include <cassert>
#include <unordered_map>
#include <vector>

#include "support/audio/audio_backend.h"
#include "support/core/type_queries.h"
#include "support/values/map_support.h"

namespace {

// The blocks of the sound objects that own a back end, by owner; main thread only. An owner leaves
// the table when its back end is destroyed, so the table never names a collected object.
std::unordered_map<object*, audio_playback*>& registered_blocks() {
    // The table is allocated once and never deleted, so it still exists if a sound object is
    // destroyed while the program's static objects are being torn down.
    static auto* blocks = new std::unordered_map<object*, audio_playback*>();
    return *blocks;
}

// Answers 0 for an unregistered owner whatever its state member says: after a failed open the
// member is 5, but no block is registered and the answer is 0.
int32_t owner_state(object* owner) {
    audio_playback* p = playback_of(owner);
    return p ? p->state : 0;
}

// On false, out is left untouched, so the caller must test the result before using it.
bool owner_properties(object* owner, AudioOwnerProperties* out) {
    audio_playback* p = playback_of(owner);
    if (!p) return false;
    *out = {p->looping, p->pan, p->pitch, p->tempo, p->volume, p->priority};
    return true;
}

AudioCommon* owner_media(object* owner) {
    audio_playback* p = playback_of(owner);
    return p ? p->MEDIA : nullptr;
}

// The back end replaces the owner's current one (which it has destroyed) by media, or by none.
void set_owner_media(object* owner, AudioCommon* media) {
    // Works only for an owner that is still registered; one whose entry is gone cannot get a back
    // end this way and needs playback_attach.
    audio_playback* p = playback_of(owner);
    if (!p) return;
    p->MEDIA = media;
    // Only the null case touches the table. The entry names the block, not the back end, so it
    // stays right when one back end replaces another.
    if (!media) registered_blocks().erase(owner);
}

// Changes the stored name only: the old string is released and nothing is opened or closed.
void set_owner_filename(object* owner, const std::u16string& name) {
    audio_playback* p = playback_of(owner);
    if (!p) return;
    string_release(p->filename);
    p->filename = string_from_wstring(name);
}

// n for a requested spectrum size: the next power of two, within [64, 8192].
int32_t spectrum_size(int32_t count) {
    // A count of 100 gives 128, 64 or less (negative included) gives 64, and 10000 stops at 8192.
    int32_t n = 64;
    while (n < count && n < 8192) n *= 2;
    return n;
}

}  // namespace

// For a fresh block only: MEDIA and filename are overwritten without being destroyed or released.
void playback_init(audio_playback* p) {
    p->MEDIA = nullptr;
    p->state = 0;
    p->filename = nullptr;
    p->bpm = 0;
    p->channels = 0;
    p->frequency = 0;
    p->looping = p->LAST_LOOPING = false;
    p->pan = p->LAST_PAN = 0;
    p->pitch = p->LAST_PITCH = 1.0f;
    p->tempo = p->LAST_TEMPO = 1.0f;
    p->volume = p->LAST_VOLUME = 1.0f;
    p->priority = p->LAST_PRIORITY = 0.5f;
    p->delay = 0;
}

void playback_attach(audio_playback* p, object* owner, AudioCommon* media, void (*sync_hook)(object*)) {
    // The caller must have dropped the former back end first, since its pointer is overwritten
    // here.
    assert(media && media->owner == owner && !p->MEDIA);
    p->MEDIA = media;
    // From here playback_of finds the block, so the host operations can already answer for this
    // owner while the members are pushed below.
    registered_blocks()[owner] = p;
    p->LAST_LOOPING = media->looping;
    p->LAST_PAN = media->pan;
    p->LAST_PITCH = media->pitch;
    p->LAST_TEMPO = media->tempo;
    p->LAST_VOLUME = media->volume;
    p->LAST_PRIORITY = media->priority;
    media->sync_hook = sync_hook;
    // All six are pushed without comparison, because a new back end knows nothing of the values
    // the script set earlier.
    media->set_looping(p->looping);
    media->set_pan(p->pan);
    media->set_pitch(p->pitch);
    media->set_tempo(p->tempo);
    media->set_volume(p->volume);
    media->set_priority(p->priority);
    int32_t channels = 0;
    // If the back end cannot tell, channels keeps its former value; frequency below behaves the
    // same.
    if (media->get_channels(&channels) == 0) p->channels = static_cast<uint32_t>(channels);
    float frequency = 0;
    if (media->get_frequency(&frequency) == 0) p->frequency = frequency;
}

// Can be called repeatedly: a second call finds MEDIA null and returns. State and filename are
// left alone, so the caller decides what they become.
void playback_destroy_media(audio_playback* p, object* owner) {
    if (!p->MEDIA) return;
    delete p->MEDIA;
    p->MEDIA = nullptr;
    registered_blocks().erase(owner);
}

void playback_leave_file(audio_playback* p, object* owner) {
    // Destroying comes first, so that events posted up to the end of the old back end are dropped
    // too. The drop runs even without a back end, which removes the queued error of an earlier
    // failed open.
    playback_destroy_media(p, owner);
    audio_host_ops().drop_events(owner);
}

// The owner's address is only a search key and the object itself is not read, so a pointer to
// something other than a sound object simply finds nothing.
audio_playback* playback_of(object* owner) {
    if (!owner) return nullptr;
    auto& blocks = registered_blocks();
    auto found = blocks.find(owner);
    return found == blocks.end() ? nullptr : found->second;
}

void playback_push_changed(audio_playback* p) {
    AudioCommon* media = p->MEDIA;
    // Without a back end the LAST_ members stay as they are; playback_attach refills them later.
    if (!media) return;
    if (p->looping != p->LAST_LOOPING) media->set_looping(p->looping);
    if (p->pan != p->LAST_PAN) media->set_pan(p->pan);
    if (p->pitch != p->LAST_PITCH) media->set_pitch(p->pitch);
    if (p->tempo != p->LAST_TEMPO) media->set_tempo(p->tempo);
    if (p->volume != p->LAST_VOLUME) media->set_volume(p->volume);
    if (p->priority != p->LAST_PRIORITY) media->set_priority(p->priority);
    // Copying all six is enough, as those not pushed were already equal. Without it, a changed
    // member would be pushed again on every sync.
    p->LAST_LOOPING = p->looping;
    p->LAST_PAN = p->pan;
    p->LAST_PITCH = p->pitch;
    p->LAST_TEMPO = p->tempo;
    p->LAST_VOLUME = p->volume;
    p->LAST_PRIORITY = p->priority;
}

void playback_push_member(audio_playback* p, PlaybackMember member) {
    AudioCommon* media = p->MEDIA;
    // looping is a bool and the other five are floats, so it is handled apart from the pointer
    // selection below.
    if (member == PlaybackMember::looping) {
        if (p->looping == p->LAST_LOOPING) return;
        p->LAST_LOOPING = p->looping;
        if (media) media->set_looping(p->looping);
        return;
    }
    float* value = nullptr;
    float* last = nullptr;
    int32_t (AudioCommon::*setter)(float) = nullptr;
    // Picks the member, its LAST_ value and the matching back end method together, so that one
    // comparison and one call serve all five floats.
    switch (member) {
        case PlaybackMember::pan: value = &p->pan, last = &p->LAST_PAN, setter = &AudioCommon::set_pan; break;
        case PlaybackMember::pitch: value = &p->pitch, last = &p->LAST_PITCH, setter = &AudioCommon::set_pitch; break;
        case PlaybackMember::tempo: value = &p->tempo, last = &p->LAST_TEMPO, setter = &AudioCommon::set_tempo; break;
        case PlaybackMember::volume: value = &p->volume, last = &p->LAST_VOLUME, setter = &AudioCommon::set_volume; break;
        case PlaybackMember::priority:
            value = &p->priority, last = &p->LAST_PRIORITY, setter = &AudioCommon::set_priority;
            break;
        case PlaybackMember::looping: return;
    }
    if (*value == *last) return;
    *last = *value;
    // LAST_ has taken the value even if there is no back end. Nothing is lost, since
    // playback_attach pushes every member again.
    if (media) (media->*setter)(*value);
}

// A non-zero result from the back end means failure and reads as 0, so callers cannot tell it from
// a length of 0. playback_tell works the same way.
uint32_t playback_length(const audio_playback* p) {
    uint32_t ms = 0;
    if (!p->MEDIA || p->MEDIA->get_length(&ms) != 0) return 0;
    return ms;
}

uint32_t playback_tell(const audio_playback* p) {
    uint32_t ms = 0;
    if (!p->MEDIA || p->MEDIA->get_position(&ms) != 0) return 0;
    return ms;
}

// Without a back end state is unchanged, so a file that failed to open keeps state 5 after play.
// With one, state becomes 1 whatever the back end's play returns.
void playback_play(audio_playback* p) {
    if (!p->MEDIA) return;
    p->MEDIA->play();
    p->state = kAudioPlaying;
}

void playback_stop(audio_playback* p) {
    if (!p->MEDIA) return;
    p->MEDIA->stop();
    p->state = kAudioStopped;
}

void playback_seek(audio_playback* p, uint32_t ms) {
    if (p->MEDIA) p->MEDIA->set_position(ms);
}

MAP* playback_spectrum(const audio_playback* p, int32_t count, int32_t channel_offset) {
    if (!p->MEDIA) return nullptr;
    const int32_t n = spectrum_size(count);
    std::vector<float> values(static_cast<size_t>(n));
    // The query comes before the map is made, so a failure returns null with nothing to release.
    if (p->MEDIA->get_spectrum(values.data(), n, channel_offset) != 0) return nullptr;
    MAP* result = nullptr;
    for (int32_t i = 0; i < n; ++i)
        *static_cast<float*>(i32_ix_create__Pv__PPZ3mapii(&result, TYPE_REAL32, i)) = values[static_cast<size_t>(i)];
    return result;
}

// Sets just these five operations; post_error and drop_events, which the sound objects also use,
// are not touched here.
void add_audio_object_host_ops(AudioHostOps* ops) {
    ops->owner_state = owner_state;
    ops->owner_properties = owner_properties;
    ops->owner_media = owner_media;
    ops->set_owner_media = set_owner_media;
    ops->set_owner_filename = set_owner_filename;
}
