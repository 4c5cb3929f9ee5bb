// Channel: a handle to one playing instance of a sound.
//
// A handle is a small value (system, slot, generation). It stays valid from System::play_sound until
// Channel::stop, the release of its sound, or System::close; afterwards every call returns
// ERR_INVALID_HANDLE, even when the slot has been reused for another sound. A channel that reached
// the end of its sound stays valid (is_playing reports false) until then, so its position can still
// be read and set. A handle must not be used after its system was released.
// The end notification (ChannelCallbackType::End) is made by System::update on the thread that calls
// it, once per end.
#pragma once

#include <cstdint>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

class Dsp;
class Sound;
class SystemCore;
class Channel;

using ChannelCallback = Result (*)(Channel channel, ChannelCallbackType type, void* data1, void* data2);

class Channel {
public:
    Channel() = default;

    // The handle was given by play_sound (it may have become invalid since).
    bool valid() const { return core_ != nullptr; }
    bool operator==(const Channel& other) const = default;

    // stop pauses output and keeps the position; play resumes from it.
    Result set_paused(bool paused);
    Result get_paused(bool* paused) const;
    // Volume is clamped to [0, 1].
    Result set_volume(float volume);
    Result get_volume(float* volume) const;
    // -1 full left, 0 centre (both sides at full level), 1 full right; clamped.
    Result set_pan(float pan);
    Result get_pan(float* pan) const;
    // Playback rate in Hz; the sound's own rate plays at normal speed and pitch. Changing it changes
    // speed and pitch together (resampling). Clamped to [0, 16 × the output rate].
    Result set_frequency(float frequency);
    Result get_frequency(float* frequency) const;
    // 0 (most important) to 256; kept for the caller, channels are never taken from each other.
    Result set_priority(int priority);
    Result get_priority(int* priority) const;
    Result set_mute(bool mute);
    Result get_mute(bool* mute) const;
    // DelayType::EndMs: the channel stays silent for delay_hi milliseconds after the end of the
    // sound before it reports the end. delay_lo is unused.
    Result set_delay(DelayType type, unsigned delay_hi, unsigned delay_lo);
    // -1 loops for ever, 0 plays once, n > 0 plays n + 1 times (with the sound's loop mode normal).
    // Shared with the sound: a stream plays on one channel at a time.
    Result set_loop_count(int count);
    Result get_loop_count(int* count) const;
    // The audible position: what the output has taken from the sound. TIMEUNIT_SUBSOUND positions
    // address tracks; sounds without tracks accept only 0 (the start).
    Result set_position(unsigned position, TimeUnit unit);
    Result get_position(unsigned* position, TimeUnit unit) const;
    Result set_user_data(void* data);
    Result get_user_data(void** data) const;
    Result set_callback(ChannelCallback callback);
    // Adds the effect to the end of the channel's chain (one effect per channel).
    Result add_dsp(Dsp* dsp);
    // Ends the channel; the handle becomes invalid.
    Result stop();
    // True while the channel exists and has not reached the end (paused channels are playing).
    Result is_playing(bool* playing) const;
    // Spectrum of the channel's output over the last 2 × count output frames: count a power of two
    // from 64 to 8192, channel_offset 0 (left) or 1 (right).
    Result get_spectrum(float* values, int count, int channel_offset, DspWindow window) const;
    // Position and velocity of a 3D sound, in the listener's coordinates.
    Result set_3d_attributes(const Vector3* position, const Vector3* velocity);
    // The position and velocity last set (the origin until set); a null pointer skips that value.
    Result get_3d_attributes(Vector3* position, Vector3* velocity) const;
    // How much of a 3D sound the geometry between it and the listener takes away, 0 (nothing) to 1
    // (all), as the last update, play or move found it. The direct part scales what is heard; the
    // kit has no reverb, so the reverb part is only reported.
    Result get_3d_occlusion(float* direct, float* reverb) const;
    Result get_current_sound(Sound** sound) const;

private:
    friend class System;
    friend class SystemCore;
    Channel(SystemCore* core, int index, uint32_t generation) : core_(core), index_(index), generation_(generation) {}

    SystemCore* core_ = nullptr;
    int index_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace audiokit
