// SystemCore: the state behind a System, shared by the kit's classes.
//
// Invariants:
// - mixer_lock guards the channel slots, effect placement and settings, and the listener. The
//   output callback holds it for each mix; every channel call holds it briefly. Under it a ring's
//   own mutex may be taken (never the other way round).
// - sounds_lock guards the lists of live sounds, effects and geometry and the count of releases
//   running on other threads; close() waits for that count to reach 0. It may be taken under
//   mixer_lock (to work out occlusion), never the other way round.
// - A slot is in use from play_sound to its stop; its generation changes at every stop, which
//   invalidates the handles given out for it.
// - Nothing here is collected memory; the audio thread touches only this object and the rings.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/posix/audiokit/channel.h"
#include "platform/posix/audiokit/output.h"
#include "platform/posix/audiokit/types.h"

namespace audiokit {

class Dsp;
class Geometry;
class Sound;
class SoundStream;
class System;

// Frames of output kept per channel for the spectrum (twice the largest band count).
constexpr int kHistoryFrames = 16384;
// Fastest playback rate relative to the output rate.
constexpr double kMaxRateRatio = 16.0;

struct ChannelSlot {
    uint32_t generation = 1;
    bool in_use = false;
    Sound* sound = nullptr;
    SoundStream* stream = nullptr;
    bool paused = true;
    bool mute = false;
    float volume = 1.0f;
    float pan = 0.0f;
    float frequency = 0.0f;
    int priority = 128;
    Dsp* dsp = nullptr;
    Vector3 position;
    Vector3 velocity;
    // What the geometry between a 3D sound and the listener lets through, 1 when nothing is between.
    float direct_pass = 1.0f;
    float reverb_pass = 1.0f;
    unsigned end_delay_ms = 0;
    ChannelCallback callback = nullptr;
    void* user_data = nullptr;

    // Mixer state.
    float window[4][2] = {};  // the last four source frames, for cubic interpolation
    double frac = 0.0;        // position between window[1] and window[2]
    bool waiting = true;      // holding output until the ring has filled (start, seek, underrun)
    bool ended = false;       // the end was reached (and the end delay has passed)
    bool end_pending = false; // the end notification waits for update()
    int64_t end_delay_left = -1;  // frames of end delay still to sound, -1 when not ending
    std::vector<float> history;   // kHistoryFrames stereo frames of output, circular
    size_t history_write = 0;

    // Forgets the interpolation window and any end, and waits for the ring before sounding.
    void restart_playback();
};

struct Listener {
    Vector3 position;
    Vector3 velocity;
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

class SystemCore {
public:
    // The slot a handle names, or null when the handle is stale. mixer_lock must be held.
    ChannelSlot* slot_of(int index, uint32_t generation);
    // Ends a slot's use and invalidates its handles. mixer_lock must be held.
    void stop_slot(ChannelSlot& slot);
    // Stops the sound's channel, ends its worker and frees it (no list bookkeeping).
    void destroy_sound(Sound* sound);
    // Takes the sound off the live list and counts a release under way, in one step (so that close
    // either sees the sound listed or waits for its release); false when it was not listed.
    bool begin_release(Sound* sound);
    void end_release();
    // Takes an effect or a geometry off its live list; false when it was not listed.
    bool unlist(Dsp* dsp);
    bool unlist(Geometry* geometry);
    // Works out what the geometry lets through from a 3D slot to the listener (mixer_lock held).
    void occlude(ChannelSlot& slot);
    // The output callback.
    static void mix(void* core, float* out, int frames);
    // Runs a channel's effect unless it is bypassed (mixer_lock held).
    static void apply_effect(Dsp* dsp, float* stereo, size_t frames);

    System* owner = nullptr;
    std::mutex mixer_lock;
    std::vector<ChannelSlot> slots;
    Listener listener;
    bool right_handed = false;

    Output output;
    bool library_started = false;
    bool initialised = false;
    int driver = 0;
    int rate = 48000;
    int buffer_frames = 1024;
    int buffer_count = 4;
    SpeakerMode speaker_mode = SpeakerMode::Stereo;
    unsigned stream_buffer_bytes = 16384;
    Result (*callback)(System*, SystemCallbackType, void*, void*) = nullptr;

    // Mixer scratch, used only on the audio thread.
    std::vector<float> scratch_in;
    std::vector<float> scratch_channel;

    std::mutex sounds_lock;
    std::condition_variable releases_done;
    int releases_running = 0;
    std::vector<Sound*> sounds;
    std::vector<Dsp*> dsps;
    std::vector<Geometry*> geometries;
};

}  // namespace audiokit
