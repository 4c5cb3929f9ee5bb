// MediaMovie: the operations over the decoder and the sound.
#include "support/video/media_movie.h"

#include <algorithm>
#include <limits>

#include "support/audio/audio_backend.h"
#include "support/core/text_codecs.h"

MediaMovie* MediaMovie::open(const std::u16string& path, videokit::PixelLayout layout, std::string* reason,
                             bool with_sound, videokit::MillisecondClock clock) {
    videokit::VideoDecoder::Options options;
    options.layout = layout;
    options.clock = std::move(clock);
    auto decoder = videokit::VideoDecoder::open(wide_to_utf8_string(path), options, reason);
    if (!decoder) return nullptr;
    AudioCommon* sound = nullptr;
    if (with_sound && decoder->info().has_audio) sound = create_audio_backend(path, nullptr, false, false);
    return new MediaMovie(std::move(decoder), sound);
}

MediaMovie::MediaMovie(std::unique_ptr<videokit::VideoDecoder> decoder, AudioCommon* sound)
    : decoder_(std::move(decoder)), sound_(sound) {
    const videokit::StreamInfo& info = decoder_->info();
    duration = static_cast<int32_t>(std::min<int64_t>(info.duration_ms, std::numeric_limits<int32_t>::max()));
    frame_rate = static_cast<int32_t>(info.frame_rate + 0.5);
    has_audio = sound_ ? 1 : 0;
    // The image has the movie's size from the start, before the first frame arrives.
    if (init(frame_kind(), info.width, info.height)) fill(0x000000FF);  // black until then
    if (sound_) {
        sound_->set_looping(false);  // the movie restarts both itself
        sound_->set_volume(volume);
    }
}

MediaMovie::~MediaMovie() {
    decoder_.reset();  // joins the decoder thread
    delete sound_;
}

uint32_t MediaMovie::frame_kind() const {
    return decoder_->layout() == videokit::PixelLayout::BgrBottomUp ? IMAGE_BGR : IMAGE_RGBA;
}

int32_t MediaMovie::update() {
    if (sound_) sound_->update();
    if (decoder_->take_frame(&incoming_)) publish_frame(&incoming_, frame_kind());
    if (decoder_->take_end()) {
        ended = true;
        if (looping) {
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
    decoder_->pause();
    if (sound_) sound_->stop();
    return 0;
}

int32_t MediaMovie::close() {
    return 0;
}

int32_t MediaMovie::seek(int32_t ms) {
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
    if (sound_) sound_->set_volume(value);
    return 0;
}

bool MediaMovie::texture_option_a() {
    return decoder_->layout() == videokit::PixelLayout::RgbaTopDown;
}
