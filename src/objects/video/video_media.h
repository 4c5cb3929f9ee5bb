// Pieces the four movie and camera classes share: dropping a back end, the native size after an
// open, the pause between failed opens of the draw step, and the draw step itself over the members
// video and webcam have in common.
//
// Invariant: a texture region is never kept after the back end whose pixels its fill callback reads
// was destroyed (media_drop gives both back together).
#pragma once

#include <cstdint>

#include "objects/video/video_objects.h"

class MediaCommon;

// The members of video and webcam that the draw step works on.
struct MediaView {
    visobj_2d* visual;
    MediaCommon** media;
    TextureRegion** region;
    uint32_t* frame_updated;
};

// Release hook, then destroys the back end; gives back the region when there is one (may be null).
void media_drop(MediaCommon** media, TextureRegion** region);
// native = the back end's image size, or (0, 0) without one; a visual object of size (0, 0) takes it.
void media_set_native(vec2* native, const MediaCommon* media, visobj_2d* visual);

// Whether the draw step may try to open again now: true unless the last try failed less than the
// pause ago.
bool media_retry_due(const void* owner);
// Records a failed try: the next one waits the pause, which doubles from 250 ms up to 8 s.
void media_retry_failed(const void* owner);
// Forgets the owner's tries (a successful open, a new file or device, destruction).
void media_retry_forget(const void* owner);

// The draw step of video and webcam once MEDIA exists: update the back end, post on_complete for an
// end, make or keep the region (texture options asked when it is made), mark it for upload when the
// frame stamp grew, upload and write the quad. 0 to draw, -1 to skip.
int32_t media_draw(object* owner, const MediaView& view);
