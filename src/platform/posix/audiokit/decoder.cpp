/*
 * Turns the bytes of a StreamSource into interleaved float frames, mono or stereo, using FFmpeg
 * for demuxing, decoding and resampling. After open succeeds, decode hands out frames from
 * pending_; when that is empty, refill reads packets and convert appends the resampled result.
 * next_position_ is the position of the first frame not yet handed out. A seek empties this
 * pipeline and sets drop_until_, which makes decode discard frames up to the exact target. Nothing
 * here locks, so calls on one Decoder must not overlap; the atomic cancel flag is what another
 * thread may set.
 */
#include "platform/posix/audiokit/decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cassert>
#include <cstring>

namespace audiokit {

namespace {

// Containers the kit opens. Anything else (video containers, image formats, playlists that FFmpeg
// would follow itself) is refused after probing.
constexpr const char* kAudioFormats =
    "mp3,flac,ogg,wav,w64,aiff,asf,avi,mov,mp4,m4a,aac,matroska,webm,au,caf,ape,wv,mpc,mpc8,tta,ac3,eac3,dts,amr,voc";
constexpr int kFileBufferBytes = 32 * 1024;
constexpr int kNetworkBufferBytes = 4 * 1024;

// FFmpeg expects AVERROR_EOF, not 0, at the end of the data. Negative results pass through
// unchanged, so a source has to report failures as FFmpeg error codes.
int read_source(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<StreamSource*>(opaque);
    int n = source->read(buffer, size);
    return n == 0 ? AVERROR_EOF : n;
}

// Turns FFmpeg's request into an absolute offset: SEEK_END with -100 on a 1000-byte source seeks
// to 900. AVSEEK_SIZE asks for the size and moves nothing. Without a known size, seeking from the
// end fails.
int64_t seek_source(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<StreamSource*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return source->size();
    if (whence == SEEK_END) {
        if (source->size() < 0) return -1;
        offset += source->size();
    } else if (whence != SEEK_SET) {
        return -1;
    }
    return source->seek(offset);
}

// FFmpeg polls this during long operations and gives up when it returns 1. Without a cancel flag
// it never interrupts.
int interrupt_requested(void* opaque) {
    auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

// A demuxer's name may be a comma-separated list, such as "mov,mp4,m4a,...", so most tests look
// for a part of it. Ogg is only a container, so there the codec decides, and codecs other than
// Opus and FLAC count as OggVorbis.
SoundType type_of(const AVInputFormat* format, AVCodecID codec) {
    const char* name = format ? format->name : "";
    if (strstr(name, "mp3")) return SoundType::Mpeg;
    if (strstr(name, "flac")) return SoundType::Flac;
    if (strstr(name, "ogg")) {
        if (codec == AV_CODEC_ID_OPUS) return SoundType::Opus;
        if (codec == AV_CODEC_ID_FLAC) return SoundType::Flac;
        return SoundType::OggVorbis;
    }
    if (strstr(name, "wav") || strstr(name, "w64")) return SoundType::Wav;
    if (strstr(name, "aiff")) return SoundType::Aiff;
    if (strstr(name, "asf")) return SoundType::Asf;
    if (strstr(name, "mov")) return SoundType::Mp4;
    if (strcmp(name, "aac") == 0) return SoundType::Aac;
    return SoundType::Other;
}

}  // namespace

Decoder::~Decoder() { release(); }

// Also cleans up after an open that stopped halfway, since the FFmpeg free functions accept null
// members. The format context goes before io_, which it reads through, and source_ goes last
// because io_ holds a bare pointer to it. The buffer is freed through io_->buffer because FFmpeg
// may have replaced the one allocated in open.
void Decoder::release() {
    swr_free(&swr_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    source_.reset();
}

// To be called once, on a fresh decoder. The cancel pointer is kept and must outlive the decoder.
// After a failure, whatever was built stays in the members for release to free. Network sources
// get no seek callback and no length.
Result Decoder::open(std::unique_ptr<StreamSource> source, const std::atomic<bool>* cancel) {
    assert(!format_ && source);
    source_ = std::move(source);
    cancel_ = cancel;
    network_ = source_->is_network();
    seekable_ = !network_;

    int buffer_size = network_ ? kNetworkBufferBytes : kFileBufferBytes;
    auto* buffer = static_cast<uint8_t*>(av_malloc(buffer_size));
    if (!buffer) return ERR_MEMORY;
    io_ = avio_alloc_context(buffer, buffer_size, 0, source_.get(), read_source, nullptr,
                             seekable_ ? seek_source : nullptr);
    format_ = avformat_alloc_context();
    // Until io_ exists nothing else owns the buffer, so it is freed here; once io_ exists, release
    // frees it.
    if (!io_ || !format_) {
        if (!io_) av_free(buffer);
        return ERR_MEMORY;
    }
    format_->pb = io_;
    // Tells FFmpeg that pb belongs to the caller, so closing the format leaves io_ for release.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->interrupt_callback.callback = interrupt_requested;
    format_->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    format_->max_analyze_duration = AV_TIME_BASE;  // one second of data is enough to know the format

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kAudioFormats, 0);
    // The demuxer itself may open nothing (no nested files or addresses).
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    int rc = avformat_open_input(&format_, "", nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // opening succeeded.
    av_dict_free(&options);
    // Cancellation is tested first, because an interrupted read can surface as some other error.
    // Data that ends during probing is a format error, as are EINVAL and ENOSYS from a local
    // source; from a network source those two go through the general mapping.
    auto failure = [&](int code) {
        if (cancel_ && cancel_->load()) return ERR_CANCELLED;
        if (code == AVERROR_EOF) return ERR_FORMAT;
        if (!network_ && (code == AVERROR(EINVAL) || code == AVERROR(ENOSYS))) return ERR_FORMAT;
        return result_from_av_error(code, network_);
    };
    if (rc < 0) return failure(rc);  // format_ was freed by FFmpeg
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return failure(rc);

    const AVCodec* codec = nullptr;
    stream_index_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_index_ < 0 || !codec) return ERR_FORMAT;
    // Other streams, such as cover art, are of no use here; discarding them lets the demuxer skip
    // their packets.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_index_) format_->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = format_->streams[stream_index_];

    codec_ = avcodec_alloc_context3(codec);
    if (!codec_) return ERR_MEMORY;
    if (avcodec_parameters_to_context(codec_, stream->codecpar) < 0) return ERR_FORMAT;
    // The decoder needs the unit of the packet timestamps to interpret them.
    codec_->pkt_timebase = stream->time_base;
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, codec, nullptr) < 0) return ERR_FORMAT;

