/*
 * Answers a caller's questions about one sound by reading the SoundStream it owns; opening and
 * decoding happen in that stream. Calls that depend on what the open found out first check
 * published(), because its acquire load of the state makes the fields written by the opening
 * thread visible here. Tag flags are read and changed under the stream's tag_lock, and the playing
 * slot under the core's mixer_lock. Looping settings are atomics, so they can be changed before
 * the open is done.
 */
#include "platform/posix/audiokit/sound.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/audiokit/sound_stream.h"
#include "platform/posix/audiokit/system_core.h"

namespace audiokit {

Sound::Sound(SystemCore* core, std::unique_ptr<SoundStream> stream) : core_(core), stream_(std::move(stream)) {}

Sound::~Sound() = default;

bool Sound::published() const { return stream_->state() == OpenState::Ready; }

// The core pointer is copied first because no member of this object may be touched once
// destroy_sound has run. A refused begin_release returns at once, without end_release; an accepted
// one is paired with it.
Result Sound::release() {
    SystemCore* core = core_;
    if (!core->begin_release(this)) return ERR_INVALID_HANDLE;
    core->destroy_sound(this);
    core->end_release();
    return OK;
}

// The channel count is the source's, not that of the decoded data: a six-channel source reports 6
// here although read_data delivers at most two channels. A playlist has no audio, so it reports
// format None and 0 channels.
Result Sound::get_format(SoundType* type, SoundFormat* format, int* channels, int* bits) const {
    if (!published()) return ERR_NOT_READY;
    const SoundStream& s = *stream_;
    bool playlist = s.type == SoundType::Playlist;
    if (type) *type = s.type;
    if (format) *format = playlist ? SoundFormat::None : SoundFormat::PcmFloat;
    if (channels) *channels = playlist ? 0 : s.source_channels;
    if (bits) *bits = s.bits;
    return OK;
}

Result Sound::get_num_tags(int* count, int* updated) const {
    if (!published()) return ERR_NOT_READY;
    // The list itself is fixed after the open, but get_tag clears `updated` flags, so counting
    // them needs the lock.
    std::lock_guard<std::mutex> hold(stream_->tag_lock);
    if (count) *count = static_cast<int>(stream_->tags.size());
    if (updated)
        *updated = static_cast<int>(std::count_if(stream_->tags.begin(), stream_->tags.end(),
                                                  [](const TagRecord& t) { return t.updated; }));
    return OK;
}

// Finds one record by one of three searches, then marks it as handed out, whichever search found
// it. The name and data pointers lead into the stream's own records, so they must not be used
// after the sound is released.
Result Sound::get_tag(const char* name, int index, Tag* tag) {
    if (!tag) return ERR_INVALID_PARAM;
    if (!published()) return ERR_NOT_READY;
    std::lock_guard<std::mutex> hold(stream_->tag_lock);
    TagRecord* found = nullptr;
    if (name) {
        int seen = 0;
        for (TagRecord& record : stream_->tags) {
            if (record.name != name) continue;
            // Only records with a matching name advance `seen`: with the tags FILE, TITLE, FILE,
            // the name "FILE" and index 1 give the third record. A negative index matches nothing
            // here.
            if (seen++ == index) {
                found = &record;
                break;
            }
        }
    } else if (index < 0) {
        for (TagRecord& record : stream_->tags)
            if (record.updated) {
                found = &record;
                break;
            }
    } else if (static_cast<size_t>(index) < stream_->tags.size()) {
        found = &stream_->tags[static_cast<size_t>(index)];
    }
    if (!found) return ERR_TAG_NOT_FOUND;
    tag->type = found->type;
    tag->datatype = found->datatype;
    tag->name = found->name.c_str();
    tag->data = found->data.data();
    tag->datalen = static_cast<unsigned>(found->data.size());
    tag->updated = found->updated;
    found->updated = false;
    return OK;
}

Result Sound::get_open_state(OpenState* state, unsigned* percent_buffered, bool* starving) const {
    OpenState current = stream_->state();
    bool playing = false;
    // Slots are looked at only once the sound is Ready. A paused or ended channel does not count
    // as playing, so the state then stays Ready.
    if (current == OpenState::Ready) {
        std::lock_guard<std::mutex> hold(core_->mixer_lock);
        int slot = stream_->slot;
        playing = slot >= 0 && !core_->slots[slot].paused && !core_->slots[slot].ended;
    }
    if (state) *state = playing ? OpenState::Playing : current;
    if (percent_buffered) {
        // The ring is set up during the open, so it is not read before Ready. A playlist never
        // sets one up, hence the test for a zero capacity before dividing. With 11025 of 44100
        // frames filled the result is 25.
        size_t capacity = current == OpenState::Ready ? stream_->ring.capacity() : 0;
        *percent_buffered = capacity ? static_cast<unsigned>(stream_->ring.filled() * 100 / capacity) : 0;
    }
    if (starving) *starving = stream_->starving.load();
    return OK;
}

Result Sound::get_open_result(Result* result) const {
    if (!result) return ERR_INVALID_PARAM;
    *result = stream_->open_result();
    return OK;
}

// With both loop bits set, MODE_LOOP_NORMAL wins; with neither, looping stays as it was. Other
// mode bits are ignored, since they only count when the sound is created.
Result Sound::set_mode(Mode mode) {
    if (mode & MODE_LOOP_NORMAL)
        stream_->loop_normal = true;
    else if (mode & MODE_LOOP_OFF)
        stream_->loop_normal = false;
    return OK;
}

// The worker reads the count when it reaches the end of the data, so a change affects the next
// decision to loop, not audio already in the ring.
Result Sound::set_loop_count(int count) {
    if (count < -1) return ERR_INVALID_PARAM;
    stream_->loop_count = count;
    return OK;
}

Result Sound::get_loop_count(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    *count = stream_->loop_count;
    return OK;
}

Result Sound::get_defaults(float* frequency, float* volume, float* pan, int* priority) const {
    if (!published()) return ERR_NOT_READY;
    if (frequency) *frequency = stream_->default_frequency;
    if (volume) *volume = stream_->default_volume;
    if (pan) *pan = stream_->default_pan;
    if (priority) *priority = stream_->default_priority;
    return OK;
}

Result Sound::set_defaults(float frequency, float volume, float pan, int priority) {
    if (!published()) return ERR_NOT_READY;
    // Checked before anything is stored, so a refused call changes nothing. Volume and pan are not
    // refused but clamped: a pan of -1.5 becomes -1.
    if (frequency < 0 || priority < 0 || priority > 256) return ERR_INVALID_PARAM;
    stream_->default_frequency = frequency;
    stream_->default_volume = std::clamp(volume, 0.0f, 1.0f);
    stream_->default_pan = std::clamp(pan, -1.0f, 1.0f);
    stream_->default_priority = priority;
    return OK;
}

Result Sound::get_num_sub_sounds(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    if (!published()) return ERR_NOT_READY;
    *count = 0;
    return OK;
}

// Converts the frame count into the unit asked for. Three seconds at 44100 Hz are 132300 frames:
// 3000 ms, or 1058400 bytes as stereo float. Results too large for an unsigned are capped at
// UINT32_MAX instead of wrapping.
Result Sound::get_length(unsigned* length, TimeUnit unit) const {
    if (!length) return ERR_INVALID_PARAM;
    if (!published()) return ERR_NOT_READY;
    const SoundStream& s = *stream_;
    if (s.type == SoundType::Playlist) return ERR_UNSUPPORTED;
    if (unit == TIMEUNIT_RAWBYTES) {
        if (s.source_bytes < 0) return ERR_NO_LENGTH;
        *length = static_cast<unsigned>(std::min<int64_t>(s.source_bytes, UINT32_MAX));
        return OK;
    }
    int64_t frames = s.length_frames.load();
    if (s.network || frames < 0) return ERR_NO_LENGTH;
    int64_t value;
    switch (unit) {
        // Multiplying first keeps the fraction of a second: 22050 frames at 44100 Hz give 500 ms,
        // where dividing first would give 0.
        case TIMEUNIT_MS: value = frames * 1000 / s.rate; break;
        case TIMEUNIT_PCM: value = frames; break;
        case TIMEUNIT_PCMBYTES: value = frames * s.channels * static_cast<int64_t>(sizeof(float)); break;
        default: return ERR_INVALID_PARAM;
    }
    *length = static_cast<unsigned>(std::min<int64_t>(value, UINT32_MAX));
    return OK;
}

Result Sound::read_data(void* buffer, unsigned length, unsigned* read) {
    if (!buffer || !read) return ERR_INVALID_PARAM;
    *read = 0;
    if (!published()) return ERR_NOT_READY;
    // Without MODE_OPEN_ONLY the worker is using the decoder, and a second reader would take
    // frames away from it.
    if (!stream_->open_only() || stream_->type == SoundType::Playlist) return ERR_UNSUPPORTED;
    const unsigned frame_bytes = static_cast<unsigned>(stream_->channels * sizeof(float));
    auto* out = static_cast<float*>(buffer);
    // Rounds down to whole frames: 100 bytes of stereo hold 12 frames of 8 bytes, and the last 4
    // bytes are left untouched.
    unsigned frames = length / frame_bytes, done = 0;
    while (done < frames) {
        int got = stream_->read_frames(out + static_cast<size_t>(done) * stream_->channels, static_cast<int>(frames - done));
        // read_frames reports errors as negated result codes.
        if (got < 0) return static_cast<Result>(-got);
        if (got == 0) break;
        done += static_cast<unsigned>(got);
    }
    *read = done * frame_bytes;
    // A short last block still returns OK; the call after it gets ERR_FILE_EOF. A buffer smaller
    // than one frame returns OK with 0 bytes read.
    return done == 0 && frames > 0 ? ERR_FILE_EOF : OK;
}

Result Sound::seek_data(unsigned pcm) {
    if (!published()) return ERR_NOT_READY;
    // The decoder's position belongs to the worker in sounds that are played, so only
    // MODE_OPEN_ONLY sounds may move it here.
    if (!stream_->open_only()) return ERR_UNSUPPORTED;
    return stream_->seek_frames(pcm);
}

}  // namespace audiokit
