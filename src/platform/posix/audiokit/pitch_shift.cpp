#include "platform/posix/audiokit/pitch_shift.h"

#include <algorithm>
#include <cmath>

namespace audiokit {

void PitchShifter::set_ratio(float ratio) { ratio_ = std::clamp(ratio, 0.5f, 2.0f); }

void PitchShifter::reset() {
    std::fill(line_.begin(), line_.end(), 0.0f);
    write_ = 0;
    phase_ = 0.0;
}

float PitchShifter::read_delayed(int channel, double delay) const {
    // The newest frame is at write_ - 1; delay counts back from there, with linear interpolation.
    double at = static_cast<double>(write_) - 1.0 - delay + kLineFrames;
    size_t whole = static_cast<size_t>(at);
    float frac = static_cast<float>(at - whole);
    float a = line_[(whole % kLineFrames) * 2 + channel];
    float b = line_[((whole + 1) % kLineFrames) * 2 + channel];
    return a + (b - a) * frac;
}

void PitchShifter::process(float* stereo, size_t frames) {
    const double step = (1.0 - ratio_) / kWindowFrames;
    for (size_t i = 0; i < frames; ++i) {
        line_[write_ * 2] = stereo[i * 2];
        line_[write_ * 2 + 1] = stereo[i * 2 + 1];
        write_ = (write_ + 1) % kLineFrames;
        double second = phase_ + 0.5;
        if (second >= 1.0) second -= 1.0;
        // Each head is silent when its delay jumps (phase 0 or 1); the two gains always add up to 1.
        double gain_first = 0.5 - 0.5 * std::cos(2.0 * M_PI * phase_);
        double gain_second = 1.0 - gain_first;
        for (int c = 0; c < 2; ++c) {
            stereo[i * 2 + c] = static_cast<float>(gain_first * read_delayed(c, phase_ * kWindowFrames) +
                                                   gain_second * read_delayed(c, second * kWindowFrames));
        }
        phase_ += step;
        if (phase_ >= 1.0) phase_ -= 1.0;
        if (phase_ < 0.0) phase_ += 1.0;
    }
}

}  // namespace audiokit
