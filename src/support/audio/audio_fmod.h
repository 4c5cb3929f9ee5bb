// AudioFmod: the default audio back end, written against the runtime's audio kit (which plays the
// role of the FMOD sound kit the back end was designed for, hence the name). It plays local files,
// resources of the open packages (from memory), http/https streams and playlists.
//
// AudioFmodInit owns the process's one kit system: made on the first request for a back end,
// configured from the tuning settings, closed by audio_fmod_shutdown. Every back end registers in a
// process-wide live list (creation order) and leaves it when destroyed; audio_fmod_update_all steps
// them once per frame and runs the kit's update at most every 20 ms. Sounds are always opened as
// streams. Kit failures are logged at WARN as "<call> failed.  <kit text> (res=<code>).".
// Threads: everything runs on the main thread except the release of a sound, which runs on a
// short-lived thread of its own that touches only that sound; audio_fmod_shutdown waits for those
// releases before the kit system closes. The channel end notification only sets `ended`; the next
// update posts on_complete.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/audiokit/audiokit.h"
#include "support/audio/audio_backend.h"
#include "support/core/singleton.h"

class AudioFmodInit : public Singleton<AudioFmodInit> {
public:
    // Starts the kit system; ready only when every step succeeded (failures are logged).
    AudioFmodInit();
    // Destroys every live back end, waits for running sound releases, closes the kit system.
    ~AudioFmodInit();

    // Ready, starting the kit system again first when it could not be started before: a sound
    // device that was missing or busy may have come back since.
    bool ensure_ready();

    bool ready = false;
    // While not ready: the output layer's words for why the sound device could not be opened (or
    // a plain text when the start failed elsewhere). Empty while ready.
    std::u16string device_error;
};

// The words of the sound device's fault when the kit system could not be started at its last try,
// empty while it runs (or has not been tried).
std::u16string audio_fmod_device_error();

class AudioFmod : public AudioCommon {
public:
    AudioFmod();
    // Releases the pitch shifter, stops the channel and hands the sound to a release thread.
    ~AudioFmod() override;

    int32_t update() override;
    int32_t play() override;
    int32_t stop() override;
    int32_t reset_position() override;  // does nothing
    int32_t set_position(uint32_t ms) override;
    int32_t get_position(uint32_t* ms) override;
    int32_t get_length(uint32_t* ms) override;
    int32_t set_volume(float value) override;
    int32_t set_pan(float value) override;
    int32_t set_pitch(float value) override;
    int32_t set_tempo(float value) override;
    int32_t set_priority(float value) override;
    int32_t set_delay(uint32_t ms) override;
    int32_t set_looping(bool value) override;
    int32_t goto_track(int32_t index) override;
    int32_t get_spectrum(float* values, int32_t count, int32_t channel_offset) override;

    // The kit's read buffer of network streams opened afterwards, in bytes.
    virtual int32_t set_stream_buffer_size(uint32_t bytes);
    // Reads every tag of the sound not read yet into the tag map.
    virtual int32_t read_tags();
    // The kit reports the sound's open state as ready, or as failed.
    virtual bool is_ready();
    virtual bool is_error();
    // Runs when an open completes: a playlist sets redirect and redirect_name (and gives -1);
    // otherwise loop mode, frequency, channel count, track count and tags are read.
    virtual int32_t read_format();

    audiokit::Sound* sound = nullptr;
    audiokit::Channel channel;            // made by the first play
    audiokit::Dsp* pitch_dsp = nullptr;   // made with the channel
    int playlists_followed = 0;           // playlists that led to this back end
};

// How many playlists in a row are followed before the chain counts as a failed open (a list may
// name itself, or two lists each other).
constexpr int kMaxPlaylistChain = 5;

// A new back end with the sound opened (asynchronously when async), or null when the kit is not
// ready or the source cannot be opened. Only create_audio_backend and the 3D audio object call it.
AudioFmod* audio_fmod_create(const std::u16string& name, object* owner, bool is_3d, bool async);
// The per-frame step: every live back end's update, then the playlist replacements.
void audio_fmod_update_all();
// Ends the kit at runtime shutdown (destroys AudioFmodInit when it exists).
void audio_fmod_shutdown();
// The kit system while AudioFmodInit is ready, else null.
audiokit::System* audio_fmod_system();
// Called on the releasing thread before each sound release; null (the default) calls nothing. Tests
// hold a release there to see on which thread it runs and that shutdown waits for it.
void audio_fmod_set_release_hook(void (*hook)());

// Moves every tag of the sound not handed out yet into the back end's tag map; -1 without a sound.
int32_t audio_read_kit_tags(audiokit::Sound* sound, AudioCommon* backend);
// The English text of a kit result code ("Unknown error." for codes the kit does not have).
const char* fmod_error_text(int code);
// Logs "<call> failed.  <text> (res=<code>)." at the level.
void audio_fmod_log_failure(int level, const char* call_name, int code);
