// System: the audio kit's root object: the output device, the mixer, and the factory of sounds,
// channels, effects and geometry.
//
// Life cycle: create → (driver queries, set_speaker_mode, set_dsp_buffer_size,
// set_software_format: before init) → init (opens the output) → create_sound / play_sound / update
// ... → close (stops the output, releases every sound, effect and geometry still alive, after
// waiting for releases running on other threads) → release. Output is stereo 32-bit float at the
// software rate (48000 Hz unless set), mixed on SDL's audio thread.
// Threads: the system is driven from one thread (the caller's "main" thread); Sound::release may
// run on others. The audio thread and the sounds' worker threads only touch the kit's own memory.
// Channel end notifications reach the caller only through update().
#pragma once

#include <string>

#include "platform/posix/audiokit/channel.h"
#include "platform/posix/audiokit/dsp.h"
#include "platform/posix/audiokit/geometry.h"
#include "platform/posix/audiokit/sound.h"
#include "platform/posix/audiokit/types.h"

namespace audiokit {

class System;
using SystemCallback = Result (*)(System* system, SystemCallbackType type, void* data1, void* data2);

class System {
public:
    // Makes a system and starts the output library. ERR_OUTPUT_INIT when it cannot start.
    static Result create(System** system);
    // The output library's words for the last failed start of the library (create) or open of the
    // device (init), empty after an open succeeded: why no sound can be played at all.
    static const std::string& output_error();
    // Closes the system when initialised and frees it.
    Result release();

    Result get_num_drivers(int* count) const;
    // Capabilities (none are reported: 0) and the speaker mode of the driver (stereo).
    Result get_driver_caps(int driver, unsigned* caps, SpeakerMode* speaker_mode) const;
    // The driver's name ("<output library driver>: <device>"), cut to fit name_length bytes with NUL.
    Result get_driver_info(int driver, char* name, int name_length) const;
    // Kept for callers; the kit always mixes to stereo.
    Result set_speaker_mode(SpeakerMode mode);
    // Output buffer length in frames (64 to 8192); the count is kept for callers.
    Result set_dsp_buffer_size(unsigned length, int count);
    // Output rate (8000 to 192000 Hz). The format, channel counts and resampler are kept for
    // callers: the kit always mixes 32-bit float stereo with cubic interpolation.
    Result set_software_format(int rate, SoundFormat format, int output_channels, int max_input_channels,
                               Resampler resampler);
    Result get_software_format(int* rate, SoundFormat* format, int* channels) const;
    // Opens the output on the selected driver and makes max_channels channel slots (1 to 4095).
    // ERR_OUTPUT_CREATEBUFFER when the device cannot be opened.
    Result init(int max_channels, InitFlags flags);
    Result close();
    // Read buffer of network streams opened afterwards; unit TIMEUNIT_RAWBYTES.
    Result set_stream_buffer_size(unsigned size, TimeUnit unit);
    Result set_callback(SystemCallback callback);
    // Selects the output driver; reopens the output when initialised.
    Result set_driver(int driver);
    // Works out again what geometry lets through to the listener from each 3D channel, delivers
    // channel end notifications and recovers a lost output device (calling the system
    // callback with DeviceListChanged). Call regularly from the driving thread.
    Result update();

    // Opens a sound. name_or_data: a UTF-8 name (a path or an http/https address), a UTF-16 name with
    // MODE_UNICODE, or bytes with MODE_OPEN_MEMORY (info->length bytes, copied). With
    // MODE_NONBLOCKING the call returns at once and the open continues on the sound's worker thread;
    // otherwise the result is the open's. Audio CD names ("D:") give ERR_UNSUPPORTED.
    Result create_sound(const void* name_or_data, Mode mode, const CreateSoundInfo* info, Sound** sound);
    // Starts a sound on a channel (channel_index -1: any free one), paused when asked. A stream plays
    // on one channel at a time: playing it again stops its channel and restarts it from the start.
    Result play_sound(int channel_index, Sound* sound, bool paused, Channel* channel);
    Result create_dsp_by_type(DspType type, Dsp** dsp);
    Result create_geometry(int max_polygons, int max_vertices, Geometry** geometry);
    // Listener 0 only. Null pointers leave the value as it was.
    Result set_3d_listener_attributes(int listener, const Vector3* position, const Vector3* velocity,
                                      const Vector3* forward, const Vector3* up);
    Result get_channels_playing(int* count) const;

private:
    System() = default;
    ~System() = default;

    SystemCore* core_ = nullptr;
};

}  // namespace audiokit
