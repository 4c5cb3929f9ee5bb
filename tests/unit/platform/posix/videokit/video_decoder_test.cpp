// The video kit's decoder over movies made by ffmpeg: what open learns, pictures at known times in
// both layouts, the playback clock (a hand-stepped one), the end, frame ownership across threads, and
// files that are missing, not movies, or damaged.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "helpers/temp_folder.h"
#include "helpers/video_fixtures.h"
#include "platform/posix/videokit/video_decoder.h"

using videokit::PixelLayout;
using videokit::VideoDecoder;
using videokit::VideoFrame;
using videotest::Movie;

namespace {

// A clock the test moves.
struct HandClock {
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(1000);
    videokit::MillisecondClock function() const {
        auto shared = now;
        return [shared] { return *shared; };
    }
    void advance(int64_t ms) { *now += ms; }
};

std::unique_ptr<VideoDecoder> open_movie(const std::string& path, PixelLayout layout, const HandClock& clock,
                                         std::string* error = nullptr) {
    VideoDecoder::Options options;
    options.layout = layout;
    options.clock = clock.function();
    std::string ignored;
    return VideoDecoder::open(path, options, error ? error : &ignored);
}

// Waits (the decoder thread works in the background) until a frame is due and taken. A generous cap
// only keeps a broken decoder from hanging the test.
bool wait_frame(VideoDecoder& decoder, VideoFrame* frame) {
    for (int i = 0; i < 5000; ++i) {
        if (decoder.take_frame(frame)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The colours below and above the middle of the picture.
std::pair<std::string, std::string> colours_of(const VideoFrame& frame, PixelLayout layout) {
    const bool bgr = layout == PixelLayout::BgrBottomUp;
    auto name = [](const videotest::Rgb& c) {
        for (const char* n : {"red", "green", "blue"})
            if (videotest::near(c, n)) return std::string(n);
        return std::string("other");
    };
    const auto below = videotest::pixel_at(frame.pixels.data(), frame.width, frame.height, 32, 40, bgr);
    const auto above = videotest::pixel_at(frame.pixels.data(), frame.width, frame.height, 32, 8, bgr);
    return {name(below), name(above)};
}

struct Case {
    Movie movie;
    bool sound;
    PixelLayout layout;
};

class DecoderMovies : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderMovies, OpensAndShowsTheKnownPicturesAtKnownTimes) {
    const Case c = GetParam();
    const std::string path = videotest::movie_path(c.movie, c.sound);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make the fixture";
    HandClock clock;
    auto decoder = open_movie(path, c.layout, clock);
    ASSERT_TRUE(decoder);
    const auto& info = decoder->info();
    EXPECT_EQ(info.width, videotest::kWidth);
    EXPECT_EQ(info.height, videotest::kHeight);
    EXPECT_NEAR(info.duration_ms, videotest::kDurationMs, 100);
    EXPECT_NEAR(info.frame_rate, videotest::kFrameRate, 0.5);
    EXPECT_EQ(info.has_audio, c.sound);
    const int32_t bpp = videokit::layout_bytes_per_pixel(c.layout);

    // Paused at 0 the first picture is handed out at once; red below, green above in either layout.
    VideoFrame frame;
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    EXPECT_EQ(frame.time_ms, 0);
    ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(videotest::kWidth * videotest::kHeight * bpp));
    EXPECT_EQ(colours_of(frame, c.layout), std::make_pair(std::string("red"), std::string("green")));
    EXPECT_FALSE(decoder->take_frame(&frame)) << "the same picture is handed out once";

    // A seek into the second second shows the frame covering that time, blue below.
    decoder->seek(1550);
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    EXPECT_EQ(frame.time_ms, 1500);
    EXPECT_EQ(decoder->position(), 1550);
    EXPECT_EQ(colours_of(frame, c.layout), std::make_pair(std::string("blue"), std::string("green")));

    // Back to the first second.
    decoder->seek(300);
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    EXPECT_EQ(frame.time_ms, 300);
    EXPECT_EQ(colours_of(frame, c.layout).first, "red");
}

INSTANTIATE_TEST_SUITE_P(
        AllContainers, DecoderMovies,
        ::testing::Values(Case{Movie::Avi, false, PixelLayout::BgrBottomUp}, Case{Movie::Avi, true, PixelLayout::BgrBottomUp},
                          Case{Movie::Wmv, false, PixelLayout::BgrBottomUp}, Case{Movie::Wmv, true, PixelLayout::BgrBottomUp},
                          Case{Movie::Mov, false, PixelLayout::RgbaTopDown}, Case{Movie::Mov, true, PixelLayout::RgbaTopDown},
                          Case{Movie::Mp4, false, PixelLayout::RgbaTopDown}, Case{Movie::Mp4, true, PixelLayout::RgbaTopDown},
                          // the layout is the caller's choice, whatever the container
                          Case{Movie::Mp4, false, PixelLayout::BgrBottomUp}, Case{Movie::Avi, false, PixelLayout::RgbaTopDown}));

TEST(DecoderClock, FramesFollowTheClockAndTheEndIsReportedOnce) {
    const std::string path = videotest::movie_path(Movie::Mp4, false);
    ASSERT_FALSE(path.empty());
    HandClock clock;
    auto decoder = open_movie(path, PixelLayout::RgbaTopDown, clock);
    ASSERT_TRUE(decoder);
    VideoFrame frame;
    ASSERT_TRUE(wait_frame(*decoder, &frame));

    // Paused, time does not pass.
    clock.advance(500);
    EXPECT_EQ(decoder->position(), 0);
    EXPECT_FALSE(decoder->take_frame(&frame));

    decoder->play();
    std::vector<int64_t> times;
    for (int step = 1; step <= 19; ++step) {
        clock.advance(100);
        ASSERT_TRUE(wait_frame(*decoder, &frame)) << step;
        times.push_back(frame.time_ms);
        EXPECT_FALSE(decoder->take_end()) << step;
    }
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], static_cast<int64_t>(i + 1) * 100);

