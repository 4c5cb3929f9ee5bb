// AudioQuicktime: the audio back end of the MPEG-4 audio family (".m4a", ".m4b"; ".m4p" is a
// protected file and never opens). It decodes the file's first sound track through the audio kit's
// decoder and plays it on one kit channel of the process's kit system (the one AudioFmodInit
// owns), so it needs that system to be ready.
//
// The back end opens synchronously and keeps its channel from the open on, paused until play, so
// positions can be read and set before the first play. Positions are what the output has taken
// from the sound (what is audible, not how far the decoder has read ahead). Seek, rewind and
// looping move the channel's position; looping repeats the sound without a gap and without an end.
// Tags are the file's metadata items.
//
// AudioQuicktimeInit keeps the process's list of live back ends (creation order, main thread only);
// audio_quicktime_update_all steps them once per frame, after the FMOD back ends. The channel's end
// notification (made by the kit's update on the main thread) only sets `ended`; the next update
// posts on_complete and pauses the channel, or starts it over when looping.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/audiokit/audiokit.h"
#include "support/audio/audio_backend.h"
#include "support/core/singleton.h"

class AudioQuicktimeInit : public Singleton<AudioQuicktimeInit> {
public:
    AudioQuicktimeInit();
    // Destroys every live back end, first to last, detaching each from its owner.
    ~AudioQuicktimeInit();

    bool ready = false;
};

class AudioQuicktime : public AudioCommon {
public:
    // Joins the live list.
    AudioQuicktime();
    // Ends the channel, releases the sound and leaves the live list.
    ~AudioQuicktime() override;

    int32_t update() override;
    int32_t play() override;
    int32_t stop() override;
    int32_t reset_position() override;  // does nothing
    int32_t set_position(uint32_t ms) override;
    int32_t get_position(uint32_t* ms) override;
    int32_t get_length(uint32_t* ms) override;
    int32_t set_volume(float value) override;
    int32_t set_tempo(float value) override;
    int32_t set_looping(bool value) override;
    int32_t goto_track(int32_t index) override;  // no tracks: any index becomes 0

    // Opens the file's sound track and a paused channel for it; -1 (after logging) on failure.
    virtual int32_t open_movie(const std::u16string& name);
    // Reads the file's metadata items into the tag map.
    virtual int32_t read_user_data();

    audiokit::Sound* sound = nullptr;
    audiokit::Channel channel;
};

// A new back end with the file open, or null when the kit system is not ready, the file is
// protected (".m4p") or it cannot be opened (logged). Only create_audio_backend reaches it.
AudioCommon* audio_quicktime_create(const std::u16string& name, object* owner);
// The per-frame step of every live back end, in list order.
void audio_quicktime_update_all();
// Destroys AudioQuicktimeInit (and so every live back end) when it exists; runs before the kit
// system closes.
void audio_quicktime_shutdown();
