// The movie and camera script classes: video and webcam draw the current frame of a movie file or a
// camera as a textured rectangle in the 2D scene; video_source and webcam_source are image buffers
// whose picture is that frame, for image processing and for other objects.
//
// Invariants:
// - MEDIA is null or a back end the object owns (destroyed by the next open and by the destructor,
//   release hook first).
// - video_source/webcam_source: IMAGE_OUT is null or MEDIA's image part; it is never released by the
//   image buffer (the destructor forgets it before the image buffer's destruction runs).
// - video/webcam: TEXTURE_CACHE_ENTRY is null or a region the object owns, of the kind and size of
//   MEDIA's image; it is given back on every new open and by the destructor. The FRAME_UPDATED member
//   is the frame stamp last uploaded into it: a frame is uploaded only when the stamp grew.
// - state is only what play and stop last set (1 playing, 2 stopped); reaching the end of a movie
//   posts one on_complete, and the movie then stops or, when looping, restarts from 0.
// - A file or device that fails to open leaves MEDIA null and native (0, 0); video and webcam try
//   again from their draw step with a growing pause (250 ms doubling to 8 s), and the back end logs
//   each kind of failure once.
// Main thread only. Every export accepts a null object and then does nothing (or answers 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/images/image_buffer_object.h"
#include "objects/visual/visual_objects.h"
#include "renderers/texture_manager.h"
#include "support/values/string_utils.h"

class MediaCommon;

struct video {
    visobj_2d base;
    string* filename;
    MediaCommon* MEDIA;
    TextureRegion* TEXTURE_CACHE_ENTRY;
    uint32_t VIDEO_FRAME_UPDATED;
    int32_t state;
    float volume;
    bool looping;
};

struct video_source {
    image_buffer base;
    MediaCommon* MEDIA;
    string* filename;
    int32_t state;
    float volume;
    bool looping;
};

struct webcam {
    visobj_2d base;
    int32_t index;
    MediaCommon* MEDIA;
    TextureRegion* TEXTURE_CACHE_ENTRY;
    uint32_t WEBCAM_FRAME_UPDATED;
    int32_t state;
    float volume;
};

struct webcam_source {
    image_buffer base;
    MediaCommon* MEDIA;
    int32_t index;
    int32_t state;
    float volume;
};

// The values of state.
constexpr int32_t kVideoPlaying = 1;
constexpr int32_t kVideoStopped = 2;

// The opening steps run by the setters (and, for video and webcam, by the draw step while MEDIA is
// null): drop the back end, then make one from filename / index. True when a back end was made.
bool video_open(video* self);
bool video_source_open(video_source* self);
bool webcam_open(webcam* self);
bool webcam_source_open(webcam_source* self);

// The draw steps (RENDER_CALLBACK of video and webcam): open when needed (within the retry pause),
// bring the newest frame into the texture region and write the quad. 0 to draw, -1 to skip.
int32_t video_render_callback(object* self);
int32_t webcam_render_callback(object* self);

// The image buffers' update routine (UPDATE_CALLBACK, param: the object): steps the back end and
// takes its frame stamp as UPDATED.
void video_source_update(void* param);
void webcam_source_update(void* param);

extern "C" {
// The base's construction, then volume 1.0 and every other member 0; video and webcam install their
// draw step as RENDER_CALLBACK.
void C1__v__PZ5video(video* self);
void C1__v__PZ12video_source(video_source* self);
void C1__v__PZ6webcam(webcam* self);
void C1__v__PZ13webcam_source(webcam_source* self);
// Destroy the back end (and give back the texture region), then the base's destruction.
void D1__v__PZ5video(video* self);
void D1__v__PZ12video_source(video_source* self);
void D1__v__PZ6webcam(webcam* self);
void D1__v__PZ13webcam_source(webcam_source* self);

// Setters: open the new file or device; pass volume or looping to the back end.
void on_set_filename__v__PZ5video(video* self);
void on_set_filename__v__PZ12video_source(video_source* self);
void on_set_index__v__PZ6webcam(webcam* self);
void on_set_index__v__PZ13webcam_source(webcam_source* self);
void on_set_volume__v__PZ5video(video* self);
void on_set_volume__v__PZ12video_source(video_source* self);
void on_set_volume__v__PZ6webcam(webcam* self);
void on_set_volume__v__PZ13webcam_source(webcam_source* self);
void on_set_looping__v__PZ5video(video* self);
void on_set_looping__v__PZ12video_source(video_source* self);

// With a back end: play (state 1), stop (state 2), seek to 0, seek to ms; without one nothing.
void play__v__PZ5video(video* self);
void play__v__PZ12video_source(video_source* self);
void play__v__PZ6webcam(webcam* self);
void play__v__PZ13webcam_source(webcam_source* self);
void stop__v__PZ5video(video* self);
void stop__v__PZ12video_source(video_source* self);
void stop__v__PZ6webcam(webcam* self);
void stop__v__PZ13webcam_source(webcam_source* self);
void rewind__v__PZ5video(video* self);
void rewind__v__PZ12video_source(video_source* self);
void seek__v__PZ5videoj(video* self, uint32_t ms);
void seek__v__PZ12video_sourcej(video_source* self, uint32_t ms);
// Position and length in ms; 0 without a back end or when it cannot tell.
uint32_t tell__j__PZ5video(video* self);
uint32_t tell__j__PZ12video_source(video_source* self);
uint32_t length__j__PZ5video(video* self);
uint32_t length__j__PZ12video_source(video_source* self);
}
