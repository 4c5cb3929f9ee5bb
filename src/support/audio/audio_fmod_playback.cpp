// The FMOD back end's playback operations: play, stop, position, the playback values and the
// spectrum. Each runs the base operation first, so the fields keep the requested values even when
// the kit refuses them.
#include <algorithm>
#include <cmath>

#include "support/audio/audio_fmod.h"
#include "support/core/error_log.h"

using namespace audiokit;

namespace {

// The kit's end notification; runs inside the kit's update on the main thread.
Result channel_callback(Channel channel, ChannelCallbackType type, void*, void*) {
    void* data = nullptr;
    channel.get_user_data(&data);
    if (type == ChannelCallbackType::End && data) static_cast<AudioFmod*>(data)->ended = true;
    return OK;
}

// Logs a failed kit call; true when it failed.
bool failed(Result result, const char* call_name) {
    if (result == OK) return false;
    audio_fmod_log_failure(LOG_WARN, call_name, result);
    return true;
}

}  // namespace

int32_t AudioFmod::play() {
    // A failed open stays failed (and keeps being reported) until the owner drops this back end.
    if (state == 5) return -1;
    AudioCommon::play();
    if (state == 4) return 0;  // the update plays once the open completes
    // A playlist is not played: the per-frame step replaces it by its first entry, which plays.
    if (redirect) return 0;
    System* system = audio_fmod_system();
    if (!system || !sound) return -1;
    if (!channel.valid()) {
        if (failed(system->play_sound(-1, sound, true, &channel), "FMOD_System_PlaySound")) return -1;
        if (failed(channel.set_user_data(this), "FMOD_Channel_SetUserData")) return -1;
        if (failed(channel.set_callback(channel_callback), "FMOD_Channel_SetCallback")) return -1;
        if (failed(system->create_dsp_by_type(DspType::PitchShift, &pitch_dsp), "FMOD_System_CreateDSPByType"))
            return -1;
        if (failed(channel.add_dsp(pitch_dsp), "FMOD_Channel_AddDSP")) return -1;
    } else {
        // Played again after it reached the end: start over rather than stay silent at the end.
        bool playing = true;
        if (channel.is_playing(&playing) == OK && !playing &&
            failed(channel.set_position(0, TIMEUNIT_MS), "FMOD_Channel_SetPosition"))
            return -1;
    }
    set_looping(looping);
    set_pan(pan);
    set_pitch(pitch);
    set_tempo(tempo);
    set_volume(volume);
    set_priority(priority);
    return failed(channel.set_paused(false), "FMOD_Channel_SetPaused") ? -1 : 0;
}

int32_t AudioFmod::stop() {
    if (state == 5) {
        play_when_ready = false;
        return -1;
    }
    AudioCommon::stop();
    if (!channel.valid()) return -1;
    // A pause: the position stays where it was.
    return failed(channel.set_paused(true), "FMOD_Channel_SetPaused") ? -1 : 0;
}

int32_t AudioFmod::reset_position() { return 0; }

int32_t AudioFmod::set_position(uint32_t ms) {
    AudioCommon::set_position(ms);
    if (!channel.valid()) return -1;
    return failed(channel.set_position(ms, TIMEUNIT_MS), "FMOD_Channel_SetPosition") ? -1 : 0;
}

int32_t AudioFmod::get_position(uint32_t* ms) {
    if (!channel.valid()) return -1;
    unsigned value = 0;
    if (failed(channel.get_position(&value, TIMEUNIT_MS), "FMOD_Channel_GetPosition")) return -1;
    *ms = value;
    return 0;
}

int32_t AudioFmod::get_length(uint32_t* ms) {
    if (!sound) return -1;
    unsigned value = 0;
    if (failed(sound->get_length(&value, TIMEUNIT_MS), "FMOD_Sound_GetLength")) return -1;
    *ms = value;
    return 0;
}