    // Past the last frame: one end, playback paused at the end.
    clock.advance(100);
    bool ended = false;
    for (int i = 0; i < 5000 && !ended; ++i) {
        ended = decoder->take_end();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(decoder->playing());
    EXPECT_EQ(decoder->position(), 2000);
    clock.advance(1000);
    EXPECT_FALSE(decoder->take_end());
    EXPECT_EQ(decoder->position(), 2000);

    // A rewind plays it again.
    decoder->seek(0);
    decoder->play();
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    EXPECT_EQ(frame.time_ms, 0);
}

TEST(DecoderClock, ALateConsumerGetsTheNewestDueFrameOnly) {
    const std::string path = videotest::movie_path(Movie::Avi, false);
    ASSERT_FALSE(path.empty());
    HandClock clock;
    auto decoder = open_movie(path, PixelLayout::BgrBottomUp, clock);
    ASSERT_TRUE(decoder);
    VideoFrame frame;
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    decoder->play();
    clock.advance(350);  // frames 100, 200 and 300 are due: only 300 is shown
    ASSERT_TRUE(wait_frame(*decoder, &frame));
    // The decoder may not have decoded 300 yet when asked; it never hands out a frame from the future.
    EXPECT_LE(frame.time_ms, 300);
    while (frame.time_ms < 300) ASSERT_TRUE(wait_frame(*decoder, &frame));
    EXPECT_EQ(frame.time_ms, 300);
    EXPECT_FALSE(decoder->take_frame(&frame));
}

// A frame taken belongs to the taker: decoding on (into the decoder's own buffers) never changes it.
TEST(DecoderOwnership, TakenFramesStayIntactWhileTheDecoderRuns) {
    const std::string path = videotest::movie_path(Movie::Wmv, false);
    ASSERT_FALSE(path.empty());
    HandClock clock;
    auto decoder = open_movie(path, PixelLayout::BgrBottomUp, clock);
    ASSERT_TRUE(decoder);
    VideoFrame kept;
    ASSERT_TRUE(wait_frame(*decoder, &kept));
    const std::vector<uint8_t> copy = kept.pixels;
    const uint8_t* address = kept.pixels.data();

    VideoFrame other;
    decoder->play();
    for (int step = 0; step < 15; ++step) {  // into the blue second
        clock.advance(100);
        ASSERT_TRUE(wait_frame(*decoder, &other));
        EXPECT_NE(other.pixels.data(), address);
    }
    EXPECT_EQ(colours_of(other, PixelLayout::BgrBottomUp).first, "blue");
    EXPECT_EQ(kept.pixels, copy);
    EXPECT_EQ(kept.pixels.data(), address);
}

std::string write_file(const ScratchFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DecoderFailures, FilesThatAreNoMoviesDoNotOpen) {
    ScratchFolder folder;
    const std::string movie = read_file(videotest::movie_path(Movie::Mp4, false));
    ASSERT_GT(movie.size(), 1000u);
    struct Bad {
        std::string path;
        const char* why;
    };
    const std::vector<Bad> bad = {
            {folder.file("missing.mp4"), "file not found"},
            {write_file(folder, "empty.mp4", ""), "not a movie file"},
            {write_file(folder, "text.avi", "this is not a movie at all\n"), "not a movie file"},
            {write_file(folder, "header_only.mp4", movie.substr(0, 40)), nullptr},
            {folder.path(), nullptr},  // a folder
    };
    HandClock clock;
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(open_movie(b.path, PixelLayout::RgbaTopDown, clock, &error)) << b.path;
        EXPECT_FALSE(error.empty()) << b.path;
        if (b.why) {
            EXPECT_EQ(error, b.why) << b.path;
        }
    }
}

