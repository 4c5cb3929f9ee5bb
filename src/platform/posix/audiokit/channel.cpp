/*
 * Carries out each call on a playing channel by finding the mixer's slot for the handle and
 * reading or changing it while the mixer mutex is held. The handle stores no playback state
 * itself, so copies of it act on the same slot. Null result pointers are refused before the lock
 * is taken and so are reported ahead of a stale handle. Volume, pan, frequency and priority are
 * clamped instead of refused. Loop count and position belong to the slot's stream, and the
 * spectrum copies its samples under the lock but is computed after it.
 */
#include "platform/posix/audiokit/channel.h"

#include <algorithm>
#include <vector>

#include "platform/posix/audiokit/dsp.h"
#include "platform/posix/audiokit/sound_stream.h"
#include "platform/posix/audiokit/spectrum.h"
#include "platform/posix/audiokit/system_core.h"

namespace audiokit {

namespace {

// Runs body with the handle's slot under the mixer mutex; ERR_INVALID_HANDLE for a stale handle.
template <class Body>
Result with_slot(SystemCore* core, int index, uint32_t generation, Body body) {
    // A default-constructed handle has no core. The bodies below may use core_ without testing it,
    // because they run only once this check has passed.
    if (!core) return ERR_INVALID_HANDLE;
    // Held from the lookup until body returns, so no other Channel call can stop the slot between
    // the generation check and the change. The mutex is not recursive: a body that called a
    // Channel method would deadlock. The slot reference must not be kept after body returns.
    std::lock_guard<std::mutex> hold(core->mixer_lock);
    ChannelSlot* slot = core->slot_of(index, generation);
    if (!slot) return ERR_INVALID_HANDLE;
    return body(*slot);
}

}  // namespace

Result Channel::set_paused(bool paused) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.paused = paused;
        return OK;
    });
}

Result Channel::get_paused(bool* paused) const {
    if (!paused) return ERR_INVALID_PARAM;
    // With a stale handle the body never runs, so *paused keeps its old value.
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *paused = s.paused;
        return OK;
    });
}

Result Channel::set_volume(float volume) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // The clamped level is what is stored: after set_volume(1.5) get_volume gives 1.0.
        s.volume = std::clamp(volume, 0.0f, 1.0f);
        return OK;
    });
}

Result Channel::get_volume(float* volume) const {
    if (!volume) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *volume = s.volume;
        return OK;
    });
}

Result Channel::set_pan(float pan) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.pan = std::clamp(pan, -1.0f, 1.0f);
        return OK;
    });
}

Result Channel::get_pan(float* pan) const {
    if (!pan) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *pan = s.pan;
        return OK;
    });
}

Result Channel::set_frequency(float frequency) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // The limit follows the output rate, not the sound's own: with a ratio of 16 and output at
        // 48000 Hz, anything above 768000 Hz is stored as 768000.
        float highest = static_cast<float>(core_->rate * kMaxRateRatio);
        s.frequency = std::clamp(frequency, 0.0f, highest);
        return OK;
    });
}

Result Channel::get_frequency(float* frequency) const {
    if (!frequency) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *frequency = s.frequency;
        return OK;
    });
}

Result Channel::set_priority(int priority) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.priority = std::clamp(priority, 0, 256);
        return OK;
    });
}

Result Channel::get_priority(int* priority) const {
    if (!priority) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *priority = s.priority;
        return OK;
    });
}

Result Channel::set_mute(bool mute) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // Kept apart from the volume, so unmuting brings back the level set before or during the
        // mute.
        s.mute = mute;
        return OK;
    });
}

Result Channel::get_mute(bool* mute) const {
    if (!mute) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *mute = s.mute;
        return OK;
    });
}

Result Channel::set_delay(DelayType type, unsigned delay_hi, unsigned) {
    if (type != DelayType::EndMs) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.end_delay_ms = delay_hi;
        return OK;
    });
}

Result Channel::set_loop_count(int count) {
    // Refused before the slot is touched, so the earlier count stays in force.
    if (count < -1) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.stream->loop_count = count;
        return OK;
    });
}

Result Channel::get_loop_count(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *count = s.stream->loop_count;
        return OK;
    });
}

// Converts the position to frames, checks that the stream can seek, and only then touches
// playback. A refused unit or an unseekable stream therefore leaves the channel playing as it was.
Result Channel::set_position(unsigned position, TimeUnit unit) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        SoundStream& stream = *s.stream;
        int64_t frames;
        switch (unit) {
            // Widened to 64 bits before multiplying, since milliseconds times rate soon exceeds 32
            // bits. 1500 ms at 44100 Hz is 66150 frames.
            case TIMEUNIT_MS: frames = static_cast<int64_t>(position) * stream.rate / 1000; break;
            case TIMEUNIT_PCM: frames = position; break;
            // Bytes are counted as float samples and rounded down to a whole frame: stereo has 8
            // bytes per frame, so byte 100 gives frame 12.
            case TIMEUNIT_PCMBYTES: frames = position / (stream.channels * static_cast<int64_t>(sizeof(float))); break;
            case TIMEUNIT_SUBSOUND:
                // Sources have no tracks: track 0 is the whole sound.
                if (position != 0) return ERR_INVALID_PARAM;
                frames = 0;
                break;
            default: return ERR_INVALID_PARAM;
        }
        if (!stream.seekable) return ERR_NOT_SEEKABLE;
        // A negative length means it is not known, and the request is then passed on unclamped.
        // Otherwise a position past the end becomes the end.
        int64_t length = stream.length_frames.load();
        if (length >= 0) frames = std::min(frames, length);
        s.restart_playback();
        stream.ring.request_seek(frames, false);
        return OK;
    });
}

