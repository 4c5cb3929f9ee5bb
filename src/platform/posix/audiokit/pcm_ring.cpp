/*
 * Carries float frames from one producing thread to the mixer through a circular store, with each
 * public call here taking the same mutex. The producer loops on wait_for_work, then tags its push
 * and push_end calls with the generation it was handed. The mixer copies with peek and later gives
 * the room back with consume, so frames stay stored until they are really used. Only the producer
 * ever sleeps: consume, wake, cut_at_wrap and request_seek signal changed_, while push does not,
 * because the mixer never waits for data.
 */
#include "platform/posix/audiokit/pcm_ring.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace audiokit {

void PcmRing::init(int channels, size_t capacity_frames) {
    std::lock_guard<std::mutex> hold(lock_);
    assert(channels >= 1 && channels <= 2 && capacity_frames > 0);
    channels_ = channels;
    capacity_ = capacity_frames;
    store_.assign(capacity_frames * channels, 0.0f);
    read_index_ = 0;
    filled_ = 0;
    chunks_.clear();
    front_consumed_ = 0;
}

bool PcmRing::wait_for_work(const std::atomic<bool>& quit, size_t min_space, uint32_t* generation, SeekRequest* seek) {
    std::unique_lock<std::mutex> hold(lock_);
    // A request larger than the whole ring could never be met, so it shrinks to the capacity and
    // the wait then ends once the ring is empty.
    min_space = std::min(min_space, capacity_);
    changed_.wait(hold, [&] {
        return quit.load() || seek_.pending || (!producer_done_ && capacity_ - filled_ >= min_space);
    });
    if (quit.load()) return false;
    *generation = generation_;
    *seek = seek_;
    // Cleared under the same lock that copied it, so a request is handed out once. seeking_ stays
    // set until frames or the end marker arrive for it.
    seek_.pending = false;
    return true;
}

size_t PcmRing::space() {
    std::lock_guard<std::mutex> hold(lock_);
    return capacity_ - filled_;
}

void PcmRing::push(uint32_t generation, const float* frames, size_t count, int64_t first_position, bool wrapped) {
    std::lock_guard<std::mutex> hold(lock_);
    // A seek that came in while the producer was decoding has already changed generation_, so the
    // outdated frames stop here.
    if (generation != generation_ || producer_done_ || count == 0) return;
    assert(count <= capacity_ - filled_);
    count = std::min(count, capacity_ - filled_);
    // With capacity 8, read_index_ 6 and filled_ 1, writing starts at slot 7; a push of 3 frames
    // puts one there and two in slots 0 and 1.
    size_t write_index = (read_index_ + filled_) % capacity_;
    size_t first_part = std::min(count, capacity_ - write_index);
    std::memcpy(&store_[write_index * channels_], frames, first_part * channels_ * sizeof(float));
    if (count > first_part)
        std::memcpy(&store_[0], frames + first_part * channels_, (count - first_part) * channels_ * sizeof(float));
    filled_ += count;
    seeking_ = false;
    // A chunk continues the previous one when it follows it in the source and starts no new pass.
    if (!chunks_.empty() && !wrapped) {
        Chunk& last = chunks_.back();
        // A chunk at position 100 with 50 frames grows when the push starts at 150. A push at 160
        // gets its own chunk, which keeps read_position exact across the gap.
        if (last.position + static_cast<int64_t>(last.frames) == first_position) {
            last.frames += count;
            return;
        }
    }
    chunks_.push_back(Chunk{first_position, count, wrapped});
}

void PcmRing::push_end(uint32_t generation) {
    std::lock_guard<std::mutex> hold(lock_);
    if (generation != generation_ || producer_done_) return;
    end_marker_ = true;
    producer_done_ = true;
    seeking_ = false;
}

void PcmRing::wake() {
    // quit is set without this mutex. Taking it here keeps the signal from falling between the
    // producer's test of quit and its sleep, where it would be lost.
    std::lock_guard<std::mutex> hold(lock_);
    changed_.notify_all();
}

