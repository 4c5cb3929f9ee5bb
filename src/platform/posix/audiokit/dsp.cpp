/*
 * Puts a lock and a lifetime around a pitch shifter that the mix runs on one channel's signal.
 * Setters and getters take mixer_lock, which the mix already holds when it reaches process, so
 * process takes no lock itself and a changed setting lands between two mixed blocks.
 */
#include "platform/posix/audiokit/dsp.h"

#include <algorithm>

#include "platform/posix/audiokit/system_core.h"

namespace audiokit {

Result Dsp::set_parameter(int index, float value) {
    if (index != DSP_PITCHSHIFT_PITCH) return ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    // Out-of-range values are pulled in, not refused: 3.0 is stored as 2.0, and get_parameter then
    // returns 2.0.
    pitch_ = std::clamp(value, 0.5f, 2.0f);
    shifter_.set_ratio(pitch_);
    return OK;
}

Result Dsp::get_parameter(int index, float* value) const {
    if (index != DSP_PITCHSHIFT_PITCH || !value) return ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    *value = pitch_;
    return OK;
}

Result Dsp::set_bypass(bool bypass) {
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    if (bypass_ && !bypass) shifter_.reset();  // no stale signal when the effect comes back
    bypass_ = bypass;
    return OK;
}

Result Dsp::get_bypass(bool* bypass) const {
    if (!bypass) return ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    *bypass = bypass_;
    return OK;
}

Result Dsp::release() {
    SystemCore* core = core_;
    {
        // The slot must let go under the lock before the delete, or the mix could still call
        // process on freed memory.
        std::lock_guard<std::mutex> hold(core->mixer_lock);
        if (slot_ >= 0 && core->slots[slot_].dsp == this) core->slots[slot_].dsp = nullptr;
        slot_ = -1;
    }
    if (!core->unlist(this)) return ERR_INVALID_HANDLE;
    delete this;
    return OK;
}

void Dsp::process(float* stereo, size_t frames) { shifter_.process(stereo, frames); }

}  // namespace audiokit
