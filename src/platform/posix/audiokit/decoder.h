// Decoder: the first audio stream of a source, decoded with FFmpeg into interleaved 32-bit float
// frames at the stream's own sample rate, with one or two channels (more are mixed down to two).
//
// Positions count decoded frames from the start of the stream; after a seek they continue from the
// position the demuxer reports for the first decoded frame, and frames before the requested position
// are dropped. Only a fixed list of audio container formats is accepted, and the demuxer may open no
// further protocols itself (network sources bring their own already-opened connection).
// A decoder is used by one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/posix/audiokit/stream_reader.h"
#include "platform/posix/audiokit/types.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace audiokit {

class Decoder {
public:
    Decoder() = default;
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Takes the source and reads the stream's format. cancel (may be null) interrupts blocking
    // reads of a network source.
    Result open(std::unique_ptr<StreamSource> source, const std::atomic<bool>* cancel);

    int sample_rate() const { return rate_; }
    int source_channels() const { return source_channels_; }
    int channels() const { return channels_; }   // 1 or 2: the channels of decoded frames
    int bits() const { return bits_; }           // bits per sample of the source, 0 when not fixed
    SoundType type() const { return type_; }
    int64_t length_frames() const { return length_frames_; }  // -1 when unknown
    bool seekable() const { return seekable_; }
    bool is_network() const { return network_; }
    const StreamSource* source() const { return source_.get(); }

    // Decodes up to max_frames frames into out (channels() floats per frame). Returns the count and
    // the position of the first one, 0 at the end of the stream, or minus a Result on failure.
    int decode(float* out, int max_frames, int64_t* position);
    // Position of the next frame decode would return.
    int64_t next_position() const { return next_position_; }
    // Moves so that the next decoded frame is the one at position (frames).
    Result seek(int64_t position);

private:
    bool refill();           // decodes one more frame into pending_; false at the end or on failure
    bool convert(AVFrame* frame);
    bool configure_resampler(AVFrame* frame);
    void release();

    std::unique_ptr<StreamSource> source_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    const std::atomic<bool>* cancel_ = nullptr;
    int stream_index_ = -1;
    int rate_ = 0;
    int source_channels_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    SoundType type_ = SoundType::Unknown;
    int64_t length_frames_ = -1;
    bool seekable_ = false;
    bool network_ = false;

    // Input layout the resampler was made for.
    int swr_in_rate_ = 0;
    int swr_in_format_ = -1;
    int swr_in_channels_ = 0;
    uint64_t swr_in_mask_ = 0;

    std::vector<float> pending_;  // converted frames not yet returned
    size_t pending_offset_ = 0;   // frames of pending_ already returned
    int64_t next_position_ = 0;
    bool position_known_ = true;  // false after a seek until the first frame tells where we are
    int64_t drop_until_ = -1;     // after a seek: frames before this position are dropped
    bool draining_ = false;       // the demuxer is exhausted and the decoder is being flushed
    bool finished_ = false;
};

}  // namespace audiokit