size_t PcmRing::peek(float* out, size_t max, bool stop_at_wrap, PeekInfo* info) {
    std::lock_guard<std::mutex> hold(lock_);
    *info = PeekInfo{};
    // Frames available before the first wrapped chunk (the front chunk, partly read, never counts as
    // a boundary: the read position is already inside it).
    size_t available = filled_;
    if (stop_at_wrap) {
        size_t before = 0;
        for (size_t i = 0; i < chunks_.size(); ++i) {
            if (starts_pass_locked(i)) {
                available = before;
                info->wrap_follows = true;
                break;
            }
            before += chunks_[i].frames - (i == 0 ? front_consumed_ : 0);
        }
    }
    size_t count = std::min(max, available);
    size_t first_part = std::min(count, capacity_ - read_index_);
    std::memcpy(out, &store_[read_index_ * channels_], first_part * channels_ * sizeof(float));
    if (count > first_part)
        std::memcpy(out + first_part * channels_, &store_[0], (count - first_part) * channels_ * sizeof(float));
    // Needs every stored frame to be returned, so a peek cut short by max leaves it false. An
    // empty ring with the end marker returns 0 and sets it.
    if (count == filled_ && end_marker_ && !info->wrap_follows) info->end_follows = true;
    return count;
}

void PcmRing::consume(size_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    assert(count <= filled_);
    count = std::min(count, filled_);
    read_index_ = (read_index_ + count) % capacity_;
    filled_ -= count;
    // With 7 of the front chunk's 10 frames already used, consume(5) takes the last 3, drops that
    // chunk and takes 2 from the next.
    while (count > 0 && !chunks_.empty()) {
        Chunk& front = chunks_.front();
        size_t left = front.frames - front_consumed_;
        size_t take = std::min(left, count);
        front_consumed_ += take;
        count -= take;
        if (front_consumed_ == front.frames) {
            idle_position_ = front.position + static_cast<int64_t>(front.frames);
            chunks_.pop_front();
            front_consumed_ = 0;
        }
    }
    changed_.notify_all();
}

void PcmRing::cut_at_wrap() {
    std::lock_guard<std::mutex> hold(lock_);
    size_t kept = 0;
    size_t i = 0;
    for (; i < chunks_.size(); ++i) {
        if (starts_pass_locked(i)) break;
        kept += chunks_[i].frames - (i == 0 ? front_consumed_ : 0);
    }
    // i is the first loop point, or the chunk count when there is none, and then nothing is
    // removed. A front chunk that is partly read stays, so front_consumed_ remains valid.
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i), chunks_.end());
    filled_ = kept;
    // The producer is still working on the next pass: retire its generation.
    ++generation_;
    end_marker_ = true;
    producer_done_ = true;
    seeking_ = false;
    seek_.pending = false;
    changed_.notify_all();
}

bool PcmRing::starts_pass_locked(size_t i) const {
    // A wrapped chunk is a loop point until its first frame has been consumed.
    return chunks_[i].wrapped && (i > 0 || front_consumed_ == 0);
}

void PcmRing::drop_all_locked() {
    read_index_ = 0;
    filled_ = 0;
    chunks_.clear();
    front_consumed_ = 0;
}

void PcmRing::request_seek(int64_t position, bool wrapped) {
    std::lock_guard<std::mutex> hold(lock_);
    drop_all_locked();
    // With no chunk stored, read_position answers from here, so the new position shows at once,
    // before the producer has acted on the seek.
    idle_position_ = position;
    ++generation_;
    end_marker_ = false;
    producer_done_ = false;
    seeking_ = true;
    seek_ = SeekRequest{true, position, wrapped};
    changed_.notify_all();
}

int64_t PcmRing::read_position() {
    std::lock_guard<std::mutex> hold(lock_);
    if (chunks_.empty()) return idle_position_;
    return chunks_.front().position + static_cast<int64_t>(front_consumed_);
}

size_t PcmRing::filled() {
    std::lock_guard<std::mutex> hold(lock_);
    return filled_;
}

bool PcmRing::producer_done() {
    std::lock_guard<std::mutex> hold(lock_);
    return producer_done_;
}

bool PcmRing::seeking() {
    std::lock_guard<std::mutex> hold(lock_);
    return seeking_;
}

bool PcmRing::drained_to_end() {
    std::lock_guard<std::mutex> hold(lock_);
    return end_marker_ && filled_ == 0;
}

}  // namespace audiokit
