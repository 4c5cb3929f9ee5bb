// MediaMovie: the operations over the decoder and the sound.
#include "support/video/media_movie.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/audio/audio_backend.h"
#include "support/core/text_codecs.h"

// Plays a movie by pairing a decoder, which supplies the frames and the picture's clock, with an
// optional audio back end over the same file. Each update lets the sound advance, corrects the
// picture's clock from it, then takes a frame and last the end signal. Play, stop and seek act on
// both halves; stop and seek also forget the last heard position, so drift is judged afresh.
int32_t movie_volume_attenuation(float volume) {
    if (!(volume > 0.0f)) return -10000;  // also a NaN
    // A volume of 0.25 gives 2000 x -0.60206 = -1204.12, cut to -1204. Volumes above 1 come out
    // positive and are clamped to 0.
    const double hundredths = std::trunc(2000.0 * std::log10(static_cast<double>(volume) + 1e-80));
    return static_cast<int32_t>(std::clamp(hundredths, -10000.0, 0.0));
}

float movie_attenuation_gain(int32_t attenuation) {
    if (attenuation <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, std::min(attenuation, 0) / 2000.0));
}

MediaMovie* MediaMovie::open(const std::u16string& path, videokit::PixelLayout layout, std::string* reason,
                             bool with_sound, videokit::MillisecondClock clock) {
    videokit::VideoDecoder::Options options;
    options.layout = layout;
    options.clock = std::move(clock);
    auto decoder = videokit::VideoDecoder::open(wide_to_utf8_string(path), options, reason);
    if (!decoder) return nullptr;
    AudioCommon* sound = nullptr;
    // Opened only once the decoder exists, so the failure return above has no sound to delete. The
    // sound may be null, which every use of sound_ tests for.
    if (with_sound && decoder->info().has_audio) sound = create_audio_backend(path, nullptr, false, false);
    return new MediaMovie(std::move(decoder), sound);
}

MediaMovie::MediaMovie(std::unique_ptr<videokit::VideoDecoder> decoder, AudioCommon* sound)
    : decoder_(std::move(decoder)), sound_(sound) {
    const videokit::StreamInfo& info = decoder_->info();
    duration = static_cast<int32_t>(std::min<int64_t>(info.duration_ms, std::numeric_limits<int32_t>::max()));
    // Adding 0.5 rounds to the nearest whole rate: 29.97 becomes 30.
    frame_rate = static_cast<int32_t>(info.frame_rate + 0.5);
    has_audio = sound_ ? 1 : 0;
    // The image has the movie's size from the start, before the first frame arrives.
    if (init(frame_kind(), info.width, info.height)) fill(0x000000FF);  // black until then
    if (sound_) {
        sound_->set_looping(false);  // the movie restarts both itself
        sound_->set_volume(sound_gain(volume));
    }
}

MediaMovie::~MediaMovie() {
    decoder_.reset();  // joins the decoder thread
    delete sound_;
}

uint32_t MediaMovie::frame_kind() const {
    return decoder_->layout() == videokit::PixelLayout::BgrBottomUp ? IMAGE_BGR : IMAGE_RGBA;
}

float MediaMovie::sound_gain(float value) const {
    // The trip through hundredths of a decibel caps the gain at 1 and mutes volumes of about 1e-5
    // and below.
    if (decoder_->layout() != videokit::PixelLayout::BgrBottomUp) return value;
    return movie_attenuation_gain(movie_volume_attenuation(value));
}

void MediaMovie::keep_picture_with_sound() {
    if (!sound_ || state != 1 || !decoder_->playing()) return;
    uint32_t heard = 0;
    if (sound_->get_position(&heard) != 0) return;
    // The first reading after a stop or seek is only stored, because -1 gives nothing to compare
    // with. If the sound then goes from 1000 to 1040 while the picture is at 1100, the drift of 60
    // exceeds 40 and the picture is set to 1040; at 1070 it would be left alone.
    const bool moving = last_heard_ms_ >= 0 && static_cast<int64_t>(heard) > last_heard_ms_;
    last_heard_ms_ = heard;
    if (!moving) return;
    const int64_t drift = decoder_->position() - static_cast<int64_t>(heard);
    if (drift > kMaxMovieDriftMs || drift < -kMaxMovieDriftMs) decoder_->follow(heard);
}

int32_t MediaMovie::update() {
    if (sound_) sound_->update();
    keep_picture_with_sound();
    // Taken before the end signal is tested, so a last frame arriving in the same update is still
    // shown.
    if (decoder_->take_frame(&incoming_)) publish_frame(&incoming_, frame_kind());
    if (decoder_->take_end()) {
        ended = true;
        if (looping) {
            // Rewinding comes before both halves restart; state stays 1 throughout.
            seek(0);
            decoder_->play();
            if (sound_) sound_->play();
        } else {
            stop();
        }
    }
    return 0;
}

int32_t MediaMovie::play() {
    MediaCommon::play();
    decoder_->play();
    if (sound_) sound_->play();
    return 0;
}

int32_t MediaMovie::stop() {
    MediaCommon::stop();
    last_heard_ms_ = -1;
    decoder_->pause();
    if (sound_) sound_->stop();
    return 0;
}

int32_t MediaMovie::close() {
    return 0;
}

int32_t MediaMovie::seek(int32_t ms) {
    last_heard_ms_ = -1;
    decoder_->seek(std::max(0, ms));
    if (sound_) sound_->set_position(static_cast<uint32_t>(std::max(0, ms)));
    return 0;
}

int32_t MediaMovie::tell(int32_t* ms) {
    if (!ms) return -1;
    *ms = static_cast<int32_t>(std::min<int64_t>(decoder_->position(), std::numeric_limits<int32_t>::max()));
    return 0;
}

int32_t MediaMovie::length(int32_t* ms) {
    if (!ms) return -1;
    *ms = duration;
    return 0;
}

int32_t MediaMovie::set_volume(float value) {
    MediaCommon::set_volume(value);
    if (sound_) sound_->set_volume(sound_gain(value));
    return 0;
}

bool MediaMovie::texture_option_a() {
    return decoder_->layout() == videokit::PixelLayout::RgbaTopDown;
}
