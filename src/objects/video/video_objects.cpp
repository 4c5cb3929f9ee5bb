// The natives of video, video_source, webcam and webcam_source: construction and destruction, the
// opening of a file or device, the setters and the transport methods.
#include "objects/video/video_objects.h"

#include <algorithm>
#include <cstdint>

#include "objects/video/video_media.h"
#include "support/video/media_common.h"
#include "support/video/media_webcam.h"

namespace {

// The back end of a file name, or null for an empty name or a failed open.
MediaCommon* open_file(const string* filename) {
    if (string_is_empty(filename)) return nullptr;
    return create_video_backend(string_to_wstring(filename));
}

// The camera at that position of the device list asked for width × height, or null.
MediaCommon* open_device(int32_t index, float width, float height) {
    // The device list is read afresh on each open, so index means a position in the list as it
    // stands now; the same number can name another camera once devices come or go.
    const std::vector<std::u16string> names = webcam_device_list();
    // Valid positions run from 0 to size - 1: with two cameras, index 2 gives null, and with an
    // empty list every index does.
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return nullptr;
    // The casts cut off fractions, so a width of 639.9 asks for 639.
    return create_webcam_source(names[static_cast<size_t>(index)], static_cast<int32_t>(width),
                                static_cast<int32_t>(height), false);
}

// An image buffer shows the back end's image part; its update routine keeps the stamp.
void attach_to_buffer(image_buffer* buffer, MediaCommon* media, void (*update)(void*), void* param) {
    buffer->IMAGE_OUT = media;
    // A stamp left by the former back end says nothing about the new one's frames, so counting
    // starts over.
    buffer->UPDATED = 0;
    buffer->PARAM = param;
    buffer->UPDATE_CALLBACK = update;
    // The picture is shown upright: top-down frames ask for the flip, bottom-up ones do not.
    buffer->FLIP_VERICAL = media->texture_option_a();
}

// Has to run before media_drop destroys the back end, or IMAGE_OUT would point into a destroyed
// object. UPDATE_CALLBACK and PARAM may stay set, because the update routine returns early while
// MEDIA is null.
void detach_from_buffer(image_buffer* buffer) {
    buffer->IMAGE_OUT = nullptr;  // it belonged to the back end
}

// The common part of the image buffers' update routines.
void buffer_update(image_buffer* buffer, MediaCommon* media) {
    if (!media) return;
    media->update();
    media->ended = false;  // the image buffers report no end
    // Read after update(), so that a frame taken in this very step already counts.
    buffer->UPDATED = media->frame_stamp;
}

uint32_t tell_of(MediaCommon* media) {
    int32_t ms = 0;
    // The back end reports success as 0. A failed query and a missing back end both answer 0,
    // which a caller cannot tell from a movie standing at its start.
    return media && media->tell(&ms) == 0 ? static_cast<uint32_t>(ms) : 0;
}

uint32_t length_of(MediaCommon* media) {
    int32_t ms = 0;
    return media && media->length(&ms) == 0 ? static_cast<uint32_t>(ms) : 0;
}

// Takes the address of state because the four records share no base that holds it. Without a back
// end state stays as it was, so a play request made before a successful open is dropped, not kept
// for later.
void play_media(MediaCommon* media, int32_t* state) {
    if (!media) return;
    media->play();
    *state = kVideoPlaying;
}

void stop_media(MediaCommon* media, int32_t* state) {
    if (!media) return;
    media->stop();
    *state = kVideoStopped;
}

}  // namespace

bool video_open(video* self) {
    media_drop(&self->MEDIA, &self->TEXTURE_CACHE_ENTRY);
    self->MEDIA = open_file(self->filename);
    if (self->MEDIA) {
        // The setters reach only an existing back end, so looping and volume assigned earlier live
        // in the record alone until they are handed over here.
        self->MEDIA->set_looping(self->looping);
        self->MEDIA->set_volume(self->volume);
        // Frames are uploaded only when their stamp exceeds this one. If 500 were kept from the
        // previous movie, the new one would show nothing until its own stamp passed 500.
        self->VIDEO_FRAME_UPDATED = 0;
    }
    // Runs after a failed open too, so that native falls to (0, 0) instead of keeping the old
    // picture's size.
    media_set_native(&self->base.native, self->MEDIA, &self->base);
    return self->MEDIA != nullptr;
}

bool video_source_open(video_source* self) {
    // The buffer lets go of the old image first, then the back end that owns it is destroyed, and
    // only then is a new one made and attached. After a failed open the buffer is left without a
    // picture.
    detach_from_buffer(&self->base);
    media_drop(&self->MEDIA, nullptr);
    self->MEDIA = open_file(self->filename);
    if (self->MEDIA) {
        attach_to_buffer(&self->base, self->MEDIA, video_source_update, self);
        self->MEDIA->set_looping(self->looping);
        self->MEDIA->set_volume(self->volume);
    }
    media_set_native(&self->base.native, self->MEDIA, nullptr);
    return self->MEDIA != nullptr;
}

