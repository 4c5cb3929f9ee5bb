// The movie back end with a hand-stepped clock: frames become the image part, stamps grow only with
// new frames, the end is raised once and then stops or restarts the movie, and tell and length
// follow the fixture.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "helpers/video_fixtures.h"
#include "support/video/media_movie.h"

using videotest::Movie;

namespace {

struct SteppedMovie {
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(5000);
    std::unique_ptr<MediaMovie> media;

    explicit SteppedMovie(Movie movie) {
        const std::string path = videotest::movie_path(movie, false);
        const bool top_down = movie == Movie::Mov || movie == Movie::Mp4;
        std::string reason;
        auto shared = now;
        media.reset(MediaMovie::open(std::u16string(path.begin(), path.end()),
                                     top_down ? videokit::PixelLayout::RgbaTopDown : videokit::PixelLayout::BgrBottomUp,
                                     &reason, false, [shared] { return *shared; }));
    }

    void advance(int64_t ms) { *now += ms; }

    // Runs update until done() holds; the cap only keeps a broken decoder from hanging the test.
    bool update_until(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            media->update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string colour_below() const {
        const bool bgr = media->kind == IMAGE_BGR;
        const auto c = videotest::pixel_at(media->pixels, media->width, media->height, 32, 40, bgr);
        for (const char* n : {"red", "green", "blue"})
            if (videotest::near(c, n)) return n;
        return "other";
    }
};

class MovieBackEnd : public ::testing::TestWithParam<Movie> {};

TEST_P(MovieBackEnd, StampsGrowOnlyWithNewFrames) {
    SteppedMovie m(GetParam());
    ASSERT_TRUE(m.media);
    ASSERT_TRUE(m.update_until([&] { return m.media->frame_stamp != 0; }));
    const uint32_t first = m.media->frame_stamp;
    EXPECT_EQ(m.media->sample_time, 0);
    EXPECT_EQ(m.colour_below(), "red");

    // Paused and with the clock standing still, updates bring nothing new.
    for (int i = 0; i < 30; ++i) {
        m.media->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m.media->frame_stamp, first);

    m.media->play();
    EXPECT_EQ(m.media->state, 1);
    uint32_t previous = first;
    for (int step = 1; step <= 12; ++step) {
        m.advance(100);
        ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == step * 100; })) << step;
        EXPECT_GT(m.media->frame_stamp, previous);
        previous = m.media->frame_stamp;
        m.media->update();
        EXPECT_EQ(m.media->frame_stamp, previous) << "no new frame, no new stamp";
    }
    EXPECT_EQ(m.colour_below(), "blue");
    int32_t ms = -1;
    EXPECT_EQ(m.media->tell(&ms), 0);
    EXPECT_EQ(ms, 1200);
    EXPECT_EQ(m.media->length(&ms), 0);
    EXPECT_NEAR(ms, videotest::kDurationMs, 100);  // within one frame
}

TEST_P(MovieBackEnd, TheEndStopsTheMovieOrRestartsItWhenLooping) {
    SteppedMovie m(GetParam());
    ASSERT_TRUE(m.media);
    m.media->play();
    for (int step = 1; step <= 19; ++step) {
        m.advance(100);
        ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == step * 100; })) << step;
        EXPECT_FALSE(m.media->ended) << step;
    }
    m.advance(100);  // past the last frame
    ASSERT_TRUE(m.update_until([&] { return m.media->ended; }));
    m.media->ended = false;  // as the owner does after posting on_complete
    EXPECT_EQ(m.media->state, 2);
    for (int i = 0; i < 20; ++i) {
        m.advance(100);
        m.media->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(m.media->ended) << "one end, one ended";
    }
    int32_t ms = 0;
    m.media->tell(&ms);
    EXPECT_NEAR(ms, videotest::kDurationMs, 100);

    // Looping: the end raises ended once and playback goes on from 0.
    m.media->set_looping(true);
    m.media->seek(1500);
    m.media->play();
    ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == 1500; }));
    for (int step = 1; step <= 4; ++step) {
        m.advance(100);
        ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == 1500 + step * 100; })) << step;
    }
    m.advance(100);
    ASSERT_TRUE(m.update_until([&] { return m.media->ended; }));
    m.media->ended = false;
    EXPECT_EQ(m.media->state, 1);
    m.media->tell(&ms);
    EXPECT_EQ(ms, 0);
    ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == 0; }));
    EXPECT_EQ(m.colour_below(), "red");
    m.advance(100);
    ASSERT_TRUE(m.update_until([&] { return m.media->sample_time == 100; })) << "playing on after the restart";
    EXPECT_FALSE(m.media->ended);
}

INSTANTIATE_TEST_SUITE_P(AllContainers, MovieBackEnd, ::testing::Values(Movie::Avi, Movie::Wmv, Movie::Mov, Movie::Mp4));

}  // namespace
