// The audio object's natives: the playback block's operations under the audio class's names, the
// filename setter that chooses the back end, and track navigation.
#include "objects/audio/audio_object.h"

#include <cassert>

#include "support/audio/audio_backend.h"
#include "objects/core/object_exports.h"

// Gives scripts the plain sound object: each native checks for a null object and then works on the
// playback block embedded in it, mostly through the shared playback functions. Assigning a
// filename drops the old back end, opens a new one and attaches it with audio_sync_properties as
// its sync hook. From then on, member changes reach the back end through the setters or through
// that hook, which finds the block by owner and does nothing once the owner is unregistered. Track
// navigation skips the shared functions and talks to MEDIA directly, with track_count as its
// guard.
void audio_sync_properties(object* owner) {
    if (audio_playback* p = playback_of(owner)) playback_push_changed(p);
}

extern "C" {

void C1__v__PZ5audio(audio* self) {
    if (!self) return;
    object_construct(&self->base);
    playback_init(&self->playback);
}

// Destroying the back end also takes the object out of the owner table, so a later lookup by this
// owner finds no block.
void D1__v__PZ5audio(audio* self) {
    if (self) playback_destroy_media(&self->playback, &self->base);
}

// Runs after the new name is already stored in the block. The name is not compared with the old
// one, so assigning the same name again closes and reopens the file.
void on_set_filename__v__PZ5audio(audio* self) {
    if (!self) return;
    audio_playback* p = &self->playback;
    // Must come before the open: playback_attach asserts that MEDIA is null, and the events
    // dropped here must not include those of the new file.
    playback_leave_file(p, &self->base);
    if (string_is_empty(p->filename)) return;
    // The new file neither plays nor is stopped, and has not failed: what the old one did is gone.
    p->state = 0;
    AudioCommon* media = create_audio_backend(string_to_wstring(p->filename), &self->base, false, self->async);
    if (!media) {
        // The back end has logged why; the script hears of it once, like a failed asynchronous open,
        // in the sound output's own words when it was the device that failed (device_error tells).
        p->state = kAudioFailed;
        std::u16string device = audio_device_error();
        audio_host_ops().post_error(&self->base, device.empty() ? kAudioOpenErrorMessage : device.c_str());
        return;
    }
    // Reached only with a non-null back end, which playback_attach requires. It also pushes the
    // six members, so values set before any file was chosen take effect now.
    playback_attach(p, &self->base, media, audio_sync_properties);
}

// This setter and the five below run after the member was written. A value equal to its LAST_
// counterpart makes no call to the back end.
void on_set_looping__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::looping);
}
void on_set_pan__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::pan);
}
void on_set_pitch__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::pitch);
}
void on_set_tempo__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::tempo);
}
void on_set_volume__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::volume);
}
void on_set_priority__v__PZ5audio(audio* self) {
    if (self) playback_push_member(&self->playback, PlaybackMember::priority);
}

uint32_t length__j__PZ5audio(audio* self) { return self ? playback_length(&self->playback) : 0; }
uint32_t tell__j__PZ5audio(audio* self) { return self ? playback_tell(&self->playback) : 0; }
void play__v__PZ5audio(audio* self) {
    if (self) playback_play(&self->playback);
}
void stop__v__PZ5audio(audio* self) {
    if (self) playback_stop(&self->playback);
}
// Moves the position only; state keeps its value, so a stopped sound stays at 2.
void rewind__v__PZ5audio(audio* self) {
    if (self) playback_seek(&self->playback, 0);
}
void seek__v__PZ5audioj(audio* self, uint32_t ms) {
    if (self) playback_seek(&self->playback, ms);
}

// The answer 0 covers a null object, no back end, a failed query and no tracks. A non-zero answer
// therefore proves that self and MEDIA are non-null, which the four navigation methods below rely
// on.
int32_t track_count__i__PZ5audio(audio* self) {
    int32_t count = 0;
    if (!self || !self->playback.MEDIA || self->playback.MEDIA->get_track_count(&count) != 0) return 0;
    return count;
}

int32_t current_track__i__PZ5audio(audio* self) {
    int32_t track = 0;
    if (!self || !self->playback.MEDIA || self->playback.MEDIA->get_current_track(&track) != 0) return 0;
    return track;
}

// The index is passed on as given, without clamping or wrapping.
void goto_track__v__PZ5audioi(audio* self, int32_t index) {
    if (self && self->playback.MEDIA) self->playback.MEDIA->goto_track(index);
}

void track_first__v__PZ5audio(audio* self) {
    if (track_count__i__PZ5audio(self) != 0) self->playback.MEDIA->goto_track(0);
}

void track_last__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count != 0) self->playback.MEDIA->goto_track(count - 1);
}

// With 3 tracks and track 2 current, next is 3 and wraps to 0. A failed query of the current track
// counts as track 0, so the move then goes to track 1, or to 0 if there is only one.
void track_next__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count == 0) return;
    int32_t next = current_track__i__PZ5audio(self) + 1;
    self->playback.MEDIA->goto_track(next >= count ? 0 : next);
}

// With 3 tracks and track 0 current, previous is -1 and wraps to 2.
void track_previous__v__PZ5audio(audio* self) {
    int32_t count = track_count__i__PZ5audio(self);
    if (count == 0) return;
    int32_t previous = current_track__i__PZ5audio(self) - 1;
    self->playback.MEDIA->goto_track(previous < 0 ? count - 1 : previous);
}

// The object is not read, because the device error is shared by all audio objects; a null object
// gets the same answer.
string* device_error__PZ6string__PZ5audio(audio*) {
    std::u16string words = audio_device_error();
    return words.empty() ? nullptr : string_from_wstring(words);
}

string* get_tag__PZ6string__PZ5audioPZ6string(audio* self, string* key) {
    if (!self || !self->playback.MEDIA) return nullptr;
    return string_from_wstring(self->playback.MEDIA->get_tag(string_to_wstring(key)));
}

MAP* spectrum__PA_f__PZ5audioii(audio* self, int32_t count, int32_t channel_offset) {
    return self ? playback_spectrum(&self->playback, count, channel_offset) : nullptr;
}

}  // extern "C"