// Damaged movies: cut short or with bytes flipped, each either refuses to open or plays to its end
// without harm. Run under the sanitizers this checks the decoder's handling of broken input.
TEST(DecoderFailures, DamagedMoviesOpenOrFailButNeverHarm) {
    ScratchFolder folder;
    std::mt19937 random(20261217);
    int opened = 0, refused = 0;
    for (Movie m : {Movie::Avi, Movie::Wmv, Movie::Mov, Movie::Mp4}) {
        const std::string movie = read_file(videotest::movie_path(m, true));
        ASSERT_FALSE(movie.empty());
        for (int variant = 0; variant < 12; ++variant) {
            std::string damaged = movie;
            if (variant < 4) {
                damaged.resize(movie.size() * (variant + 1) / 5);
            } else {
                std::uniform_int_distribution<size_t> where(0, damaged.size() - 1);
                for (int flip = 0; flip < variant * 4; ++flip) damaged[where(random)] ^= static_cast<char>(1 << (flip % 8));
            }
            const std::string path =
                    write_file(folder, "damaged" + std::to_string(variant) + videotest::extension(m), damaged);
            HandClock clock;
            auto decoder = open_movie(path, variant % 2 ? PixelLayout::BgrBottomUp : PixelLayout::RgbaTopDown, clock);
            if (!decoder) {
                ++refused;
                continue;
            }
            ++opened;
            decoder->play();
            VideoFrame frame;
            for (int step = 0; step < 40; ++step) {
                clock.advance(100);
                for (int i = 0; i < 20; ++i) {  // give the decoder thread a moment to work
                    if (decoder->take_frame(&frame)) {
                        EXPECT_EQ(frame.pixels.size(), static_cast<size_t>(frame.width) * frame.height *
                                                               videokit::layout_bytes_per_pixel(decoder->layout()));
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                decoder->take_end();
            }
        }
    }
    EXPECT_GT(opened, 0);
    RecordProperty("opened", opened);
    RecordProperty("refused", refused);
}

}  // namespace
