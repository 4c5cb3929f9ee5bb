// Sound: one opened source (a file, bytes from memory or an http/https address), always streamed:
// a worker thread decodes ahead of the output into a ring of about one second.
//
// A sound is made by System::create_sound and lives until Sound::release (or System::close). A
// non-blocking open runs on the worker thread; until get_open_state reports Ready the sound answers
// ERR_NOT_READY to everything but get_open_state, get_open_result and release. Once Ready its format,
// length and tags are fixed (the length becomes exact when the end of the data has been decoded).
// A playlist opens as a sound of type Playlist whose "FILE" tags are its usable entries; it cannot
// be played. Network streams have no length and cannot change position.
// Release may run on any thread: it stops the sound's channel, ends a blocked network read and joins
// the worker.
#pragma once

#include <memory>

#include "platform/posix/audiokit/types.h"

namespace audiokit {

class SystemCore;
class SoundStream;

class Sound {
public:
    Result release();
    // Any pointer may be null. Decoded data is PcmFloat with channels 1 or 2 (more are mixed down);
    // bits are the source's (0 when it has no fixed size).
    Result get_format(SoundType* type, SoundFormat* format, int* channels, int* bits) const;
    // Number of tags and how many of them get_tag(nullptr, -1, ...) has not handed out yet.
    Result get_num_tags(int* count, int* updated) const;
    // name given: the index-th tag of that name (exact match). name null: index >= 0 is the index-th
    // tag, index -1 the next tag not handed out before. ERR_TAG_NOT_FOUND when there is none.
    Result get_tag(const char* name, int index, Tag* tag);
    // state: see OpenState (Playing while a channel plays the sound); percent_buffered: how full the
    // decode ring is; starving: a network stream ran out of data while playing. Pointers may be null.
    Result get_open_state(OpenState* state, unsigned* percent_buffered, bool* starving) const;
    // Why an open failed (OK while opening or when it succeeded).
    Result get_open_result(Result* result) const;
    // MODE_LOOP_NORMAL enables looping by the loop count, MODE_LOOP_OFF disables it.
    Result set_mode(Mode mode);
    // -1 loops for ever, 0 plays once, n > 0 plays n + 1 times.
    Result set_loop_count(int count);
    Result get_loop_count(int* count) const;
    // Values a new channel of this sound starts with. Defaults: the sound's rate, 1, 0, 128.
    Result get_defaults(float* frequency, float* volume, float* pan, int* priority) const;
    Result set_defaults(float frequency, float volume, float pan, int priority);
    // The kit has no multi-track sources: always 0.
    Result get_num_sub_sounds(int* count) const;
    // Length without playing. ERR_NO_LENGTH for network streams.
    Result get_length(unsigned* length, TimeUnit unit) const;
    // MODE_OPEN_ONLY sounds: decodes the next bytes of float PCM into buffer (whole frames);
    // ERR_FILE_EOF with read 0 at the end.
    Result read_data(void* buffer, unsigned length, unsigned* read);
    // MODE_OPEN_ONLY sounds: moves the next read_data to a frame position.
    Result seek_data(unsigned pcm);

private:
    friend class System;
    friend class SystemCore;
    friend class Channel;
    Sound(SystemCore* core, std::unique_ptr<SoundStream> stream);
    ~Sound();
    bool published() const;  // open finished successfully

    SystemCore* core_;
    std::unique_ptr<SoundStream> stream_;
};

}  // namespace audiokit