Result Channel::get_position(unsigned* position, TimeUnit unit) const {
    if (!position) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        SoundStream& stream = *s.stream;
        // Integer division rounds down here as in set_position, so times may not survive a round
        // trip: 1 ms at 44100 Hz is 44 frames, and 44 frames read back as 0 ms. The 64-bit value
        // is clamped before narrowing, so a large byte position stays at the highest unsigned
        // value instead of wrapping round.
        int64_t frames = stream.ring.read_position();
        int64_t value;
        switch (unit) {
            case TIMEUNIT_MS: value = frames * 1000 / stream.rate; break;
            case TIMEUNIT_PCM: value = frames; break;
            case TIMEUNIT_PCMBYTES: value = frames * stream.channels * static_cast<int64_t>(sizeof(float)); break;
            case TIMEUNIT_SUBSOUND: value = 0; break;
            default: return ERR_INVALID_PARAM;
        }
        *position = static_cast<unsigned>(std::clamp<int64_t>(value, 0, UINT32_MAX));
        return OK;
    });
}

Result Channel::set_user_data(void* data) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // Only the pointer is stored; what it points to remains the caller's to keep alive and
        // free.
        s.user_data = data;
        return OK;
    });
}

Result Channel::get_user_data(void** data) const {
    if (!data) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *data = s.user_data;
        return OK;
    });
}

Result Channel::set_callback(ChannelCallback callback) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        s.callback = callback;
        return OK;
    });
}

Result Channel::add_dsp(Dsp* dsp) {
    if (!dsp) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // An effect's slot_ is the index of the channel holding it, negative when it has none.
        // Adding it again to the same channel is allowed and merely resets its shifter.
        if (dsp->slot_ >= 0 && dsp->slot_ != index_) return ERR_INVALID_PARAM;  // on another channel
        // The replaced effect must be detached, or its slot_ would still name this channel and a
        // later add_dsp on another one would refuse it.
        if (s.dsp && s.dsp != dsp) s.dsp->slot_ = -1;
        s.dsp = dsp;
        dsp->slot_ = index_;
        // Starts the effect without state left from audio it processed earlier.
        dsp->shifter_.reset();
        return OK;
    });
}

Result Channel::stop() {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        core_->stop_slot(s);
        return OK;
    });
}

Result Channel::is_playing(bool* playing) const {
    if (!playing) return ERR_INVALID_PARAM;
    *playing = false;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *playing = !s.ended;
        return OK;
    });
}

Result Channel::get_spectrum(float* values, int count, int channel_offset, DspWindow window) const {
    // A value with a single bit set shares no bit with the value below it, so the mask test
    // accepts 64 (64 & 63 is 0) and refuses 96 (96 & 95 is 64).
    if (!values || count < kSpectrumMinValues || count > kSpectrumMaxValues || (count & (count - 1)) != 0 ||
        channel_offset < 0 || channel_offset > 1)
        return ERR_INVALID_PARAM;
    // Allocated before the lock is taken, and transformed after it is released, so the mixer mutex
    // is held only for the copy.
    std::vector<float> samples(static_cast<size_t>(count) * 2);
    Result result = with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // The newest 2 × count frames of the chosen side, oldest first.
        size_t n = samples.size();
        // history_write is the frame after the newest one. Adding kHistoryFrames first keeps the
        // unsigned subtraction from wrapping, which needs 2 × count to be no more than
        // kHistoryFrames. The history is interleaved stereo, hence the index times 2 plus the
        // side.
        size_t start = (s.history_write + kHistoryFrames - n) % kHistoryFrames;
        for (size_t i = 0; i < n; ++i) samples[i] = s.history[((start + i) % kHistoryFrames) * 2 + channel_offset];
        return OK;
    });
    if (result != OK) return result;
    return compute_spectrum(samples.data(), count, window, values);
}

Result Channel::set_3d_attributes(const Vector3* position, const Vector3* velocity) {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // A null pointer leaves that value as it was, so position and velocity can be set
        // separately.
        if (position) s.position = *position;
        if (velocity) s.velocity = *velocity;
        // Recomputed at once, after the new position is stored, so get_3d_occlusion needn't wait
        // for the next update.
        core_->occlude(s);
        return OK;
    });
}

Result Channel::get_3d_attributes(Vector3* position, Vector3* velocity) const {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        if (position) *position = s.position;
        if (velocity) *velocity = s.velocity;
        return OK;
    });
}

Result Channel::get_3d_occlusion(float* direct, float* reverb) const {
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        // The slot keeps the share that passes, the caller gets the share taken away: a pass of
        // 0.25 is reported as 0.75.
        if (direct) *direct = 1.0f - s.direct_pass;
        if (reverb) *reverb = 1.0f - s.reverb_pass;
        return OK;
    });
}

Result Channel::get_current_sound(Sound** sound) const {
    if (!sound) return ERR_INVALID_PARAM;
    return with_slot(core_, index_, generation_, [&](ChannelSlot& s) {
        *sound = s.sound;
        return OK;
    });
}

}  // namespace audiokit
