// Output: the audio device, through SDL2, fed by a mix function on SDL's audio thread.
//
// The device always plays interleaved stereo 32-bit float at the rate asked for (SDL converts when
// the hardware differs). Driver 0 is the system's default device; drivers 1 and up are the devices
// SDL lists. Without a sound card SDL's "dummy" or "disk" driver stands in (SDL_AUDIODRIVER).
// The library is started once per Output user (start_library / stop_library pair up); SDL's own
// signal handlers are never installed.
#pragma once

#include <string>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

class Output {
public:
    // Called on the audio thread for every device buffer: fill frames stereo frames.
    using MixFunction = void (*)(void* context, float* out, int frames);

    Output() = default;
    ~Output() { close(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Starts SDL's audio subsystem (counted). ERR_OUTPUT_INIT when it cannot start.
    static Result start_library();
    static void stop_library();
    // The output library's own words for the last start or open that failed (SDL_GetError's text);
    // empty once an open succeeded. Main thread only, as the starts and opens are.
    static const std::string& last_error();
    // Number of drivers (at least 1: the default device) and the name of one.
    static int driver_count();
    static std::string driver_name(int driver);

    // Opens and starts the device. ERR_OUTPUT_DRIVERS for a driver out of range,
    // ERR_OUTPUT_CREATEBUFFER when the device cannot be opened.
    Result open(int driver, int rate, int buffer_frames, MixFunction mix, void* context);
    // Stops the audio thread and closes the device; the mix function is not called afterwards.
    void close();
    bool is_open() const { return device_ != 0; }
    // The device went away (unplugged, or the sound server stopped).
    bool lost() const;
    int rate() const { return rate_; }
    int buffer_frames() const { return buffer_frames_; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    unsigned device_ = 0;
    int rate_ = 0;
    int buffer_frames_ = 0;
    MixFunction mix_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace audiokit
