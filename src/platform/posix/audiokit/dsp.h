// Dsp: an effect unit made by the system and placed on a channel. The kit has one kind, the pitch
// shifter (DspType::PitchShift, parameter DSP_PITCHSHIFT_PITCH from 0.5 to 2, default 1), which
// changes pitch without changing speed. A bypassed unit passes the signal through untouched.
// A unit serves one channel at a time; its settings are guarded by the system's mixer mutex.
#pragma once

#include "platform/posix/audiokit/pitch_shift.h"
#include "platform/posix/audiokit/types.h"

namespace audiokit {

class SystemCore;

class Dsp {
public:
    Result set_parameter(int index, float value);
    Result get_parameter(int index, float* value) const;
    Result set_bypass(bool bypass);
    Result get_bypass(bool* bypass) const;
    // Takes the unit off its channel and frees it.
    Result release();
    DspType type() const { return type_; }

private:
    friend class System;
    friend class SystemCore;
    friend class Channel;
    Dsp(SystemCore* core, DspType type) : core_(core), type_(type) {}
    ~Dsp() = default;
    // Runs the effect on stereo frames (mixer mutex held).
    void process(float* stereo, size_t frames);

    SystemCore* core_;
    DspType type_;
    bool bypass_ = false;
    float pitch_ = 1.0f;
    PitchShifter shifter_;
    int slot_ = -1;  // the channel slot it is on, -1 when on none
};

}  // namespace audiokit
