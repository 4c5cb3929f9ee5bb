// audio_effect: an audio object that carries a set of effect parameters (chorus, distortion, echo,
// flange, high-pass, low-pass, reverb and environmental reverb) with their usual defaults. The
// parameters are stored for scripts to read and write; nothing applies them to the sound, so an
// audio_effect plays exactly as a plain audio object does, through the audio object's natives.
//
// Invariants: the eight DSP handles and ORIG_UPDATE_CALLBACK stay null (no effect unit is ever made).
#pragma once

#include <cstdint>

#include "objects/audio/audio_object.h"

struct audio_effect {
    audio base;
    void* ORIG_UPDATE_CALLBACK;
    bool chorus_enabled;
    float chorus_drymix;
    float chorus_wetmix1;
    float chorus_wetmix2;
    float chorus_wetmix3;
    float chorus_delay;
    float chorus_rate;
    float chorus_depth;
    float chorus_feedback;
    bool distortion_enabled;
    float distortion_level;
    bool echo_enabled;
    float echo_delay;
    float echo_decayratio;
    float echo_drymix;
    float echo_wetmix;
    bool flange_enabled;
    float flange_drymix;
    float flange_wetmix;
    float flange_depth;
    float flange_rate;
    bool highpass_enabled;
    float highpass_cutoff;
    float highpass_resonance;
    bool lowpass_enabled;
    float lowpass_cutoff;
    float lowpass_resonance;
    bool reverb_enabled;
    float reverb_roomsize;
    float reverb_damp;
    float reverb_wetmix;
    float reverb_drymix;
    float reverb_width;
    int32_t sfxreverb_preset;
    float sfxreverb_drylevel;
    float sfxreverb_room;
    float sfxreverb_roomhf;
    float sfxreverb_roomrollofffactor;
    float sfxreverb_decaytime;
    float sfxreverb_decayhfratio;
    float sfxreverb_reflectionslevel;
    float sfxreverb_reflectionsdelay;
    float sfxreverb_reverblevel;
    float sfxreverb_reverbdelay;
    float sfxreverb_diffusion;
    float sfxreverb_density;
    float sfxreverb_hfreference;
    float sfxreverb_roomlf;
    float sfxreverb_lfreference;
    void* CHORUS_DSP;
    void* DISTORTION_DSP;
    void* ECHO_DSP;
    void* FLANGE_DSP;
    void* HIGHPASS_DSP;
    void* LOWPASS_DSP;
    void* REVERB_DSP;
    void* SFXREVERB_DSP;
};

extern "C" {
// The audio construction, then the effect parameters' defaults. flange_enabled keeps the value the
// allocation gave it (zeroed memory: false).
void C1__v__PZ12audio_effect(audio_effect* self);
// Destroys the back end, as the audio destructor does.
void D1__v__PZ12audio_effect(audio_effect* self);
}
