// MediaCommon: the base of the video back ends, an image whose pixels are replaced frame by frame by
// a movie file or a camera; and the choice of back end for a file name.
//
// The image part (the ImageData base) always describes the newest frame taken from the source. Its
// pixels are a frame buffer the back end owns and replaces only during update on the main thread;
// the threads that decode or capture never see it (they hand whole frames over by ownership).
//
// Invariants:
// - frame_stamp is 0 until the first frame and then strictly grows with each new frame: the
//   millisecond clock plus 1, or one more than the previous stamp when the clock has not moved on.
// - volume is 1.0 and every other field 0 after construction.
// - Operations return 0 on success and -1 on failure or where a back end does not support them;
//   positions and lengths are milliseconds. Back ends live on the plain heap, on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/videokit/video_decoder.h"
#include "support/images/image_data.h"

class MediaCommon : public ImageData {
public:
    MediaCommon() = default;
    // Releases the image part.
    virtual ~MediaCommon();
    MediaCommon(const MediaCommon&) = delete;
    MediaCommon& operator=(const MediaCommon&) = delete;

    // Called by owners before they drop the back end; the base does nothing and answers 0.
    virtual int32_t release_hook();
    // The per-frame step: takes a new frame, raises ended at the end. The base answers -1.
    virtual int32_t update();
    // state = 1 (play) or 2 (stop); the base answers 0.
    virtual int32_t play();
    virtual int32_t stop();
    // Stops the source and releases it; the base answers -1.
    virtual int32_t close();
    // Position requests; the base answers -1 (a camera has no position).
    virtual int32_t seek(int32_t ms);
    virtual int32_t tell(int32_t* ms);
    virtual int32_t length(int32_t* ms);
    // Store the value; 0.
    virtual int32_t set_volume(float value);
    virtual int32_t set_looping(bool value);
    // Texture options asked once when the owner makes the texture region: A asks for a vertical flip
    // of the picture (region flag 8), B for a horizontal one (flag 0x10). The base answers false.
    virtual bool texture_option_a();
    virtual bool texture_option_b();
    // Recording; no back end records, so both answer -1.
    virtual int32_t add_recorded_frame();
    virtual int32_t finish_recording();

    int32_t state = 0;          // 0 created, 1 after play, 2 after stop
    float volume = 1.0f;
    uint8_t has_audio = 0;      // the source's sound is being played
    uint8_t has_text_track = 0;
    bool looping = false;
    bool ended = false;         // raised by update at the end of the source; cleared by the owner
    int32_t duration = 0;       // ms
    int32_t sample_time = 0;    // presentation time of the newest frame, ms
    uint32_t frame_stamp = 0;
    float recording_quality = 0.0f;
    int32_t frame_rate = 0;

protected:
    // Makes the frame the image: its buffer becomes the image's pixels (the previous frame's buffer
    // goes back into *frame for the source to reuse), the image takes the frame's size and the kind,
    // the sample time and a new frame stamp are set.
    void publish_frame(videokit::VideoFrame* frame, uint32_t kind);

private:
    videokit::VideoFrame shown_;  // owns the pixels the image part points at
};

// The next frame stamp after previous: the millisecond clock plus 1, or previous + 1 when that is
// not greater.
uint32_t next_frame_stamp(uint32_t previous);

// The back end kind a file name asks for, by its extension (case-insensitive): ".mov", ".m4v" and
// ".mp4" give the top-down RGBA movie, ".avi" and ".wmv" the bottom-up BGR movie; anything else none.
enum class VideoBackendKind { None, RgbaMovie, BgrMovie };
VideoBackendKind video_backend_kind(const std::u16string& name);

// A new back end for the file, owned by the caller, or null when the name has no movie extension or
// the file cannot be opened. Each failure is logged once per name and reason; the two integers are
// not used.
MediaCommon* create_video_backend(const std::u16string& name, int32_t unused1 = 0, int32_t unused2 = 0);