bool webcam_open(webcam* self) {
    media_drop(&self->MEDIA, &self->TEXTURE_CACHE_ENTRY);
    // The object's own size serves as the requested capture size; the camera's answer reaches
    // native through media_set_native below.
    self->MEDIA = open_device(self->index, self->base.size.x, self->base.size.y);
    if (self->MEDIA) {
        self->WEBCAM_FRAME_UPDATED = 0;
        self->MEDIA->set_volume(self->volume);
    }
    media_set_native(&self->base.native, self->MEDIA, &self->base);
    return self->MEDIA != nullptr;
}

bool webcam_source_open(webcam_source* self) {
    detach_from_buffer(&self->base);
    media_drop(&self->MEDIA, nullptr);
    // native is both request and result: the camera is asked for it here and media_set_native
    // writes it below, so a reopen starts from what the last open left there.
    self->MEDIA = open_device(self->index, self->base.native.x, self->base.native.y);
    if (self->MEDIA) {
        attach_to_buffer(&self->base, self->MEDIA, webcam_source_update, self);
        self->MEDIA->set_volume(self->volume);
    }
    media_set_native(&self->base.native, self->MEDIA, nullptr);
    return self->MEDIA != nullptr;
}

namespace {

// The draw step's opening part: true when MEDIA exists afterwards.
template <typename Record>
bool ensure_media(Record* self, bool (*open)(Record*)) {
    // The usual path on every frame: with a back end in place, neither the retry pause nor the
    // open function is consulted.
    if (self->MEDIA) return true;
    // Within the pause the draw is skipped without touching the file or device, which keeps a
    // missing one from being tried on each frame.
    if (!media_retry_due(self)) return false;
    if (open(self)) {
        media_retry_forget(self);
        return true;
    }
    // Each further failure lengthens the wait: 250 ms, 500 ms, 1 s and so on up to 8 s.
    media_retry_failed(self);
    return false;
}

}  // namespace

int32_t video_render_callback(object* obj) {
    auto* self = reinterpret_cast<video*>(obj);
    if (!self || !ensure_media(self, video_open)) return -1;
    // Passes the addresses of the members, so that one drawing routine serves both classes and can
    // update the region and the stamp in place.
    return media_draw(obj, {&self->base, &self->MEDIA, &self->TEXTURE_CACHE_ENTRY, &self->VIDEO_FRAME_UPDATED});
}

int32_t webcam_render_callback(object* obj) {
    auto* self = reinterpret_cast<webcam*>(obj);
    if (!self || !ensure_media(self, webcam_open)) return -1;
    return media_draw(obj, {&self->base, &self->MEDIA, &self->TEXTURE_CACHE_ENTRY, &self->WEBCAM_FRAME_UPDATED});
}

void video_source_update(void* param) {
    // param is the pointer that video_source_open stored through attach_to_buffer; the cast must
    // name that same type.
    auto* self = static_cast<video_source*>(param);
    if (self) buffer_update(&self->base, self->MEDIA);
}

void webcam_source_update(void* param) {
    auto* self = static_cast<webcam_source*>(param);
    if (self) buffer_update(&self->base, self->MEDIA);
}

