// The spectrum: band magnitudes of a block, and of what a playing channel sends to the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "platform/posix/audiokit/audiokit.h"
#include "platform/posix/audiokit/spectrum.h"

using namespace audiokit;
using namespace audiotest;

namespace {

// Measures band levels twice: on a computed block of samples, and on what a channel plays from a
// generated tone. Both ways look for the loudest band and then check its level, so an error in
// frequency and one in scale show up separately. The direct tests need no System, while the
// playing test waits for sound to flow, pauses, and only then reads. For equal values the lowest
// band wins.
int peak_band(const std::vector<float>& values) {
    return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

TEST(AudioKitSpectrum, FullScaleToneOnABandReadsOneInEveryWindow) {
    const int n = 1024;
    std::vector<float> samples(2 * n);
    // The block of 2048 samples holds exactly 40 periods, so the tone sits in the middle of band
    // 40 and does not spread even with the rectangular window.
    for (int i = 0; i < 2 * n; ++i) samples[i] = static_cast<float>(std::sin(2 * M_PI * 40 * i / (2.0 * n)));
    for (DspWindow window : {DspWindow::Rect, DspWindow::Triangle, DspWindow::Hamming, DspWindow::Hanning,
                             DspWindow::Blackman, DspWindow::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(window));
        std::vector<float> values(n);
        ASSERT_EQ(compute_spectrum(samples.data(), n, window, values.data()), OK);
        EXPECT_EQ(peak_band(values), 40);
        // A window lowers the level, Hanning to about one half, so reading 1 with each of them
        // requires that loss to be made up.
        EXPECT_NEAR(values[40], 1.0, 0.01);
        EXPECT_LT(values[200], 0.01);
    }
}

TEST(AudioKitSpectrum, BandCountsOutsidePowersOfTwoFrom64To8192AreRefused) {
    // Sized for the largest count tried, 16384 bands from twice as many samples.
    std::vector<float> samples(2 * 16384), values(16384);
    for (int n : {0, 32, 63, 100, 16384}) EXPECT_EQ(compute_spectrum(samples.data(), n, DspWindow::Rect, values.data()), ERR_INVALID_PARAM) << n;
    for (int n : {64, 8192}) EXPECT_EQ(compute_spectrum(samples.data(), n, DspWindow::Rect, values.data()), OK) << n;
}

TEST(AudioKitSpectrum, PlayingOneKilohertzPeaksInItsBand) {
    TempFolder folder;
    std::string file = make_sine(folder.file("tone.wav"), 1000, 2.0, 0.5, 44100, 1, {"-c:a", "pcm_s16le"});
    ASSERT_FALSE(file.empty());
    use_disk_output(folder.file("out.raw"), 1);
    System* system = nullptr;
    ASSERT_EQ(System::create(&system), OK);
    ASSERT_EQ(system->init(8, INIT_NORMAL), OK);
    Sound* sound = nullptr;
    ASSERT_EQ(system->create_sound(file.c_str(), MODE_CREATE_STREAM, nullptr, &sound), OK);
    Channel channel;
    ASSERT_EQ(system->play_sound(-1, sound, false, &channel), OK);
    auto position = [&] {
        unsigned ms = 0;
        channel.get_position(&ms, TIMEUNIT_MS);
        return ms;
    };
    // A block of 2048 samples at 48000 Hz lasts about 43 ms, so after 700 ms the history is filled
    // with tone.
    ASSERT_TRUE(wait_until([&] { return position() >= 700; }, 10000));
    channel.set_paused(true);  // the last output stays in the channel's history
    const int n = 1024;
    std::vector<float> values(n);
    ASSERT_EQ(channel.get_spectrum(values.data(), n, 0, DspWindow::Triangle), OK);
    // Bands are 48000 / 2 / 1024 = 23.4 Hz wide: 1 kHz falls in band 43 (42.7).
    EXPECT_NEAR(peak_band(values), 43, 1);
    // The tone lies between bands, at 42.7, so its peak reads somewhat off the 0.5 it was made
    // with; the wide tolerance allows for that.
    EXPECT_NEAR(values[peak_band(values)], 0.5, 0.15);
    EXPECT_EQ(channel.get_spectrum(values.data(), 100, 0, DspWindow::Triangle), ERR_INVALID_PARAM);
    EXPECT_EQ(channel.get_spectrum(values.data(), n, 2, DspWindow::Triangle), ERR_INVALID_PARAM);
    system->release();
}

}  // namespace
