// The audio_effect constructor and destructor; every other method is the audio object's.
#include "objects/audio/audio_effect_object.h"

extern "C" {

// Fills a record in storage the caller supplies; a null pointer is ignored. The audio part is
// constructed first, and the effect's own members are set after it.
void C1__v__PZ12audio_effect(audio_effect* self) {
    if (!self) return;
    C1__v__PZ5audio(&self->base);
    self->ORIG_UPDATE_CALLBACK = nullptr;
    // The switches set to false here leave their effects off; the numbers beside them are starting
    // settings, not a sign that the effect is in use.
    self->chorus_enabled = false;
    self->chorus_drymix = 0.5f;
    self->chorus_wetmix1 = 0.5f;
    self->chorus_wetmix2 = 0.5f;
    self->chorus_wetmix3 = 0.5f;
    self->chorus_delay = 40.0f;
    self->chorus_rate = 0.8f;
    self->chorus_depth = 0.03f;
    self->chorus_feedback = 0.0f;
    self->distortion_enabled = false;
    self->distortion_level = 0.5f;
    self->echo_enabled = false;
    self->echo_delay = 500.0f;
    self->echo_decayratio = 0.5f;
    self->echo_drymix = 1.0f;
    self->echo_wetmix = 1.0f;
    // Dry and wet shares need not add up to 1: these two do (0.45 + 0.55), while the echo's are
    // both 1.0 and the reverb's give 0.99.
    self->flange_drymix = 0.45f;
    self->flange_wetmix = 0.55f;
    self->flange_depth = 1.0f;
    self->flange_rate = 0.1f;
    self->highpass_enabled = false;
    self->highpass_cutoff = 5000.0f;
    self->highpass_resonance = 1.0f;
    self->lowpass_enabled = false;
    self->lowpass_cutoff = 5000.0f;
    self->lowpass_resonance = 1.0f;
    self->reverb_enabled = false;
    self->reverb_roomsize = 0.5f;
    self->reverb_damp = 0.5f;
    self->reverb_wetmix = 0.33f;
    self->reverb_drymix = 0.66f;
    self->reverb_width = 1.0f;
    self->sfxreverb_preset = 0;
    self->sfxreverb_drylevel = 0.0f;
    self->sfxreverb_room = 0.0f;
    self->sfxreverb_roomhf = 0.0f;
    self->sfxreverb_roomrollofffactor = 10.0f;
    self->sfxreverb_decaytime = 1.0f;
    self->sfxreverb_decayhfratio = 0.5f;
    self->sfxreverb_reflectionslevel = -10000.0f;
    self->sfxreverb_reflectionsdelay = 0.02f;
    self->sfxreverb_reverblevel = 0.0f;
    self->sfxreverb_reverbdelay = 0.04f;
    self->sfxreverb_diffusion = 100.0f;
    self->sfxreverb_density = 100.0f;
    self->sfxreverb_hfreference = 5000.0f;
    self->sfxreverb_roomlf = 0.0f;
    self->sfxreverb_lfreference = 250.0f;
    // No DSP is created during construction. The eight handles are cleared explicitly, so that a
    // handle not yet made reads as null whatever the storage held before.
    self->CHORUS_DSP = self->DISTORTION_DSP = self->ECHO_DSP = self->FLANGE_DSP = nullptr;
    self->HIGHPASS_DSP = self->LOWPASS_DSP = self->REVERB_DSP = self->SFXREVERB_DSP = nullptr;
}

// Null is ignored, as in the constructor. The embedded base record is passed on, so the audio part
// is torn down by the class that set it up.
void D1__v__PZ12audio_effect(audio_effect* self) {
    if (self) D1__v__PZ5audio(&self->base);
}

}  // extern "C"
