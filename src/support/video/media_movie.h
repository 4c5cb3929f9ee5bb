// MediaMovie: the back end for movie files. The picture comes from a VideoDecoder (its own thread),
// the sound from an audio back end over the same file; both follow play, stop, seek and looping.
//
// Two pixel layouts serve the two families of extensions: bottom-up BGR (image kind 3, no flip asked
// of the texture) and top-down RGBA (image kind 4, texture option A asks for the vertical flip).
//
// Picture and sound run on one clock: while the sound plays and moves on, its position is the movie's
// time (as a player's audio renderer is its reference clock), and the picture's clock is set to it
// whenever the two are more than kMaxMovieDriftMs apart. A sound that stands still (not started yet,
// ended before the picture, its device gone) holds nothing back: the picture runs on by itself.
//
// Volume: the family of movies played with BGR frames hears the volume on the logarithmic scale of
// movie_volume_attenuation; the RGBA family takes it as a plain gain.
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

// The most the picture's clock may be away from the sound's before it is set to it.
constexpr int64_t kMaxMovieDriftMs = 40;

// A volume (0 to 1) as an attenuation in hundredths of a decibel: 2000 x log10(volume), truncated
// toward zero and clamped to -10000..0, so 1 gives 0, 0.5 gives -602 and 0 gives -10000.
int32_t movie_volume_attenuation(float volume);
// The gain an attenuation stands for: 10^(attenuation / 2000), and silence at -10000 or below.
float movie_attenuation_gain(int32_t attenuation);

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
    // The back end playing the sound, null for a silent movie.
    AudioCommon* sound() const { return sound_; }

private:
    MediaMovie(std::unique_ptr<videokit::VideoDecoder> decoder, AudioCommon* sound);
    // Sets the picture's clock to the sound's when they drifted apart while both play.
    void keep_picture_with_sound();
    // The gain the sound gets for the volume.
    float sound_gain(float value) const;

    std::unique_ptr<videokit::VideoDecoder> decoder_;
    AudioCommon* sound_ = nullptr;  // owned; null for a silent movie
    videokit::VideoFrame incoming_;
    int64_t last_heard_ms_ = -1;  // the sound's position at the last update, -1 after a seek or stop
};
