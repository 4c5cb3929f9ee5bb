// The audio object's natives and the owner operations its back ends use.
#include "objects/audio/audio_object.h"

#include <cassert>
#include <unordered_set>
#include <vector>

#include "support/audio/audio_backend.h"
#include "support/core/type_queries.h"
#include "objects/core/object_exports.h"

namespace {

// Audio objects that own a back end; main thread only. An object leaves the set when its back end
// is destroyed, so the set never names a collected object.
std::unordered_set<object*>& audio_owners() {
    static auto* owners = new std::unordered_set<object*>();
    return *owners;
}

audio* as_audio(object* owner) {
    return owner && audio_owners().count(owner) ? reinterpret_cast<audio*>(owner) : nullptr;
}

void destroy_media(audio* self) {
    if (!self->MEDIA) return;
    delete self->MEDIA;
    self->MEDIA = nullptr;
    audio_owners().erase(&self->base);
}

int32_t owner_state(object* owner) {
    audio* self = as_audio(owner);
    return self ? self->state : 0;
}

bool owner_properties(object* owner, AudioOwnerProperties* out) {
    audio* self = as_audio(owner);
    if (!self) return false;
    *out = {self->looping, self->pan, self->pitch, self->tempo, self->volume, self->priority};
    return true;
}

AudioCommon* owner_media(object* owner) {
    audio* self = as_audio(owner);
    return self ? self->MEDIA : nullptr;
}

// The back end replaces the owner's current one (which it has destroyed) by media, or by none.
void set_owner_media(object* owner, AudioCommon* media) {
    audio* self = as_audio(owner);
    if (!self) return;
    self->MEDIA = media;
    if (!media) audio_owners().erase(owner);
}

void set_owner_filename(object* owner, const std::u16string& name) {
    audio* self = as_audio(owner);
    if (!self) return;
    string_release(self->filename);
    self->filename = string_from_wstring(name);
}

// n for a requested spectrum size: the next power of two, within [64, 8192].
int32_t spectrum_size(int32_t count) {
    int32_t n = 64;
    while (n < count && n < 8192) n *= 2;
    return n;
}

}  // namespace

void add_audio_object_host_ops(AudioHostOps* ops) {
    ops->owner_state = owner_state;
    ops->owner_properties = owner_properties;
    ops->owner_media = owner_media;
    ops->set_owner_media = set_owner_media;
    ops->set_owner_filename = set_owner_filename;
}

void audio_sync_properties(object* owner) {
    audio* self = as_audio(owner);
    if (!self || !self->MEDIA) return;
    AudioCommon* media = self->MEDIA;
    if (self->looping != self->LAST_LOOPING) media->set_looping(self->looping);
    if (self->pan != self->LAST_PAN) media->set_pan(self->pan);
    if (self->pitch != self->LAST_PITCH) media->set_pitch(self->pitch);
    if (self->tempo != self->LAST_TEMPO) media->set_tempo(self->tempo);
    if (self->volume != self->LAST_VOLUME) media->set_volume(self->volume);
    if (self->priority != self->LAST_PRIORITY) media->set_priority(self->priority);
    self->LAST_LOOPING = self->looping;
    self->LAST_PAN = self->pan;
    self->LAST_PITCH = self->pitch;
    self->LAST_TEMPO = self->tempo;
    self->LAST_VOLUME = self->volume;
    self->LAST_PRIORITY = self->priority;
}

extern "C" {

void C1__v__PZ5audio(audio* self) {
    if (!self) return;
    object_construct(&self->base);
    self->MEDIA = nullptr;
    self->state = 0;
    self->filename = nullptr;
    self->bpm = 0;
    self->channels = 0;
    self->frequency = 0;
    self->looping = self->LAST_LOOPING = false;
    self->pan = self->LAST_PAN = 0;
    self->pitch = self->LAST_PITCH = 1.0f;
    self->tempo = self->LAST_TEMPO = 1.0f;
    self->volume = self->LAST_VOLUME = 1.0f;
    self->priority = self->LAST_PRIORITY = 0.5f;
    self->delay = 0;
}

void D1__v__PZ5audio(audio* self) {
    if (self) destroy_media(self);
}

void on_set_filename__v__PZ5audio(audio* self) {
    if (!self) return;
    destroy_media(self);
    if (string_is_empty(self->filename)) return;
    AudioCommon* media = create_audio_backend(string_to_wstring(self->filename), &self->base, false, self->async);
    if (!media) {
        // The back end has logged why; the script hears of it once, like a failed asynchronous open.
        self->state = kAudioFailed;
        audio_host_ops().post_error(&self->base, kAudioOpenErrorMessage);
        return;
    }
    assert(media->owner == &self->base);
    self->MEDIA = media;
    audio_owners().insert(&self->base);
    self->LAST_LOOPING = media->looping;
    self->LAST_PAN = media->pan;
    self->LAST_PITCH = media->pitch;
    self->LAST_TEMPO = media->tempo;
    self->LAST_VOLUME = media->volume;
    self->LAST_PRIORITY = media->priority;
    media->sync_hook = audio_sync_properties;
    media->set_looping(self->looping);
    media->set_pan(self->pan);
    media->set_pitch(self->pitch);
    media->set_tempo(self->tempo);
    media->set_volume(self->volume);
    media->set_priority(self->priority);
    int32_t channels = 0;
    if (media->get_channels(&channels) == 0) self->channels = static_cast<uint32_t>(channels);
    float frequency = 0;
    if (media->get_frequency(&frequency) == 0) self->frequency = frequency;
}

// The six setters share one rule: push only a value that differs from the one pushed last.
#define AUDIO_MEMBER_SETTER(member, last, setter)                 \
    void on_set_##member##__v__PZ5audio(audio* self) {            \
        if (!self || self->member == self->last) return;          \
        self->last = self->member;                                \
        if (self->MEDIA) self->MEDIA->setter(self->member);       \
    }
