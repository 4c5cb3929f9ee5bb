#include "platform/posix/audiokit/output.h"

#include <SDL.h>

#include <cstring>

namespace audiokit {

namespace {

// Main thread only: the starts and opens that set it run there.
std::string g_last_error;

// SDL's text for the call that just failed, or a plain one when SDL gave none.
void keep_error(const char* fallback) {
    const char* text = SDL_GetError();
    g_last_error = text && *text ? text : fallback;
}

}  // namespace

const std::string& Output::last_error() { return g_last_error; }

Result Output::start_library() {
    // The runtime keeps its own signal handling; SDL must not install SIGINT/SIGTERM handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's own notices (its disk driver announces itself as critical) are not the runtime's.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return OK;
    keep_error("The audio output could not be started.");
    return ERR_OUTPUT_INIT;
}

void Output::stop_library() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

int Output::driver_count() {
    int devices = SDL_GetNumAudioDevices(0);
    return devices > 1 ? devices : 1;
}

std::string Output::driver_name(int driver) {
    const char* system = SDL_GetCurrentAudioDriver();
    std::string name = system ? system : "none";
    const char* device = SDL_GetNumAudioDevices(0) > driver ? SDL_GetAudioDeviceName(driver, 0) : nullptr;
    name += ": ";
    name += driver == 0 ? "default" : (device ? device : "unknown");
    return name;
}

Result Output::open(int driver, int rate, int buffer_frames, MixFunction mix, void* context) {
    close();
    if (driver < 0 || driver >= driver_count()) return ERR_OUTPUT_DRIVERS;
    const char* device_name = driver == 0 ? nullptr : SDL_GetAudioDeviceName(driver, 0);
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(buffer_frames);
    want.callback = &Output::callback;
    want.userdata = this;
    SDL_AudioSpec have;
    mix_ = mix;
    context_ = context;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(device_name, 0, &want, &have, 0);
    if (device == 0) {
        keep_error("The audio device could not be opened.");
        return ERR_OUTPUT_CREATEBUFFER;
    }
    g_last_error.clear();
    device_ = device;
    rate_ = have.freq;
    buffer_frames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return OK;
}

void Output::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // joins the audio thread
    device_ = 0;
}

bool Output::lost() const { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void Output::callback(void* self, unsigned char* stream, int length) {
    auto* output = static_cast<Output*>(self);
    int frames = length / static_cast<int>(2 * sizeof(float));
    if (output->mix_)
        output->mix_(output->context_, reinterpret_cast<float*>(stream), frames);
    else
        memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace audiokit
