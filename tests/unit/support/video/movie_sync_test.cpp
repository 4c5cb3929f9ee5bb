// A movie's picture keeps to its sound: over a minute of media the frame shown stays within the drift
// bound of the sound's position, although the picture's own clock stands still (a hand clock nobody
// steps), so every move of the picture comes from the sound. The sound is written by SDL's disk
// driver several times faster than real time. And the volume's logarithmic scale.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "helpers/audiokit_fixtures.h"
#include "support/audio/audio_backend.h"
#include "support/audio/audio_fmod.h"
#include "support/video/media_movie.h"

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kFrameMs = 1000 / kFramesPerSecond;

TEST(MovieVolume, VolumeIsHeardOnTheLogarithmicScale) {
    const std::pair<float, int32_t> attenuations[] = {
        // The real32 nearest a tenth lies just above it.
        {1.0f, 0}, {0.5f, -602}, {0.1f, -1999}, {0.01f, -4000}, {0.0001f, -8000},
        {0.00001f, -10000}, {0.000001f, -10000}, {0.0f, -10000}, {-1.0f, -10000}, {2.0f, 0},
    };
    for (const auto& [volume, attenuation] : attenuations)
        EXPECT_EQ(movie_volume_attenuation(volume), attenuation) << volume;
    EXPECT_NEAR(movie_attenuation_gain(-602), 0.5, 1e-3);
    EXPECT_FLOAT_EQ(movie_attenuation_gain(0), 1.0f);
    EXPECT_NEAR(movie_attenuation_gain(-4000), 0.01, 1e-6);
    EXPECT_EQ(movie_attenuation_gain(-10000), 0.0f) << "the bottom of the scale is silence";
}

class MovieSync : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // 4 ms for each 1024-frame buffer: the sound runs about five times faster than real time.
        audiotest::use_disk_output(folder.file("out.raw"), 4);
    }
    void TearDown() override { audio_fmod_shutdown(); }

    // A grey movie of the given length with a sine for its sound.
    std::string movie(const std::string& name, int seconds, const std::vector<std::string>& codecs) {
        const std::string out = folder.file(name);
        const std::string length = std::to_string(seconds);
        std::vector<std::string> args = {"-f", "lavfi", "-i",
                                         "color=c=gray:s=32x24:r=" + std::to_string(kFramesPerSecond) + ":d=" + length,
                                         "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length};
        args.insert(args.end(), codecs.begin(), codecs.end());
        args.push_back(out);
        return audiotest::run_ffmpeg(args) ? out : "";
    }

    audiotest::TempFolder folder;
};

TEST_F(MovieSync, PictureStaysWithTheSoundForAMinute) {
    const std::string path = movie("minute.avi", 60, {"-c:v", "mpeg4", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"});
    ASSERT_FALSE(path.empty());
    std::string reason;
    const int64_t standing = 1000;
    std::unique_ptr<MediaMovie> media(MediaMovie::open(std::u16string(path.begin(), path.end()),
                                                       videokit::PixelLayout::BgrBottomUp, &reason, true,
                                                       [standing] { return standing; }));
    ASSERT_TRUE(media) << reason;
    AudioCommon* sound = media->sound();
    ASSERT_NE(sound, nullptr);
    media->set_volume(0.5f);
    EXPECT_NEAR(sound->volume, movie_attenuation_gain(-602), 1e-6);
    ASSERT_EQ(media->play(), 0);

    // The picture's clock is set to the sound's when they are more than kMaxMovieDriftMs apart; the
    // frame shown is the last one whose time has come on it, so it may be one frame older still.
    // Frames are decoded a few ahead of the clock only: right after the clock leapt further than that
    // (this thread was held up while the sound went on), the frame catches up on the next update.
    const int64_t frame_bound = kMaxMovieDriftMs + kFrameMs;
    int64_t worst_clock = 0, worst_frame = 0, checked = 0, last_frame = -1, previous_clock = 0;
    uint32_t before = 0, after = 0;
    const auto distance = [&](int64_t t) {
        return t < before ? before - t : t > static_cast<int64_t>(after) ? t - after : 0;
    };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!media->ended && std::chrono::steady_clock::now() < give_up) {
        sound->get_position(&before);
        media->update();
        sound->get_position(&after);
        int32_t clock = 0;
        media->tell(&clock);
        if (before > 0) {
            // The sound's position while the update ran lay between the two readings.
            worst_clock = std::max(worst_clock, distance(clock));
            EXPECT_LE(distance(clock), kMaxMovieDriftMs) << "clock " << clock << " beside " << before << ".." << after;
            if (media->frame_stamp != 0 && clock - previous_clock <= 3 * kFrameMs) {
                const int64_t shown = media->sample_time;
                worst_frame = std::max(worst_frame, distance(shown));
                EXPECT_LE(distance(shown), frame_bound) << "frame " << shown << " beside " << before << ".." << after;
                ++checked;
            }
            last_frame = media->sample_time;
        }
        previous_clock = clock;
        if (after >= 59900 && last_frame >= 59900 - frame_bound) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(last_frame, 59900 - frame_bound) << "the picture went all the way with the sound";
    EXPECT_GT(checked, 100);
    RecordProperty("worst_clock_drift_ms", static_cast<int>(worst_clock));
    RecordProperty("worst_frame_drift_ms", static_cast<int>(worst_frame));
}

TEST_F(MovieSync, PictureRunsOnByItselfWhileTheSoundStandsStill) {
    const std::string path = movie("short.avi", 2, {"-c:v", "mpeg4", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"});
    ASSERT_FALSE(path.empty());
    auto now = std::make_shared<int64_t>(0);
    std::string reason;
    std::unique_ptr<MediaMovie> media(MediaMovie::open(std::u16string(path.begin(), path.end()),
                                                       videokit::PixelLayout::BgrBottomUp, &reason, true,
                                                       [now] { return *now; }));
    ASSERT_TRUE(media) << reason;
    ASSERT_NE(media->sound(), nullptr);
    // Played, but its sound paused behind the movie's back: the sound does not move, so the picture
    // follows its own clock.
    ASSERT_EQ(media->play(), 0);
    media->sound()->stop();
    for (int step = 0; step < 30; ++step) {
        *now += 50;
        media->update();
    }
    int32_t at = 0;
    ASSERT_EQ(media->tell(&at), 0);
    EXPECT_EQ(at, 1500);
}

}  // namespace
