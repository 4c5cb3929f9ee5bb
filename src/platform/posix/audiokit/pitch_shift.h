// PitchShifter: changes the pitch of a stereo signal without changing its speed.
//
// Two read heads run through a short delay line at the pitch ratio; each head's delay sweeps across
// the line and jumps back when it reaches the end, and the two heads, half a line apart, are
// cross-faded so that every jump happens while its head is silent. Used by one thread at a time
// (the mixer, under the system's mixer mutex).
#pragma once

#include <cstddef>
#include <vector>

namespace audiokit {

class PitchShifter {
public:
    // ratio is clamped to [0.5, 2]; 1 leaves the signal as it is (apart from the line's delay).
    void set_ratio(float ratio);
    float ratio() const { return ratio_; }
    // Forgets the signal seen so far.
    void reset();
    // Shifts frames stereo frames in place.
    void process(float* stereo, size_t frames);

private:
    static constexpr size_t kWindowFrames = 2048;         // the sweep length: ~43 ms at 48 kHz
    static constexpr size_t kLineFrames = 2 * kWindowFrames;  // a power of two, above the sweep

    float read_delayed(int channel, double delay) const;

    float ratio_ = 1.0f;
    std::vector<float> line_ = std::vector<float>(kLineFrames * 2, 0.0f);
    size_t write_ = 0;
    double phase_ = 0.0;  // [0, 1): the first head's delay as a fraction of the window
};

}  // namespace audiokit
