// AudioCommon: the base of every audio back end, and the choice of back end for a name.
//
// A back end has opened one file, network stream or disc for the script object that owns it (the
// owner) and plays it. AudioCommon fixes the operations the owners call, keeps the playback values
// common to all back ends and the source's tags, and gives every operation a default. Operations
// return 0 on success and -1 on failure or where a back end does not support them; values come back
// through out-arguments. Positions and lengths are milliseconds.
//
// Invariants: volume stays within [0, 1] and pitch within [0.5, 2] whatever is set; a derived back
// end calls the base operation first, so the fields always hold the last requested values even when
// the kit refused them. state: 0 constructed, 1 play requested, 2 stopped (open and ready, or paused
// by stop), 3 rewound, 4 opening (asynchronous open under way), 5 the asynchronous open failed.
// Back ends live on the plain heap and are used on the main thread only; the owner owns its back
// end, never the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct object;

// Called with the owner at the start of every update, before anything else.
using AudioSyncHook = void (*)(object* owner);

class AudioCommon {
public:
    AudioCommon() = default;
    // Releases the tags and redirect name; derived back ends release their kit resources first.
    virtual ~AudioCommon();
    AudioCommon(const AudioCommon&) = delete;
    AudioCommon& operator=(const AudioCommon&) = delete;

    // stop, then reset_position, then state 3. The script objects do not use it.
    virtual int32_t rewind();
    // The per-frame step; the base does nothing and returns -1.
    virtual int32_t update();
    // While opening (state 4) only remembers the request (play_when_ready); otherwise state 1.
    virtual int32_t play();
    // Cancels a pending play; unless opening, state 2.
    virtual int32_t stop();
    // state 3 (the back ends replace it with an operation that does nothing).
    virtual int32_t reset_position();
    virtual int32_t set_position(uint32_t ms);
    virtual int32_t get_position(uint32_t* ms);
    virtual int32_t get_length(uint32_t* ms);
    virtual int32_t set_volume(float value);   // clamped to [0, 1]
    virtual int32_t set_pan(float value);
    virtual int32_t set_pitch(float value);    // clamped to [0.5, 2]
    virtual int32_t set_tempo(float value);
    virtual int32_t set_priority(float value);
    virtual int32_t set_option(int32_t value);
    virtual int32_t set_delay(uint32_t ms);
    virtual int32_t set_looping(bool value);
    virtual int32_t get_bpm(float* value);
    virtual int32_t get_frequency(float* value);
    virtual int32_t get_channels(int32_t* value);
    virtual int32_t get_track_count(int32_t* value);
    virtual int32_t get_current_track(int32_t* value);
    virtual int32_t goto_track(int32_t index);
    virtual int32_t clear_tags();
    virtual int32_t remove_tag(const std::u16string& key);
    // The stored value, or "" when the key is missing (not an error).
    virtual std::u16string get_tag(const std::u16string& key);
    // Inserts the key, or appends value to the stored one with no separator (repeated tags of one
    // name arrive as one concatenated value).
    virtual int32_t set_tag(const std::u16string& key, const std::u16string& value);
    virtual int32_t get_spectrum(float* values, int32_t count, int32_t channel_offset);

    int32_t state = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    float tempo = 1.0f;
    float bpm = 0.0f;
    float frequency = 0.0f;
    float priority = 0.5f;
    int32_t option = 0;
    uint32_t delay = 0;
    int32_t channels = 0;
    bool looping = false;
    bool ended = false;            // the output reached the end; consumed by the next update
    bool starving = false;         // a network stream ran out of data
    bool play_when_ready = false;  // play was asked for while opening
    int32_t track_count = 0;
    int32_t current_track = 0;
    std::map<std::u16string, std::u16string> tags;  // ordered by UTF-16 code units
    AudioSyncHook sync_hook = nullptr;
    object* owner = nullptr;       // not owned; its layer receives the events
    bool is_3d = false;
    bool async = false;
    bool redirect = false;         // the source is a playlist: open redirect_name instead
    std::u16string redirect_name;
};

// The name as logs show it: an address loses its query and fragment, which may carry keys.
std::u16string audio_name_for_log(const std::u16string& name);

// A new back end for the name, owned by the caller, or null when the chosen back end cannot open the
// source (it has logged why). Names ending in ".m4a", ".m4b" or ".m4p" (any case) go to the
// QuickTime back end, everything else to the FMOD one; there is no fallback between them.
AudioCommon* create_audio_backend(const std::u16string& name, object* owner, bool is_3d, bool async);
// Why no sound can be played at all: the sound output's own words when the output device could not
// be opened at the last try (each new back end tries again), empty while it works. A back end that
// create_audio_backend did not make while this is set failed for the device, not for its file.
std::u16string audio_device_error();
