// VideoDecoder: FFmpeg demuxing and decoding on the decoder thread, the playback clock and the frame
// hand-over on the consumer thread. The two meet only in State's guarded part.
#include "platform/posix/videokit/video_decoder.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/posix/videokit/ffmpeg_log.h"
#include "platform/posix/videokit/picture_scaling.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace videokit {

namespace {

// Demuxers a movie may be read with (names as FFmpeg gives them).
constexpr const char* kMovieFormats = "avi,asf,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,mpeg,mpegts,h264,hevc";
constexpr int32_t kMaxSide = 16384;

}  // namespace

// Bytes per pixel as scale_picture() writes them: BGR24 has 3, RGBA has 4.
int32_t layout_bytes_per_pixel(PixelLayout layout) {
    return layout == PixelLayout::BgrBottomUp ? 3 : 4;
}

// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only differences between two readings mean anything.
int64_t steady_milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Holds everything both threads need, and lives on the heap so that its address stays the same
// while the decoder thread uses it. That thread must have ended before State is destroyed.
struct VideoDecoder::State {
    // Set by open, then used by the decoder thread only.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    int stream_index = -1;
    AVRational time_base{1, 1000};
    int64_t start_pts = 0;
    bool draining = false;  // the demuxer ran dry and the decoder is being emptied

    // Fixed after open.
    Options options;
    StreamInfo info;
    // The default applies when the stream gives no frame rate.
    int64_t frame_ms = 40;   // length of one frame, at least 1
    int64_t end_limit = std::numeric_limits<int64_t>::max();  // the clock never passes it

    std::thread thread;

    // Guarded by mutex: shared by both threads.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<VideoFrame> queue;               // decoded, in presentation order
    // Buffers travel from here into a frame, through the queue to the consumer and back, which
    // saves an allocation per picture.
    std::vector<std::vector<uint8_t>> spare;    // buffers to decode into
    bool quit = false;
    bool seek_pending = false;
    int64_t seek_target = 0;
    uint64_t generation = 0;   // counts seeks; frames of an older generation are dropped
    bool eof = false;          // the current generation has no more frames
    // Set when reading fails for a reason other than the end of the file; a seek does not clear
    // it.
    bool broken = false;
    int64_t last_frame_end = 0;  // end time of the newest frame decoded in this generation

    // Consumer thread only.
    bool is_playing = false;
    // The clock is the pair of a position and the reading at which it held. With base_position
    // 2000, base_clock 10000 and a reading of 10500 while playing, the position is 2500.
    int64_t base_position = 0;
    int64_t base_clock = 0;
    // Makes take_frame() hand out the next frame whatever the clock says, so a picture appears
    // after opening or seeking even while paused.
    bool show_next = true;

    // The free functions accept null pointers, so this also serves an open() that failed partway.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    int64_t now() const { return options.clock ? options.clock() : steady_milliseconds(); }

    int64_t clock_position() const {
        int64_t position = is_playing ? base_position + (now() - base_clock) : base_position;
        return std::clamp<int64_t>(position, 0, end_limit);
    }

    int64_t pts_to_ms(int64_t pts) const {
        if (pts == AV_NOPTS_VALUE) return 0;
        // With a time base of 1/90000 and start_pts 9000, a pts of 99000 is 90000 ticks after the
        // start, which gives 1000 ms.
        return av_rescale_q(pts - start_pts, time_base, AVRational{1, 1000});
    }