AUDIO_MEMBER_SETTER(looping, LAST_LOOPING, set_looping)
AUDIO_MEMBER_SETTER(pan, LAST_PAN, set_pan)
AUDIO_MEMBER_SETTER(pitch, LAST_PITCH, set_pitch)
AUDIO_MEMBER_SETTER(tempo, LAST_TEMPO, set_tempo)
AUDIO_MEMBER_SETTER(volume, LAST_VOLUME, set_volume)
AUDIO_MEMBER_SETTER(priority, LAST_PRIORITY, set_priority)
#undef AUDIO_MEMBER_SETTER

uint32_t length__j__PZ5audio(audio* self) {
    uint32_t ms = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_length(&ms) != 0) return 0;
    return ms;
}

uint32_t tell__j__PZ5audio(audio* self) {
    uint32_t ms = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_position(&ms) != 0) return 0;
    return ms;
}

void play__v__PZ5audio(audio* self) {
    if (!self || !self->MEDIA) return;
    self->MEDIA->play();
    self->state = kAudioPlaying;
}

void stop__v__PZ5audio(audio* self) {
    if (!self || !self->MEDIA) return;
    self->MEDIA->stop();
    self->state = kAudioStopped;
}

void rewind__v__PZ5audio(audio* self) {
    if (self && self->MEDIA) self->MEDIA->set_position(0);
}

void seek__v__PZ5audioj(audio* self, uint32_t ms) {
    if (self && self->MEDIA) self->MEDIA->set_position(ms);
}

int32_t track_count__i__PZ5audio(audio* self) {
    int32_t count = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_track_count(&count) != 0) return 0;
    return count;
}

int32_t current_track__i__PZ5audio(audio* self) {
    int32_t track = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_current_track(&track) != 0) return 0;
    return track;
}

void goto_track__v__PZ5audioi(audio* self, int32_t index) {
    if (self && self->MEDIA) self->MEDIA->goto_track(index);
}

void track_first__v__PZ5audio(audio* self) {
    if (track_count__i__PZ5audio(self) != 0) self->MEDIA->goto_track(0);
}

void track_last__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count != 0) self->MEDIA->goto_track(count - 1);
}

void track_next__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count == 0) return;
    int32_t next = current_track__i__PZ5audio(self) + 1;
    self->MEDIA->goto_track(next >= count ? 0 : next);
}

void track_previous__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count == 0) return;
    int32_t previous = current_track__i__PZ5audio(self) - 1;
    self->MEDIA->goto_track(previous < 0 ? count - 1 : previous);
}

string* get_tag__PZ6string__PZ5audioPZ6string(audio* self, string* key) {
    if (!self || !self->MEDIA) return nullptr;
    return string_from_wstring(self->MEDIA->get_tag(string_to_wstring(key)));
}

MAP* spectrum__PA_f__PZ5audioii(audio* self, int32_t count, int32_t channel_offset) {
    if (!self || !self->MEDIA) return nullptr;
    int32_t n = spectrum_size(count);
    std::vector<float> values(static_cast<size_t>(n));
    if (self->MEDIA->get_spectrum(values.data(), n, channel_offset) != 0) return nullptr;
    MAP* result = nullptr;
    for (int32_t i = 0; i < n; ++i)
        *static_cast<float*>(i32_ix_create__Pv__PPZ3mapii(&result, TYPE_REAL32, i)) = values[static_cast<size_t>(i)];
    return result;
}

}  // extern "C"
