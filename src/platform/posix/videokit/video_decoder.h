// VideoDecoder: the picture of one movie file, decoded with FFmpeg on a thread of its own and handed
// to one consumer thread frame by frame, timed by a playback clock.
//
// Use: open a file with the pixel layout the consumer wants, then call take_frame once per drawn
// frame; it answers the newest frame whose presentation time has come, once. play, pause and seek
// move the playback clock; take_end reports each time playback ran past the last frame.
//
// Invariants:
// - A frame handed out by take_frame belongs to the caller; the decoder never writes to it again.
//   The caller's previous buffer is taken back in exchange and reused for later frames, so no pixel
//   memory is ever shared between the decoder thread and the consumer.
// - Frames carry tightly packed rows in the chosen layout: BGR with the bottom row first (3 bytes a
//   pixel), or RGBA with the top row first (4 bytes a pixel, alpha 255).
// - The clock only moves while playing; it stops at the end of the stream and never passes the
//   stream's end. After open and after every seek the first frame at the new position is handed out
//   even while paused, so a paused movie shows the picture at its position.
// - Every operation except the decoder thread's own loop runs on the one consumer thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace videokit {

enum class PixelLayout : uint8_t {
    BgrBottomUp,  // 3 bytes a pixel, blue first, the bottom row first
    RgbaTopDown,  // 4 bytes a pixel, red first, the top row first
};

// Bytes of one pixel in the layout.
int32_t layout_bytes_per_pixel(PixelLayout layout);

// One decoded picture.
struct VideoFrame {
    std::vector<uint8_t> pixels;  // width * height * bytes per pixel, rows without padding
    int32_t width = 0;
    int32_t height = 0;
    int64_t time_ms = 0;  // presentation time from the start of the stream
};

// What open learnt about the file.
struct StreamInfo {
    int32_t width = 0;
    int32_t height = 0;
    int64_t duration_ms = 0;     // 0 when the container does not say
    double frame_rate = 0;       // frames per second, 0 when unknown
    bool has_audio = false;      // the file also holds an audio stream (the decoder ignores it)
};

// A millisecond clock that never goes backwards; tests pass one they step by hand.
using MillisecondClock = std::function<int64_t()>;

// The process's monotonic clock in milliseconds.
int64_t steady_milliseconds();

class VideoDecoder {
public:
    struct Options {
        PixelLayout layout = PixelLayout::RgbaTopDown;
        MillisecondClock clock;     // empty: steady_milliseconds
        int32_t queue_frames = 4;   // frames decoded ahead of the clock (at least 2)
    };

    // Opens the file's first video stream and starts the decoder thread, paused at 0. Only movie
    // containers are probed (AVI, ASF/WMV, MOV/MP4, Matroska/WebM, MPEG) and the demuxer may open
    // no other file or protocol. Null with a short reason in *error when the file is missing, is not a
    // movie, has no decodable video, or has a picture larger than 16384 on a side.
    static std::unique_ptr<VideoDecoder> open(const std::string& path, const Options& options, std::string* error);

    // Stops and joins the decoder thread, then frees everything.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const StreamInfo& info() const;
    PixelLayout layout() const;

    // Starts or stops the clock; the position is kept.
    void play();
    void pause();
    bool playing() const;
    // Moves the clock to ms (clamped to [0, duration]) and drops frames decoded for the old position.
    void seek(int64_t ms);
    // The clock's position in milliseconds.
    int64_t position() const;
    // Sets the clock to ms (clamped to [0, duration]) keeping the frames decoded ahead: a correction
    // of the clock toward another one (the sound's), not a seek. Frames the clock has passed are
    // skipped by the next take_frame; going back holds the picture until its time comes again.
    void follow(int64_t ms);

    // When a frame newer than the last one taken is due, swaps it into *frame (the buffer *frame held
    // goes back to the decoder for reuse) and answers true; otherwise leaves *frame alone.
    bool take_frame(VideoFrame* frame);
    // True once for each time playback reached the end of the stream (clock past the last frame, every
    // frame taken); playback is paused there.
    bool take_end();
    // True when the decoder thread met data it could not read as a movie at all (the picture stops
    // changing then); for logs.
    bool failed() const;

    struct State;

private:
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace videokit
