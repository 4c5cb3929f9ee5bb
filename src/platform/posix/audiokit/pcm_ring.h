// PcmRing: decoded frames on their way from a sound's worker thread to the mixer.
//
// Invariants (all state is guarded by the ring's own mutex):
// - Frames are interleaved float samples, `channels` per frame, in a circular store of `capacity`
//   frames. The stored frames are described, in order, by chunks that carry the source position
//   (in frames) of their first frame; a chunk marked `wrapped` starts a new pass of a looping sound.
// - Every seek request bumps the generation; pushes tagged with an older generation are dropped, so
//   frames decoded before a seek never reach the mixer.
// - The read position is the source position of the next frame the mixer will take: what has been
//   consumed is what the device has been given.
// - `producer_done` means nothing more will be pushed for this generation (the end marker was pushed,
//   or the mixer cut the stream at a loop point); only a seek request clears it.
// Lock order: a caller that holds the system's mixer mutex may take the ring's mutex, never the reverse.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace audiokit {

class PcmRing {
public:
    struct SeekRequest {
        bool pending = false;
        int64_t position = 0;
        bool wrapped = false;  // the frames after the seek start a new loop pass
    };

    // What a peek found beyond the frames it returned.
    struct PeekInfo {
        bool end_follows = false;   // the returned frames are the last ones: the end marker follows
        bool wrap_follows = false;  // the peek stopped before a wrapped chunk (stop_at_wrap was set)
    };

    // Sets the layout; only before the first push.
    void init(int channels, size_t capacity_frames);
    int channels() const { return channels_; }
    size_t capacity() const { return capacity_; }

    // ---- Producer (the sound's worker thread) ----

    // Waits until a seek is pending, or there is room for min_space frames and the producer is not
    // done, or quit is set. Returns false on quit. Hands out the generation to tag pushes with and
    // takes the pending seek request, if any.
    bool wait_for_work(const std::atomic<bool>& quit, size_t min_space, uint32_t* generation, SeekRequest* seek);
    // Free frames; only the producer adds frames, so this only grows until the producer pushes.
    size_t space();
    // Appends frames at source position first_position; dropped when generation is stale.
    // count must not exceed space().
    void push(uint32_t generation, const float* frames, size_t count, int64_t first_position, bool wrapped);
    // Marks the end of the stream after the stored frames.
    void push_end(uint32_t generation);
    // Wakes a producer waiting in wait_for_work (used with quit).
    void wake();

    // ---- Consumer (the mixer, under the system's mixer mutex) ----

    // Copies up to max frames from the read position without consuming them. With stop_at_wrap the
    // copy ends at the next loop point (the first frame of a wrapped chunk, even when the read position
    // stands on it).
    size_t peek(float* out, size_t max, bool stop_at_wrap, PeekInfo* info);
    // Consumes count frames (at most what the last peek returned).
    void consume(size_t count);
    // Drops every stored frame from the first wrapped chunk on and ends the stream there: a looping
    // sound whose looping was switched off after the worker had already wrapped.
    void cut_at_wrap();

    // ---- Control ----

    // Empties the ring, moves the read position to position and asks the producer to seek there.
    void request_seek(int64_t position, bool wrapped);
    int64_t read_position();
    size_t filled();
    bool producer_done();
    // A seek was requested and neither frames nor the end marker have arrived for it yet.
    bool seeking();
    // The end marker is stored and every frame before it was consumed.
    bool drained_to_end();

private:
    struct Chunk {
        int64_t position;
        size_t frames;
        bool wrapped;
    };

    void drop_all_locked();
    bool starts_pass_locked(size_t chunk_index) const;

    std::mutex lock_;
    std::condition_variable changed_;
    int channels_ = 2;
    size_t capacity_ = 0;
    std::vector<float> store_;
    size_t read_index_ = 0;   // frame index in store_ of the next frame to consume
    size_t filled_ = 0;
    std::deque<Chunk> chunks_;
    size_t front_consumed_ = 0;  // frames of chunks_.front() already consumed
    int64_t idle_position_ = 0;  // the read position while no chunk is stored
    bool end_marker_ = false;
    bool producer_done_ = false;
    bool seeking_ = false;
    uint32_t generation_ = 1;
    SeekRequest seek_;
};

}  // namespace audiokit
