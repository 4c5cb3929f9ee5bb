// MediaMovie: the back end for movie files. The picture comes from a VideoDecoder (its own thread),
// the sound from an audio back end over the same file; both follow play, stop, seek and looping.
//
// Two pixel layouts serve the two families of extensions: bottom-up BGR (image kind 3, no flip asked
// of the texture) and top-down RGBA (image kind 4, texture option A asks for the vertical flip).
//
// Invariants: the image part shows the newest frame taken from the decoder; ended is raised once for
// each time playback runs past the last frame, after which the movie restarts from 0 when looping is
// set and stops (state 2) otherwise.
#pragma once

#include <memory>
#include <string>

#include "platform/posix/videokit/video_decoder.h"
#include "support/video/media_common.h"

class AudioCommon;

class MediaMovie : public MediaCommon {
public:
    // Opens the file (an absolute path) for that layout, paused at 0, with its sound when it has an
    // audio stream and with_sound is set. Null with the reason in *reason when the picture cannot be
    // decoded. clock: the decoder's clock (empty: the steady clock).
    static MediaMovie* open(const std::u16string& path, videokit::PixelLayout layout, std::string* reason,
                            bool with_sound = true, videokit::MillisecondClock clock = {});
    ~MediaMovie() override;

    int32_t update() override;
    int32_t play() override;
    int32_t stop() override;
    int32_t close() override;
    int32_t seek(int32_t ms) override;
    int32_t tell(int32_t* ms) override;
    int32_t length(int32_t* ms) override;
    int32_t set_volume(float value) override;
    bool texture_option_a() override;

    // The image kind of this movie's frames.
    uint32_t frame_kind() const;

private:
    MediaMovie(std::unique_ptr<videokit::VideoDecoder> decoder, AudioCommon* sound);

    std::unique_ptr<videokit::VideoDecoder> decoder_;
    AudioCommon* sound_ = nullptr;  // owned; null for a silent movie
    videokit::VideoFrame incoming_;
};
