// SoundStream: the inside of a Sound: its source and decoder, the worker thread that opens and
// decodes, the ring the mixer reads, and what the open found out.
//
// Invariants:
// - Fields under "Known after open" are written only by the thread running the open, before the
//   state becomes Ready (release store); other threads read them only after seeing Ready.
// - The worker touches nothing but this object's own members (never the system's slots, never
//   collected memory); the mixer reaches it only through the ring and the atomics.
// - `slot` (the channel slot playing it) is guarded by the system's mixer mutex.
// - shutdown() ends the worker (a blocked network read or connect is interrupted) and joins it;
//   nothing of the worker runs afterwards.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/audiokit/decoder.h"
#include "platform/posix/audiokit/pcm_ring.h"
#include "platform/posix/audiokit/tags.h"
#include "platform/posix/audiokit/types.h"

namespace audiokit {

class SoundStream {
public:
    // name: UTF-8 path or address; or, when from_memory, bytes (moved in).
    SoundStream(std::string name, std::vector<uint8_t> bytes, bool from_memory, Mode mode, int network_buffer_bytes);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Opens on the calling thread and, when the sound is to be played, starts decoding ahead.
    Result open_blocking();
    // Opens and decodes on the worker thread; the state is Loading or Connecting until it is done.
    void open_async();
    void shutdown();

    OpenState state() const { return static_cast<OpenState>(state_.load(std::memory_order_acquire)); }
    Result open_result() const { return static_cast<Result>(result_.load(std::memory_order_acquire)); }
    bool open_only() const { return (mode_ & MODE_OPEN_ONLY) != 0; }
    bool is_3d() const { return (mode_ & MODE_3D) != 0; }

    // Looping as the worker and mixer see it: loop mode normal and a loop count other than 0.
    bool looping() const { return loop_normal.load() && loop_count.load() != 0; }

    // OPEN_ONLY reading on the caller's thread.
    int read_frames(float* out, int max_frames);
    Result seek_frames(int64_t position);

    // ---- Known after open ----
    SoundType type = SoundType::Unknown;
    int rate = 0;
    int channels = 0;         // of decoded frames: 1 or 2
    int source_channels = 0;
    int bits = 0;
    bool network = false;
    bool seekable = false;
    int64_t source_bytes = -1;
    size_t resume_threshold = 0;  // frames the ring must hold before (re)starting output
    std::vector<TagRecord> tags;  // fixed after open; `updated` flags guarded by tag_lock
    mutable std::mutex tag_lock;

    // ---- Shared ----
    PcmRing ring;
    std::atomic<int64_t> length_frames{-1};
    std::atomic<bool> loop_normal{false};
    std::atomic<int> loop_count{-1};
    std::atomic<int> loops_done{0};
    std::atomic<bool> starving{false};
    int slot = -1;

    // Defaults for new channels (driving thread).
    float default_frequency = 0;
    float default_volume = 1;
    float default_pan = 0;
    int default_priority = 128;

private:
    Result open_now();
    Result open_playlist(StreamSource* source, const uint8_t* head, size_t head_size, int kind);
    void publish(Result result);
    bool needs_worker() const;
    void decode_loop();

    std::string name_;
    std::vector<uint8_t> bytes_;
    bool from_memory_;
    Mode mode_;
    int network_buffer_bytes_;
    std::unique_ptr<Decoder> decoder_;
    std::thread worker_;
    std::atomic<bool> quit_{false};
    std::atomic<int> state_;
    std::atomic<int> result_{OK};
};

}  // namespace audiokit
