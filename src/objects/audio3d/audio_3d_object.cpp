// The 3D sound object: its construction, its back end and the per-step placement of its channel.
#include "objects/audio3d/audio_3d_object.h"

#include <cassert>
#include <vector>

#include "objects/visual/visual_objects.h"
#include "support/audio/audio_fmod.h"
#include "support/core/type_queries.h"
#include "support/geometry/visual_matrix.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

vec3 audio_3d_world_position(const visobj_3d& self) {
    vec3 p = self.origin;
    mat4_transform_point(&self.base.world_matrix, &p);
    return p;
}

namespace {

constexpr int32_t kSpectrumMin = 64;
constexpr int32_t kSpectrumMax = 8192;

// The object never draws anything of its own.
int32_t audio_3d_draw_step(object*) { return -1; }

audio_3d* as_audio_3d(object* self) { return reinterpret_cast<audio_3d*>(self); }

// The compare-push-copy of the six playback members; the setters run only for changed members.
void push_changed_members(audio_3d* self) {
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

// The smallest power of two not below count, kept within the spectrum's limits.
int32_t spectrum_size(int32_t count) {
    int32_t n = kSpectrumMin;
    while (n < count && n < kSpectrumMax) n *= 2;
    return n;
}

// Moves the back end's channel, when it has one, to the object's world position and velocity.
void place_channel(audio_3d* self) {
    auto* fmod = dynamic_cast<AudioFmod*>(self->MEDIA);
    if (!fmod || !fmod->channel.valid()) return;
    const vec3 p = audio_3d_world_position(self->base);
    const audiokit::Vector3 position{p.x, p.y, p.z};
    const audiokit::Vector3 velocity{self->base.velocity.x, self->base.velocity.y, self->base.velocity.z};
    // A channel that ended and was dropped by the kit refuses; it is placed again once it plays.
    fmod->channel.set_3d_attributes(&position, &velocity);
}

}  // namespace

void audio_3d_sync(object* owner) {
    audio_3d* self = as_audio_3d(owner);
    if (!self || !self->MEDIA) return;
    push_changed_members(self);
    place_channel(self);
}

extern "C" {

void C1__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->base.base.RENDER_CALLBACK = audio_3d_draw_step;
    self->MEDIA = nullptr;
    self->state = 0;
    self->filename = nullptr;
    self->bpm = 0;
    self->channels = 0;
    self->frequency = 0;
    self->looping = false;
    self->pan = 0;
    self->pitch = 1;
    self->tempo = 1;
    self->volume = 1;
    self->priority = 0.5f;
    self->delay = 0;
    self->LAST_LOOPING = false;
    self->LAST_PAN = 0;
    self->LAST_PITCH = 1;
    self->LAST_TEMPO = 1;
    self->LAST_VOLUME = 1;
    self->LAST_PRIORITY = 0.5f;
}

void D1__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    delete self->MEDIA;
    self->MEDIA = nullptr;
    visobj_destroy(&self->base.base);
}

void on_set_filename__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    delete self->MEDIA;
    self->MEDIA = nullptr;
    if (string_is_empty(self->filename)) return;
    // Every name goes to the kit's back end: only it places sound in 3D.
    AudioCommon* media = audio_fmod_create(string_to_wstring(self->filename), &self->base.base.base, true, false);
    if (!media) return;
    assert(media->owner == &self->base.base.base);
    self->MEDIA = media;
    self->LAST_LOOPING = media->looping;
    self->LAST_PAN = media->pan;
    self->LAST_PITCH = media->pitch;
    self->LAST_TEMPO = media->tempo;
    self->LAST_VOLUME = media->volume;
    self->LAST_PRIORITY = media->priority;
    media->sync_hook = audio_3d_sync;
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

void on_set_looping__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->looping == self->LAST_LOOPING) return;
    self->LAST_LOOPING = self->looping;
    if (self->MEDIA) self->MEDIA->set_looping(self->looping);
}

void on_set_pan__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->pan == self->LAST_PAN) return;
    self->LAST_PAN = self->pan;
    if (self->MEDIA) self->MEDIA->set_pan(self->pan);
}

void on_set_pitch__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->pitch == self->LAST_PITCH) return;
    self->LAST_PITCH = self->pitch;
    if (self->MEDIA) self->MEDIA->set_pitch(self->pitch);
}

void on_set_tempo__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->tempo == self->LAST_TEMPO) return;
    self->LAST_TEMPO = self->tempo;
    if (self->MEDIA) self->MEDIA->set_tempo(self->tempo);
}

void on_set_volume__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->volume == self->LAST_VOLUME) return;
    self->LAST_VOLUME = self->volume;
    if (self->MEDIA) self->MEDIA->set_volume(self->volume);
}

void on_set_priority__v__PZ8audio_3d(audio_3d* self) {
    if (!self || self->priority == self->LAST_PRIORITY) return;
    self->LAST_PRIORITY = self->priority;
    if (self->MEDIA) self->MEDIA->set_priority(self->priority);
}

uint32_t length__j__PZ8audio_3d(audio_3d* self) {
    uint32_t ms = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_length(&ms) != 0) return 0;
    return ms;
}

uint32_t tell__j__PZ8audio_3d(audio_3d* self) {
    uint32_t ms = 0;
    if (!self || !self->MEDIA || self->MEDIA->get_position(&ms) != 0) return 0;
    return ms;
}

void play__v__PZ8audio_3d(audio_3d* self) {
    if (!self || !self->MEDIA) return;
    self->MEDIA->play();
    self->state = 1;
    // Placed at once, so that the first mixed samples already come from the right place.
    place_channel(self);
}

void stop__v__PZ8audio_3d(audio_3d* self) {
    if (!self || !self->MEDIA) return;
    self->MEDIA->stop();
    self->state = 2;
}

void rewind__v__PZ8audio_3d(audio_3d* self) {
    if (self && self->MEDIA) self->MEDIA->set_position(0);
}

void seek__v__PZ8audio_3dj(audio_3d* self, uint32_t ms) {
    if (self && self->MEDIA) self->MEDIA->set_position(ms);
}

MAP* spectrum__PA_f__PZ8audio_3dii(audio_3d* self, int32_t count, int32_t channel_offset) {
    if (!self || !self->MEDIA) return nullptr;
    const int32_t n = spectrum_size(count);
    std::vector<float> values(static_cast<size_t>(n));
    if (self->MEDIA->get_spectrum(values.data(), n, channel_offset) != 0) return nullptr;
    MAP* result = nullptr;
    for (int32_t i = 0; i < n; ++i)
        *static_cast<float*>(i32_ix_create__Pv__PPZ3mapii(&result, TYPE_REAL32, i)) = values[static_cast<size_t>(i)];
    return result;
}

}  // extern "C"