    rate_ = codec_->sample_rate;
    source_channels_ = codec_->ch_layout.nb_channels;
    if (rate_ <= 0 || source_channels_ <= 0) return ERR_FORMAT;
    // Mono stays mono and everything else becomes stereo, so a 5.1 source has source_channels_ 6
    // and channels_ 2.
    channels_ = source_channels_ == 1 ? 1 : 2;
    // Prefers the depth of the source material: 24-bit FLAC decoded into 32-bit samples reports
    // 24. Without that figure the decoded sample size is used, 4 × 8 = 32 for float.
    bits_ = stream->codecpar->bits_per_raw_sample > 0 ? stream->codecpar->bits_per_raw_sample
                                                      : av_get_bytes_per_sample(codec_->sample_fmt) * 8;
    type_ = type_of(format_->iformat, codec_->codec_id);
    // The stream's own duration comes first, in its time base: 2500 units of 1/1000 s at 48000 Hz
    // are 120000 frames. The container's duration, in AV_TIME_BASE units, is the fallback.
    if (!network_) {
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            length_frames_ = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate_});
        else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
            length_frames_ = av_rescale(format_->duration, rate_, AV_TIME_BASE);
    }
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return ERR_MEMORY;
    return OK;
}

// Makes swr_ fit the frame's format while the output stays at rate_ and channels_, so a stream
// that changes rate midway still yields uniform frames. An unchanged input keeps the existing
// resampler, whose internal state must carry over from frame to frame.
bool Decoder::configure_resampler(AVFrame* frame) {
    uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    if (swr_ && frame->sample_rate == swr_in_rate_ && frame->format == swr_in_format_ &&
        frame->ch_layout.nb_channels == swr_in_channels_ && mask == swr_in_mask_)
        return true;
    swr_free(&swr_);
    AVChannelLayout in_layout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in_layout, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in_layout, &frame->ch_layout) < 0)
        return false;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, channels_);
    int rc = swr_alloc_set_opts2(&swr_, &out_layout, AV_SAMPLE_FMT_FLT, rate_, &in_layout,
                                 static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (rc < 0 || swr_init(swr_) < 0) {
        swr_free(&swr_);
        return false;
    }
    // Recorded only after success. On failure swr_ is null, so the next frame can't match and
    // tries again.
    swr_in_rate_ = frame->sample_rate;
    swr_in_format_ = frame->format;
    swr_in_channels_ = frame->ch_layout.nb_channels;
    swr_in_mask_ = mask;
    return true;
}

// Appends the resampled frame to pending_, or, given null, what the resampler still holds. Frames
// already handed out are removed first; the offset counts frames, hence the multiplication by
// channels_.
bool Decoder::convert(AVFrame* frame) {
    if (pending_offset_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pending_offset_ * channels_));
        pending_offset_ = 0;
    }
    if (frame) {
        if (!configure_resampler(frame)) return false;
        // Only the first frame after open or seek takes its position from a timestamp; from then
        // on decode counts frames. With time base 1/1000, start time 25 and timestamp 1025, the
        // position is 1 s, or 44100 at 44100 Hz. Without a timestamp next_position_ stays as it
        // was.
        if (!position_known_) {
            AVStream* stream = format_->streams[stream_index_];
            int64_t ts = frame->best_effort_timestamp;
            if (ts != AV_NOPTS_VALUE) {
                if (stream->start_time != AV_NOPTS_VALUE) ts -= stream->start_time;
                next_position_ = av_rescale_q(ts, stream->time_base, AVRational{1, rate_});
            }
            position_known_ = true;
        }
    }
    if (!swr_) return true;
    int in_count = frame ? frame->nb_samples : 0;
    // This is an upper bound, so pending_ is grown by it and then cut back to what swr_convert
    // delivered, or to its old size on an error.
    int room = swr_get_out_samples(swr_, in_count);
    if (room <= 0) return true;
    size_t old = pending_.size();
    pending_.resize(old + static_cast<size_t>(room) * channels_);
    auto* out = reinterpret_cast<uint8_t*>(pending_.data() + old);
    int got = swr_convert(swr_, &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                          in_count);
    pending_.resize(old + static_cast<size_t>(got > 0 ? got : 0) * channels_);
    return got >= 0;
}