int32_t AudioFmod::set_volume(float value) {
    AudioCommon::set_volume(value);
    if (!channel.valid()) return -1;
    return failed(channel.set_volume(volume), "FMOD_Channel_SetVolume") ? -1 : 0;
}

int32_t AudioFmod::set_pan(float value) {
    AudioCommon::set_pan(value);
    if (!channel.valid()) return -1;
    return failed(channel.set_pan(pan), "FMOD_Channel_SetPan") ? -1 : 0;
}

int32_t AudioFmod::set_pitch(float value) {
    AudioCommon::set_pitch(value);
    if (!pitch_dsp) return -1;
    // The shifter is bypassed entirely at exactly 1.0.
    if (pitch != 1.0f) {
        if (failed(pitch_dsp->set_parameter(DSP_PITCHSHIFT_PITCH, pitch), "FMOD_DSP_SetParameter")) return -1;
        return failed(pitch_dsp->set_bypass(false), "FMOD_DSP_SetBypass") ? -1 : 0;
    }
    return failed(pitch_dsp->set_bypass(true), "FMOD_DSP_SetBypass") ? -1 : 0;
}

int32_t AudioFmod::set_tempo(float value) {
    AudioCommon::set_tempo(value);
    if (!channel.valid()) return -1;
    return failed(channel.set_frequency(frequency * tempo), "FMOD_Channel_SetFrequency") ? -1 : 0;
}

int32_t AudioFmod::set_priority(float value) {
    AudioCommon::set_priority(value);
    float scaled = priority * 256.0f;
    int kit_priority = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0f, 256.0f));
    if (channel.valid() && failed(channel.set_priority(kit_priority), "FMOD_Channel_SetPriority")) return -1;
    // An opening sound has no defaults yet; the open applies the priority again when it completes.
    if (!sound || state == 4) return 0;
    // Written into the sound's defaults too, so that later channels start with it.
    float default_frequency = 0, default_volume = 0, default_pan = 0;
    if (failed(sound->get_defaults(&default_frequency, &default_volume, &default_pan, nullptr), "FMOD_Sound_GetDefaults"))
        return -1;
    if (failed(sound->set_defaults(default_frequency, default_volume, default_pan, kit_priority), "FMOD_Sound_SetDefaults"))
        return -1;
    return 0;
}

int32_t AudioFmod::set_delay(uint32_t ms) {
    AudioCommon::set_delay(ms);
    if (!channel.valid()) return 0;
    return failed(channel.set_delay(DelayType::EndMs, ms, 0), "FMOD_Channel_SetDelay") ? -1 : 0;
}

int32_t AudioFmod::set_looping(bool value) {
    AudioCommon::set_looping(value);
    int count = looping ? -1 : 0;
    if (channel.valid() && failed(channel.set_loop_count(count), "FMOD_Channel_SetLoopCount")) return -1;
    if (sound && failed(sound->set_loop_count(count), "FMOD_Sound_SetLoopCount")) return -1;
    return 0;
}

int32_t AudioFmod::goto_track(int32_t index) {
    if (index >= track_count) index = 0;
    AudioCommon::goto_track(index);
    if (!channel.valid()) return -1;
    return failed(channel.set_position(static_cast<unsigned>(index), TIMEUNIT_SUBSOUND), "FMOD_Channel_SetPosition") ? -1
                                                                                                                       : 0;
}

int32_t AudioFmod::get_spectrum(float* values, int32_t count, int32_t channel_offset) {
    if (!channel.valid()) return -1;
    return failed(channel.get_spectrum(values, count, channel_offset, DspWindow::Triangle), "FMOD_Channel_GetSpectrum")
               ? -1
               : 0;
}

int32_t AudioFmod::set_stream_buffer_size(uint32_t bytes) {
    System* system = audio_fmod_system();
    if (!system) return -1;
    return failed(system->set_stream_buffer_size(bytes, TIMEUNIT_RAWBYTES), "FMOD_System_SetStreamBufferSize") ? -1 : 0;
}