    // Puts the demuxer and decoder at the key frame at or before ms.
    void seek_stream(int64_t ms) {
        int64_t target = av_rescale_q(ms, AVRational{1, 1000}, time_base) + start_pts;
        // If no key frame can be reached this way, the second try accepts any frame.
        if (av_seek_frame(format, stream_index, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(format, stream_index, target, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        // Drops pictures left from the old position. It also ends draining: a codec that was sent
        // the null packet takes no new packets until it is flushed.
        avcodec_flush_buffers(codec);
        draining = false;
    }

    // Converts the decoded picture into frame (its buffer reused when large enough). False when the
    // picture cannot be converted (unknown format, a side out of range).
    bool convert(VideoFrame* frame) {
        if (decoded->format < 0) return false;
        return scale_picture(&scaler, decoded->data, decoded->linesize, decoded->width, decoded->height,
                             static_cast<AVPixelFormat>(decoded->format), options.layout, frame);
    }

    // Decodes the next frame that ends after skip_before into frame. False at the end of the stream.
    bool decode_next(VideoFrame* frame, int64_t skip_before) {
        for (;;) {
            // The codec is asked for a picture before it is fed, since one packet may yield
            // several pictures or none. EAGAIN means it wants more input.
            int result = avcodec_receive_frame(codec, decoded);
            if (result == 0) {
                int64_t time = pts_to_ms(decoded->best_effort_timestamp);
                // A seek lands on a key frame, so earlier pictures must be decoded but not shown.
                // With frame_ms 40 and skip_before 1000, the picture at 960 ends at 1000 and is
                // dropped, while the one at 980 ends at 1020 and is kept. Dropped pictures are not
                // converted.
                bool wanted = time + frame_ms > skip_before && convert(frame);
                av_frame_unref(decoded);
                if (!wanted) continue;
                frame->time_ms = time;
                return true;
            }
            if (result != AVERROR(EAGAIN)) return false;  // drained, or the decoder gave up
            if (draining) return false;
            result = av_read_frame(format, packet);
            if (result < 0) {
                if (result != AVERROR_EOF) {
                    std::lock_guard<std::mutex> lock(mutex);
                    broken = true;
                }
                // The codec may still hold pictures when the input ends. The null packet makes it
                // release them, and the loop goes on until it has none left.
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream_index) avcodec_send_packet(codec, packet);  // bad packets are skipped
            av_packet_unref(packet);
        }
    }

    void run() {
        int64_t skip_before = 0;
        for (;;) {
            uint64_t generation_now;
            VideoFrame frame;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // A full queue or the end of the stream puts the thread to sleep, but quitting and
                // seeking wake it in either state.
                wake.wait(lock, [&] {
                    return quit || seek_pending ||
                           (!eof && queue.size() < static_cast<size_t>(options.queue_frames));
                });
                if (quit) return;
                if (seek_pending) {
                    seek_pending = false;
                    skip_before = seek_target;
                    // Seeking may read from the file, so it runs unlocked and the consumer is not
                    // held up. The target was copied under the lock, and a seek that arrives
                    // meanwhile sets seek_pending again.
                    lock.unlock();
                    seek_stream(skip_before);
                    continue;
                }
                // Remembered before the unlocked decoding, so that a seek made during it can be
                // noticed afterwards.
                generation_now = generation;
                if (!spare.empty()) {
                    frame.pixels = std::move(spare.back());
                    spare.pop_back();
                }
            }
            bool got = decode_next(&frame, skip_before);
            std::lock_guard<std::mutex> lock(mutex);
            // The result belongs to the position before the seek. Neither its picture nor its end
            // of stream may count for the new one, but its buffer is kept for reuse.
            if (generation_now != generation || seek_pending) {
                if (!frame.pixels.empty()) spare.push_back(std::move(frame.pixels));
                continue;
            }
            if (!got) {
                // The thread now sleeps until a seek clears this or the decoder is destroyed.
                eof = true;
                if (!frame.pixels.empty()) spare.push_back(std::move(frame.pixels));
                continue;
            }
            last_frame_end = std::max(last_frame_end, frame.time_ms + frame_ms);
            queue.push_back(std::move(frame));
        }
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Set under the mutex so that the change cannot fall between the thread's check and its
        // sleep, where the wake-up would be lost. A decoding step already running is finished
        // before the join returns.
        state_->quit = true;
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
}

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path, const Options& options, std::string* error) {
    quiet_ffmpeg_once();
    auto fail = [error](const char* reason) -> std::unique_ptr<VideoDecoder> {
        if (error) *error = reason;
        return nullptr;
    };
    // Owned from the start, so each failure return below frees what was set up until then.
    auto state = std::make_unique<State>();
    state->options = options;
    // take_frame() looks at the second frame in the queue to see whether the first is late, so
    // fewer than two would leave it nothing to compare.
    state->options.queue_frames = std::max(2, options.queue_frames);

    AVDictionary* dictionary = nullptr;
    av_dict_set(&dictionary, "format_whitelist", kMovieFormats, 0);
    av_dict_set(&dictionary, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;  // a ':' in the path never selects another protocol
    int result = avformat_open_input(&state->format, url.c_str(), nullptr, &dictionary);
    // The dictionary still holds the entries the call did not use and has to be freed after
    // success and failure alike.
    av_dict_free(&dictionary);
    if (result < 0) return fail(result == AVERROR(ENOENT) ? "file not found" : "not a movie file");
    if (avformat_find_stream_info(state->format, nullptr) < 0) return fail("unreadable stream information");

    const AVCodec* decoder = nullptr;
    state->stream_index = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream_index < 0 || !decoder) return fail("no decodable video stream");
    AVStream* stream = state->format->streams[state->stream_index];
    state->codec = avcodec_alloc_context3(decoder);
    if (!state->codec || avcodec_parameters_to_context(state->codec, stream->codecpar) < 0)
        return fail("no decoder context");
    state->codec->thread_count = 0;  // as many as the decoder likes
    if (avcodec_open2(state->codec, decoder, nullptr) < 0) return fail("decoder refused the stream");
    const int w = stream->codecpar->width, h = stream->codecpar->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("picture size out of range");

    state->packet = av_packet_alloc();
    state->decoded = av_frame_alloc();
    if (!state->packet || !state->decoded) return fail("out of memory");
    state->time_base = stream->time_base.num > 0 && stream->time_base.den > 0 ? stream->time_base : AVRational{1, 1000};
    state->start_pts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    StreamInfo& info = state->info;
    info.width = w;
    info.height = h;
    // The container's duration counts in AV_TIME_BASE units, the stream's in its own time base. If
    // neither is known, end_limit keeps its maximum and the clock runs on without an end.
    if (state->format->duration > 0 && state->format->duration != AV_NOPTS_VALUE)
        info.duration_ms = av_rescale(state->format->duration, 1000, AV_TIME_BASE);
    else if (stream->duration > 0)
        info.duration_ms = av_rescale_q(stream->duration, state->time_base, AVRational{1, 1000});
    AVRational rate = av_guess_frame_rate(state->format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) info.frame_rate = av_q2d(rate);
    // Rounded down to whole milliseconds: 29.97 frames per second give 33. The lower bound of 1
    // covers rates above 1000.
    if (info.frame_rate > 0) state->frame_ms = std::max<int64_t>(1, static_cast<int64_t>(1000.0 / info.frame_rate));
    info.has_audio = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (info.duration_ms > 0) state->end_limit = info.duration_ms;

    state->base_clock = state->now();
    State* raw = state.get();
    // Started last, once everything the thread reads is in place. The raw pointer stays valid when
    // the unique_ptr is moved below, as only its ownership changes.
    state->thread = std::thread([raw] { raw->run(); });
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

const StreamInfo& VideoDecoder::info() const {
    return state_->info;
}

PixelLayout VideoDecoder::layout() const {
    return state_->options.layout;
}

void VideoDecoder::play() {
    State& s = *state_;
    if (s.is_playing) return;
    // Restarting from the present reading keeps the time spent paused out of the position.
    s.base_clock = s.now();
    s.is_playing = true;
}

void VideoDecoder::pause() {
    State& s = *state_;
    if (!s.is_playing) return;
    // Must come before is_playing is cleared, because clock_position() adds the elapsed time only
    // while playing.
    s.base_position = s.clock_position();
    s.is_playing = false;
}

bool VideoDecoder::playing() const {
    return state_->is_playing;
}

// Moves the clock at once and leaves the repositioning to the decoder thread. Queued frames are
// discarded here, so take_frame() has nothing old to give. Playing or paused stays as it was, and
// of several quick seeks the last target wins.
void VideoDecoder::seek(int64_t ms) {
    State& s = *state_;
    follow(ms);
    s.show_next = true;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (VideoFrame& frame : s.queue) s.spare.push_back(std::move(frame.pixels));
        s.queue.clear();
        s.seek_pending = true;
        s.seek_target = s.base_position;
        ++s.generation;
        s.eof = false;
        s.last_frame_end = 0;
    }
    s.wake.notify_all();
}

// Sets the clock alone: the queue and the decoder stay where they are, and take_frame() drops or
// holds back frames to match. seek() relies on the clamped base_position set here as its target.
void VideoDecoder::follow(int64_t ms) {
    State& s = *state_;
    s.base_position = std::clamp<int64_t>(ms, 0, s.end_limit);
    s.base_clock = s.now();
}

int64_t VideoDecoder::position() const {
    return state_->clock_position();
}

bool VideoDecoder::take_frame(VideoFrame* frame) {
    assert(frame);
    State& s = *state_;
    const int64_t position = s.clock_position();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool dropped = false;
    // At position 100 with frames at 0, 40, 80 and 120, the first two are dropped because a later
    // one is already due, and 80 is handed out.
    while (s.queue.size() >= 2 && s.queue[1].time_ms <= position) {  // late: skip to the newest due frame
        s.spare.push_back(std::move(s.queue.front().pixels));
        s.queue.pop_front();
        dropped = true;
    }
    if (s.queue.empty() || (!s.show_next && s.queue.front().time_ms > position)) {
        if (dropped) s.wake.notify_all();
        return false;
    }
    s.show_next = false;
    VideoFrame& next = s.queue.front();
    // The pixels change hands without a copy. The caller's previous buffer ends up in next and
    // goes to spare, unless it never had any memory.
    std::swap(frame->pixels, next.pixels);
    frame->width = next.width;
    frame->height = next.height;
    frame->time_ms = next.time_ms;
    if (next.pixels.capacity() > 0) s.spare.push_back(std::move(next.pixels));
    s.queue.pop_front();
    s.wake.notify_all();
    return true;
}

// Reports the end once per playback, since it also stops the clock. The end counts only when the
// decoder has finished, the queue is empty and the last frame has been shown for its full length.
bool VideoDecoder::take_end() {
    State& s = *state_;
    if (!s.is_playing) return false;
    const int64_t position = s.clock_position();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.eof || !s.queue.empty()) return false;
        // The clock stops at end_limit, so a later frame end could never be reached: with a
        // duration of 990 and a last frame ending at 1000, the end is 990.
        const int64_t end = std::min(s.last_frame_end, s.end_limit);
        if (position < end) return false;
    }
    s.base_position = position;
    s.is_playing = false;
    return true;
}

bool VideoDecoder::failed() const {
    // The flag is written by the decoder thread, hence the lock even for a single read.
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->broken;
}

}  // namespace videokit