// Runs until at least one frame is pending (true) or the stream is over (false). The decoder is
// asked for output before it is given another packet, so its queue is empty when a packet is sent.
// A frame that yields no output yet, because the resampler kept it, just continues the loop.
bool Decoder::refill() {
    for (;;) {
        int rc = avcodec_receive_frame(codec_, frame_);
        if (rc == 0) {
            bool ok = convert(frame_);
            av_frame_unref(frame_);
            if (!ok) {
                finished_ = true;
                return false;
            }
            if (pending_.size() > pending_offset_ * channels_) return true;
            continue;
        }
        if (rc != AVERROR(EAGAIN)) {
            // The end of the flushed decoder, or a decoder that cannot go on: hand out what the
            // resampler still holds and finish.
            finished_ = true;
            if (swr_ && swr_in_rate_ != rate_) convert(nullptr);
            return pending_.size() > pending_offset_ * channels_;
        }
        // A flushed decoder that still asks for input will deliver nothing more; stopping here
        // prevents an endless loop.
        if (draining_) {
            finished_ = true;
            return false;
        }
        rc = av_read_frame(format_, packet_);
        if (rc < 0) {
            // End of data, a broken connection or a read error all end the stream; the decoder is
            // flushed so that the frames it still holds are not lost.
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_index_) avcodec_send_packet(codec_, packet_);  // a bad packet is skipped
        av_packet_unref(packet_);
        // Tested after each packet, so cancelling also ends a long run of packets that produce no
        // frames.
        if (cancel_ && cancel_->load()) {
            finished_ = true;
            return false;
        }
    }
}

// Returns the number of frames copied, 0 at the end, or the negated ERR_NOT_READY before a
// successful open. The count may be below max_frames without the end being near. out needs room
// for max_frames × channels_ floats, and *position is written only when frames are returned.
int Decoder::decode(float* out, int max_frames, int64_t* position) {
    if (!codec_) return -ERR_NOT_READY;
    if (max_frames <= 0) return 0;
    for (;;) {
        size_t available = pending_.size() / channels_ - pending_offset_;
        if (available == 0) {
            if (finished_ || !refill()) return 0;
            continue;
        }
        if (drop_until_ >= 0) {
            // With a target of 44100 and 1152 frames pending from 43776, 324 are skipped and the
            // other 828 start exactly on target. If fewer are pending than must go, all are
            // skipped and the loop refills. Data that begins past the target is kept, with its
            // true position.
            int64_t behind = drop_until_ - next_position_;
            if (behind > 0) {
                size_t skip = static_cast<size_t>(std::min<int64_t>(behind, static_cast<int64_t>(available)));
                pending_offset_ += skip;
                next_position_ += static_cast<int64_t>(skip);
                if (skip == available) continue;
            }
            drop_until_ = -1;
            continue;
        }
        size_t count = std::min(available, static_cast<size_t>(max_frames));
        memcpy(out, pending_.data() + pending_offset_ * channels_, count * channels_ * sizeof(float));
        pending_offset_ += count;
        *position = next_position_;
        next_position_ += static_cast<int64_t>(count);
        return static_cast<int>(count);
    }
}

// Takes a position in frames at rate_; negative ones mean the start. The start time is added here
// because convert subtracts it.
Result Decoder::seek(int64_t position) {
    if (!codec_) return ERR_NOT_READY;
    if (!seekable_) return ERR_NOT_SEEKABLE;
    if (position < 0) position = 0;
    AVStream* stream = format_->streams[stream_index_];
    int64_t ts = av_rescale_q(position, AVRational{1, rate_}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE) ts += stream->start_time;
    // Landing at or before the target lets decode drop the surplus. If that fails, the second try
    // accepts a later point too. When both fail, the buffered frames and flags are left untouched.
    if (av_seek_frame(format_, stream_index_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, stream_index_, INT64_MIN, ts, INT64_MAX, 0) < 0)
        return ERR_NOT_SEEKABLE;
    // Also takes the decoder out of the flushed state, so seeking works after the end was reached.
    // The resampler is dropped because it may hold samples from before the jump; convert builds a
    // new one.
    avcodec_flush_buffers(codec_);
    swr_free(&swr_);
    pending_.clear();
    pending_offset_ = 0;
    finished_ = false;
    draining_ = false;
    position_known_ = false;
    // Stands in when the next frame has no timestamp: the data is then taken to start at the
    // target and nothing is dropped.
    next_position_ = position;
    drop_until_ = position;
    return OK;
}

}  // namespace audiokit
