// The mix: every playing channel's stream, resampled to the output rate, through its effect, scaled
// by volume, pan, 3D distance and occlusion, summed and clipped. Runs on the output's audio thread.
#include <algorithm>
#include <cmath>

#include "platform/posix/audiokit/dsp.h"
#include "platform/posix/audiokit/sound_stream.h"
#include "platform/posix/audiokit/system_core.h"
#include "platform/posix/audiokit/vector_math.h"

namespace audiokit {

namespace {

// Cubic (Catmull-Rom) interpolation between y1 and y2 at t in [0, 1).
inline float interpolate(float y0, float y1, float y2, float y3, float t) {
    // The curve passes through y1 at t = 0 and y2 at t = 1, but may overshoot between them: 0, 1,
    // 1, 0 at t = 0.5 gives 1.125. The final clamp in mix catches what exceeds full scale.
    float c1 = 0.5f * (y2 - y0);
    float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
    return ((c3 * t + c2) * t + c1) * t + y1;
}

// Resamples source frames (channels 1 or 2) into up to frames stereo output frames at step source
// frames per output frame. Stops early when the source frames run out; reports how many were used.
int resample(ChannelSlot& slot, const float* source, size_t available, int channels, double step, float* out,
             int frames, size_t* used_out) {
    size_t used = 0;
    int i = 0;
    for (; i < frames; ++i) {
        // frac is the read position between window[1] and window[2]. It can pass 1 by several
        // frames when step is large, hence a loop: step 2 pulls two source frames per output
        // frame.
        while (slot.frac >= 1.0) {
            // Leaving with frac still at 1 or more, and the window kept, lets the next call pull
            // the missing frame first and continue without a jump.
            if (used >= available) goto done;
            for (int k = 0; k < 3; ++k) {
                slot.window[k][0] = slot.window[k + 1][0];
                slot.window[k][1] = slot.window[k + 1][1];
            }
            const float* frame = source + used * channels;
            slot.window[3][0] = frame[0];
            // A mono frame fills both sides, so everything after this point handles stereo only.
            slot.window[3][1] = channels == 2 ? frame[1] : frame[0];
            ++used;
            slot.frac -= 1.0;
        }
        const float t = static_cast<float>(slot.frac);
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = interpolate(slot.window[0][c], slot.window[1][c], slot.window[2][c], slot.window[3][c], t);
        slot.frac += step;
    }
done:
    *used_out = used;
    return i;
}

// Inverse-distance roll-off beyond one unit, and the side of the listener the sound is on.
void place_3d(const Listener& listener, bool right_handed, const Vector3& position, float* gain, float* pan) {
    // At distance 4 the gain is 0.25. The pan is the cosine of the angle between the offset and
    // the listener's right: 1 fully right, 0 ahead or behind. It falls back to 0 where that angle
    // is undefined, with the sound at the listener or forward parallel to up.
    Vector3 offset = minus(position, listener.position);
    float distance = length(offset);
    *gain = distance <= 1.0f ? 1.0f : 1.0f / distance;
    Vector3 right = right_handed ? cross(listener.forward, listener.up) : cross(listener.up, listener.forward);
    float right_length = length(right);
    *pan = distance > 1e-6f && right_length > 1e-6f ? dot(offset, right) / (distance * right_length) : 0.0f;
}

void write_history(ChannelSlot& slot, const float* stereo, int frames) {
    // An empty history means that none is being kept for this channel.
    if (slot.history.empty()) return;
    for (int i = 0; i < frames; ++i) {
        slot.history[slot.history_write * 2] = stereo[i * 2];
        slot.history[slot.history_write * 2 + 1] = stereo[i * 2 + 1];
        slot.history_write = (slot.history_write + 1) % kHistoryFrames;
    }
}

// Setting ended makes mix skip the slot from the next block on, so starving has to be cleared now;
// render_source will not get another chance to do it.
void finish(ChannelSlot& slot) {
    slot.ended = true;
    slot.end_pending = true;
    slot.end_delay_left = -1;
    slot.stream->starving = false;
}

void begin_end(ChannelSlot& slot, int rate) {
    // The cast makes the product 64-bit: 60000 ms at 48000 Hz is 2.88 billion before the division,
    // too large for a 32-bit int.
    slot.end_delay_left = static_cast<int64_t>(slot.end_delay_ms) * rate / 1000;
    if (slot.end_delay_left <= 0) finish(slot);
}

// Produces the channel's stereo signal into buffer (already zeroed); returns the frames that carry
// sound (the rest stays silent).
int render_source(SystemCore& core, ChannelSlot& slot, float* buffer, int frames) {
    SoundStream& stream = *slot.stream;
    PcmRing& ring = stream.ring;
    // The delay is counted in whole blocks: 24000 frames with blocks of 512 finish on the 47th
    // call.
    if (slot.end_delay_left >= 0) {
        slot.end_delay_left -= frames;
        if (slot.end_delay_left <= 0) finish(slot);
        return 0;
    }
    if (slot.waiting) {
        // A sound shorter than the threshold would wait forever without the producer_done test.
        // Starvation is reported only for network streams, and not while a seek is under way.
        if (ring.filled() < stream.resume_threshold && !ring.producer_done()) {
            if (stream.network && !ring.seeking()) stream.starving = true;
            return 0;
        }
        slot.waiting = false;
        stream.starving = false;
    }
    double step = std::clamp(static_cast<double>(slot.frequency) / core.rate, 0.0, kMaxRateRatio);
    // A frequency of zero or below holds the position: nothing is consumed and the channel does
    // not end.
    if (step <= 0.0) return 0;
    // Example: frac 0.5, 512 frames and 44100 to 48000 Hz (step 0.91875) give ceil(470.9) + 2 =
    // 473. Surplus frames do no harm, as only those used are consumed.
    size_t need = static_cast<size_t>(std::ceil(slot.frac + frames * step)) + 2;
    need = std::min(need, core.scratch_in.size() / 2);
    PcmRing::PeekInfo info;
    size_t got = ring.peek(core.scratch_in.data(), need, !stream.looping(), &info);
    size_t used = 0;
    int produced = resample(slot, core.scratch_in.data(), got, ring.channels(), step, buffer, frames, &used);
    ring.consume(used);
    if (produced < frames) {
        if (info.end_follows && stream.looping() && stream.seekable) {
            // Looping was switched on after the worker had already reached the end.
            ring.request_seek(0, true);
            slot.waiting = true;
        } else if (info.end_follows || info.wrap_follows) {
            // The source ends here for a channel that cannot loop back, so the end delay starts,
            // or the channel finishes at once when there is none.
            if (info.wrap_follows) ring.cut_at_wrap();
            begin_end(slot, core.rate);
        } else {
            // The ring merely ran dry. Waiting for the threshold again avoids playing in tiny
            // bursts as single frames arrive.
            slot.waiting = true;
            if (stream.network && !ring.seeking()) stream.starving = true;
        }
    }
    return produced;
}

void mix_channel(SystemCore& core, ChannelSlot& slot, float* out, int frames) {
    float* buffer = core.scratch_channel.data();
    std::fill(buffer, buffer + frames * 2, 0.0f);
    int produced = render_source(core, slot, buffer, frames);
    // The effect runs before volume and pan and sees only produced frames, so it is not fed the
    // silence of a waiting channel.
    if (produced > 0 && slot.dsp) SystemCore::apply_effect(slot.dsp, buffer, static_cast<size_t>(produced));

    float gain = slot.mute ? 0.0f : slot.volume;
    float pan = slot.pan;
    if (slot.stream->is_3d()) {
        float distance_gain = 1.0f, side = 0.0f;
        place_3d(core.listener, core.right_handed, slot.position, &distance_gain, &side);
        gain *= distance_gain * slot.direct_pass;
        pan = std::clamp(pan + side, -1.0f, 1.0f);
    }
    // Pan only lowers the far side: 0 leaves both at full gain, 0.5 gives left 0.5 and right 1.
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    for (int i = 0; i < produced; ++i) {
        buffer[i * 2] *= left;
        buffer[i * 2 + 1] *= right;
        out[i * 2] += buffer[i * 2];
        out[i * 2 + 1] += buffer[i * 2 + 1];
    }
    // The full block is written, including the silent tail, so the history keeps pace with the
    // output while a channel waits.
    write_history(slot, buffer, frames);
}

}  // namespace

void SystemCore::mix(void* context, float* out, int frames) {
    auto& core = *static_cast<SystemCore*>(context);
    std::fill(out, out + frames * 2, 0.0f);
    // Held for the whole block, so no slot, effect or listener guarded by this lock changes
    // halfway through.
    std::lock_guard<std::mutex> hold(core.mixer_lock);
    // Sized for the highest step render_source allows. The buffers only grow, so blocks of a
    // steady size stop allocating after the first.
    size_t in_frames = static_cast<size_t>(std::ceil(frames * kMaxRateRatio)) + 8;
    if (core.scratch_in.size() < in_frames * 2) core.scratch_in.resize(in_frames * 2);
    if (core.scratch_channel.size() < static_cast<size_t>(frames) * 2) core.scratch_channel.resize(frames * 2);
    for (ChannelSlot& slot : core.slots)
        if (slot.in_use && !slot.paused && !slot.ended) mix_channel(core, slot, out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The helpers above are free functions without access to Dsp's private members; SystemCore is its
// friend and reaches them on their behalf.
void SystemCore::apply_effect(Dsp* dsp, float* stereo, size_t frames) {
    if (!dsp->bypass_) dsp->process(stereo, frames);
}

void ChannelSlot::restart_playback() {
    // Clearing the window keeps frames from the old position out of the first interpolated ones.
    for (auto& frame : window) frame[0] = frame[1] = 0.0f;
    frac = 0.0;
    // The next render_source call then holds back sound until the ring has refilled.
    waiting = true;
    ended = false;
    end_pending = false;
    end_delay_left = -1;
}

}  // namespace audiokit
