// The 3D sound object: its construction, its back end and the per-step placement of its channel.
#include "objects/audio3d/audio_3d_object.h"

#include <cassert>

#include "objects/visual/visual_objects.h"
#include "support/audio/audio_fmod.h"
#include "support/geometry/visual_matrix.h"

vec3 audio_3d_world_position(const visobj_3d& self) {
    vec3 p = self.origin;
    mat4_transform_point(&self.base.world_matrix, &p);
    return p;
}

namespace {

// The object never draws anything of its own.
int32_t audio_3d_draw_step(object*) { return -1; }

object* owner_of(audio_3d* self) { return &self->base.base.base; }

// Moves the back end's channel, when it has one, to the object's world position and velocity.
void place_channel(audio_3d* self) {
    auto* fmod = dynamic_cast<AudioFmod*>(self->playback.MEDIA);
    if (!fmod || !fmod->channel.valid()) return;
    const vec3 p = audio_3d_world_position(self->base);
    const audiokit::Vector3 position{p.x, p.y, p.z};
    const audiokit::Vector3 velocity{self->base.velocity.x, self->base.velocity.y, self->base.velocity.z};
    // A channel that ended and was dropped by the kit refuses; it is placed again once it plays.
    fmod->channel.set_3d_attributes(&position, &velocity);
}

}  // namespace

void audio_3d_sync(object* owner) {
    // Only an audio_3d installs this hook, so the owner of the block is one.
    audio_playback* p = playback_of(owner);
    if (!p || !p->MEDIA) return;
    playback_push_changed(p);
    place_channel(reinterpret_cast<audio_3d*>(owner));
}

extern "C" {

void C1__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->base.base.RENDER_CALLBACK = audio_3d_draw_step;
    playback_init(&self->playback);
}

void D1__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    playback_destroy_media(&self->playback, owner_of(self));
    visobj_destroy(&self->base.base);
}

void on_set_filename__v__PZ8audio_3d(audio_3d* self) {
    if (!self) return;
    audio_playback* p = &self->playback;
    playback_leave_file(p, owner_of(self));
    if (string_is_empty(p->filename)) return;
    // Every name goes to the kit's back end: only it places sound in 3D.
    AudioCommon* media = audio_fmod_create(string_to_wstring(p->filename), owner_of(self), true, false);
    if (!media) return;
    playback_attach(p, owner_of(self), media, audio_3d_sync);
}

void on_set_looping__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::looping);
}
void on_set_pan__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::pan);
}
void on_set_pitch__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::pitch);
}
void on_set_tempo__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::tempo);
}
void on_set_volume__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::volume);
}
void on_set_priority__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::priority);
}

uint32_t length__j__PZ8audio_3d(audio_3d* self) { return self ? playback_length(&self->playback) : 0; }
uint32_t tell__j__PZ8audio_3d(audio_3d* self) { return self ? playback_tell(&self->playback) : 0; }

void play__v__PZ8audio_3d(audio_3d* self) {
    if (!self || !self->playback.MEDIA) return;
    playback_play(&self->playback);
    // Placed at once, so that the first mixed samples already come from the right place.
    place_channel(self);
}

void stop__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_stop(&self->playback);
}
void rewind__v__PZ8audio_3d(audio_3d* self) {
    if (self) playback_seek(&self->playback, 0);
}
void seek__v__PZ8audio_3dj(audio_3d* self, uint32_t ms) {
    if (self) playback_seek(&self->playback, ms);
}

MAP* spectrum__PA_f__PZ8audio_3dii(audio_3d* self, int32_t count, int32_t channel_offset) {
    return self ? playback_spectrum(&self->playback, count, channel_offset) : nullptr;
}

}  // extern "C"