extern "C" {

void C1__v__PZ5video(video* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->filename = nullptr;
    self->MEDIA = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
    self->VIDEO_FRAME_UPDATED = 0;
    self->state = 0;
    self->volume = 1.0f;
    self->looping = false;
    // Construction opens nothing. With MEDIA null, the filename setter or this draw step makes the
    // back end.
    self->base.base.RENDER_CALLBACK = video_render_callback;
}

// Installs no update routine: the first successful open does that. Since buffer_update never opens
// anything, a failed file is not tried again until filename is assigned once more.
void C1__v__PZ12video_source(video_source* self) {
    if (!self) return;
    image_buffer_construct(&self->base);
    self->MEDIA = nullptr;
    self->filename = nullptr;
    self->state = 0;
    self->volume = 1.0f;
    self->looping = false;
}

void C1__v__PZ6webcam(webcam* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    // Position 0 is the first camera, so a webcam whose index is never assigned opens that one
    // from its draw step.
    self->index = 0;
    self->MEDIA = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
    self->WEBCAM_FRAME_UPDATED = 0;
    self->state = 0;
    self->volume = 1.0f;
    self->base.base.RENDER_CALLBACK = webcam_render_callback;
}

void C1__v__PZ13webcam_source(webcam_source* self) {
    if (!self) return;
    image_buffer_construct(&self->base);
    self->MEDIA = nullptr;
    // Unlike webcam there is no draw step to open it, so the default 0 takes effect only once the
    // index setter runs.
    self->index = 0;
    self->state = 0;
    self->volume = 1.0f;
}

void D1__v__PZ5video(video* self) {
    if (!self) return;
    media_drop(&self->MEDIA, &self->TEXTURE_CACHE_ENTRY);
    // The record has no field for the retry pause, which is looked up by the object's address. It
    // has to go with the object, or a later one at the same address could inherit the wait.
    media_retry_forget(self);
    D1__v__PZ9visobj_2d(&self->base);
}

void D1__v__PZ12video_source(video_source* self) {
    if (!self) return;
    detach_from_buffer(&self->base);
    media_drop(&self->MEDIA, nullptr);
    image_buffer_destroy(&self->base);
}

void D1__v__PZ6webcam(webcam* self) {
    if (!self) return;
    media_drop(&self->MEDIA, &self->TEXTURE_CACHE_ENTRY);
    media_retry_forget(self);
    D1__v__PZ9visobj_2d(&self->base);
}

void D1__v__PZ13webcam_source(webcam_source* self) {
    if (!self) return;
    detach_from_buffer(&self->base);
    media_drop(&self->MEDIA, nullptr);
    image_buffer_destroy(&self->base);
}

void on_set_filename__v__PZ5video(video* self) {
    if (!self) return;
    // A new name starts with a clean slate; otherwise its first failure would continue the old
    // file's pause, perhaps already at 8 s.
    media_retry_forget(self);
    // Notes the failure, so that the next draw step waits instead of repeating the same open at
    // once.
    if (!video_open(self)) media_retry_failed(self);
}

void on_set_filename__v__PZ12video_source(video_source* self) {
    if (self) video_source_open(self);
}

void on_set_index__v__PZ6webcam(webcam* self) {
    if (!self) return;
    media_retry_forget(self);
    if (!webcam_open(self)) media_retry_failed(self);
}

void on_set_index__v__PZ13webcam_source(webcam_source* self) {
    if (self) webcam_source_open(self);
}

// Without a back end the new volume simply stays in the record, and the next successful open
// applies it. The other volume and looping setters work the same way.
void on_set_volume__v__PZ5video(video* self) {
    if (self && self->MEDIA) self->MEDIA->set_volume(self->volume);
}
void on_set_volume__v__PZ12video_source(video_source* self) {
    if (self && self->MEDIA) self->MEDIA->set_volume(self->volume);
}
void on_set_volume__v__PZ6webcam(webcam* self) {
    if (self && self->MEDIA) self->MEDIA->set_volume(self->volume);
}
void on_set_volume__v__PZ13webcam_source(webcam_source* self) {
    if (self && self->MEDIA) self->MEDIA->set_volume(self->volume);
}

void on_set_looping__v__PZ5video(video* self) {
    if (self && self->MEDIA) self->MEDIA->set_looping(self->looping);
}
void on_set_looping__v__PZ12video_source(video_source* self) {
    if (self && self->MEDIA) self->MEDIA->set_looping(self->looping);
}

void play__v__PZ5video(video* self) {
    if (self) play_media(self->MEDIA, &self->state);
}
void play__v__PZ12video_source(video_source* self) {
    if (self) play_media(self->MEDIA, &self->state);
}
void play__v__PZ6webcam(webcam* self) {
    if (self) play_media(self->MEDIA, &self->state);
}
void play__v__PZ13webcam_source(webcam_source* self) {
    if (self) play_media(self->MEDIA, &self->state);
}

void stop__v__PZ5video(video* self) {
    if (self) stop_media(self->MEDIA, &self->state);
}
void stop__v__PZ12video_source(video_source* self) {
    if (self) stop_media(self->MEDIA, &self->state);
}
void stop__v__PZ6webcam(webcam* self) {
    if (self) stop_media(self->MEDIA, &self->state);
}
void stop__v__PZ13webcam_source(webcam_source* self) {
    if (self) stop_media(self->MEDIA, &self->state);
}

// Moves the position only; state keeps what play or stop last set.
void rewind__v__PZ5video(video* self) {
    if (self && self->MEDIA) self->MEDIA->seek(0);
}
void rewind__v__PZ12video_source(video_source* self) {
    if (self && self->MEDIA) self->MEDIA->seek(0);
}

void seek__v__PZ5videoj(video* self, uint32_t ms) {
    // The back end takes a signed position, so larger values are capped at 2147483647. Uncapped,
    // 3000000000 would turn into -1294967296.
    if (self && self->MEDIA) self->MEDIA->seek(static_cast<int32_t>(std::min<uint32_t>(ms, INT32_MAX)));
}
void seek__v__PZ12video_sourcej(video_source* self, uint32_t ms) {
    if (self && self->MEDIA) self->MEDIA->seek(static_cast<int32_t>(std::min<uint32_t>(ms, INT32_MAX)));
}

uint32_t tell__j__PZ5video(video* self) {
    return self ? tell_of(self->MEDIA) : 0;
}
uint32_t tell__j__PZ12video_source(video_source* self) {
    return self ? tell_of(self->MEDIA) : 0;
}
uint32_t length__j__PZ5video(video* self) {
    return self ? length_of(self->MEDIA) : 0;
}
uint32_t length__j__PZ12video_source(video_source* self) {
    return self ? length_of(self->MEDIA) : 0;
}

}  // extern "C"
