// native_video: a movie played by a media player (support/nativemedia) in the object's child window.
//
// Invariant: MEDIA is null or the player the object owns, and then HWND is that player's window
// (0 when the player has none); filename is null whenever no player could be made for it. state
// changes only through play (playing) and stop (stopped). Main thread only.
#pragma once

#include <cstdint>

#include "objects/nativewin/native_window_object.h"

struct native_video {
    native_window base;
    string* filename;
    void* MEDIA;  // the NativeMediaCommon player, owned
    int32_t state;
    float volume;
    bool looping;
};

// Posts on_complete for a player's owner to the owner's layer (the players' end-of-media poster).
void native_video_post_end(void* owner);

extern "C" {
// native_window construction, then volume 1, no file, state 0, looping false, no player.
void C1__v__PZ12native_video(native_video* self);
// Closes and destroys the player (and with it its window), then as native_window.
void D1__v__PZ12native_video(native_video* self);
// Drops the old player and makes one for the new file (none: filename null); native becomes the
// movie's size, and size follows it when it was (0, 0).
void on_set_filename__v__PZ12native_video(native_video* self);
// With a player: the volume as set (unclamped) / looping.
void on_set_volume__v__PZ12native_video(native_video* self);
void on_set_looping__v__PZ12native_video(native_video* self);
// With a player: play then state playing / pause then state stopped / back to the start / to the
// position in milliseconds.
void play__v__PZ12native_video(native_video* self);
void stop__v__PZ12native_video(native_video* self);
void rewind__v__PZ12native_video(native_video* self);
void seek__v__PZ12native_videoj(native_video* self, uint32_t milliseconds);
// The player's position / length in milliseconds; 0 without player or when it cannot tell.
uint32_t tell__j__PZ12native_video(native_video* self);
uint32_t length__j__PZ12native_video(native_video* self);
}
