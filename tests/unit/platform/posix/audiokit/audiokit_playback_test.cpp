// Playback through the audio kit into SDL's disk driver: what was written is the sound, at the right
// frequency, level and length; positions follow the output; pause keeps the place; loops and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "helpers/audiokit_fixtures.h"
#include "helpers/odd_file_names.h"
#include "platform/posix/audiokit/audiokit.h"

using namespace audiokit;
using namespace audiotest;

namespace {

constexpr int kOutputRate = 48000;
constexpr double kSineRms = 0.5 / M_SQRT2;  // of the test sines, amplitude 0.5

Result count_end(Channel channel, ChannelCallbackType type, void*, void*) {
    void* data = nullptr;
    channel.get_user_data(&data);
    if (type == ChannelCallbackType::End && data) ++*static_cast<int*>(data);
    return OK;
}

// One run of the kit: a system writing to its own disk file, one sound played on one channel.
struct KitRun {
    explicit KitRun(const TempFolder& folder) : output(folder.file("out.raw")) {
        // 1 ms per 1024-frame buffer: output runs about twenty times faster than real time.
        use_disk_output(output, 1);
        created = System::create(&system) == OK && system->init(32, INIT_NORMAL) == OK;
    }
    ~KitRun() {
        if (system) system->release();
    }
    bool open(const std::string& file, Mode mode = MODE_DEFAULT) {
        return system->create_sound(file.c_str(), mode | MODE_CREATE_STREAM | MODE_SOFTWARE, nullptr, &sound) == OK;
    }
    // Opens the file and plays it on a new channel (paused when asked); false when any step failed.
    bool start(const std::string& file, Mode mode, bool paused) {
        return created && !file.empty() && open(file, mode) && play(paused);
    }
    bool play(bool paused = false) {
        if (system->play_sound(-1, sound, paused, &channel) != OK) return false;
        channel.set_user_data(&ends);
        channel.set_callback(count_end);
        return true;
    }
    unsigned position_ms() {
        unsigned ms = 0;
        channel.get_position(&ms, TIMEUNIT_MS);
        return ms;
    }
    bool wait_for_end(int timeout_ms = 15000) {
        return wait_until([&] { return ends > 0; }, timeout_ms, [&] { system->update(); });
    }
    // Closes the output and reads everything it wrote.
    std::vector<float> written() {
        system->release();
        system = nullptr;
        return read_output(output);
    }
    size_t output_frames() const {
        std::error_code ignored;
        return std::filesystem::file_size(output, ignored) / (2 * sizeof(float));
    }

    std::string output;
    bool created = false;
    System* system = nullptr;
    Sound* sound = nullptr;
    Channel channel;
    int ends = 0;
};

class AudioKitPlayback : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    std::string sine(const std::string& name, double frequency, double seconds, int rate = 44100, int channels = 1) {
        return make_sine(folder.file(name), frequency, seconds, 0.5, rate, channels, {"-c:a", "pcm_s16le"});
    }
    TempFolder folder;
};

TEST_F(AudioKitPlayback, SinePlaysWithItsFrequencyLevelAndLength) {
    // Mono at 44.1 kHz exercises both the resampler and the spread to two sides.
    std::string file = sine("sine.wav", 440, 3.0);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, true));
    unsigned length = 0;
    ASSERT_EQ(run.sound->get_length(&length, TIMEUNIT_MS), OK);
    EXPECT_EQ(length, 3000u);
    SoundType type;
    int channels = 0;
    ASSERT_EQ(run.sound->get_format(&type, nullptr, &channels, nullptr), OK);
    EXPECT_EQ(type, SoundType::Wav);
    EXPECT_EQ(channels, 1);
    run.channel.set_paused(false);
    ASSERT_TRUE(run.wait_for_end());
    EXPECT_EQ(run.position_ms(), 3000u);

    std::vector<float> out = run.written();
    for (int side_index = 0; side_index < 2; ++side_index) {
        std::vector<float> played = without_silence(side(out, side_index), 1000);
        EXPECT_NEAR(static_cast<double>(played.size()), 3.0 * kOutputRate, 48) << "side " << side_index;
        size_t quarter = kOutputRate / 4;
        ASSERT_GT(played.size(), 2 * quarter);
        EXPECT_NEAR(rms(played, quarter, played.size() - quarter), kSineRms, 0.004);
        EXPECT_NEAR(tone_frequency(played, quarter, played.size() - quarter, kOutputRate), 440.0, 0.2);
    }
}

// Sounds open under the names listings give, and a '\' that is part of no name separates folders.
TEST_F(AudioKitPlayback, SoundsOpenUnderTheNamesListingsGive) {
    std::vector<OddFileName> names = odd_file_names(folder.path(), ".wav");
    std::filesystem::create_directories(folder.file("plain"));
    names.push_back({"plain/tone.wav", "plain\\tone.wav"});
    KitRun run(folder);
    ASSERT_TRUE(run.created);
    for (const OddFileName& name : names) {
        ASSERT_FALSE(sine(name.on_disk, 440, 1.0).empty()) << name.on_disk;
        ASSERT_TRUE(run.open(folder.file(name.listed))) << name.listed;
        unsigned length = 0;
        EXPECT_EQ(run.sound->get_length(&length, TIMEUNIT_MS), OK) << name.listed;
        EXPECT_EQ(length, 1000u) << name.listed;
        run.sound->release();
    }
}

// The position counts the frames the output took of the sound. It is read with the channel paused at
// several places: the channel then takes nothing more, and once the output wrote the buffer it was
// filling, the sound's frames in the output (its silence and the pauses left out) are the position.
// Nothing here depends on how fast the output or the test runs.
TEST_F(AudioKitPlayback, PositionFollowsTheFramesTheOutputTook) {
    std::string file = sine("sine.wav", 440, 3.0, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, true));
    EXPECT_EQ(run.position_ms(), 0u);
    auto position_frames = [&] {
        unsigned frames = 0;
        run.channel.get_position(&frames, TIMEUNIT_PCM);
        return static_cast<size_t>(frames);
    };
    // The sound's frames written so far, read on from where the last call stopped (a paused output
    // goes on writing silence, fast): the left side's samples from the first that is not 0, with
    // runs of more than 64 zeros (a pause's whole buffers; the sine's exact zeros are single
    // samples) left out, as are the zeros after the last sound.
    std::ifstream written(run.output, std::ios::binary);
    size_t sound = 0, zeros = 0;
    bool begun = false;
    auto played_frames = [&] {
        written.clear();
        float frame[2];
        while (written.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            if (frame[0] == 0.0f) {
                zeros += begun;
                continue;
            }
            if (zeros <= 64) sound += zeros;
            sound += 1;
            zeros = 0;
            begun = true;
        }
        // A frame cut at the file's end is read again once it is whole.
        written.clear();
        written.seekg(-static_cast<std::streamoff>(written.gcount()), std::ios::cur);
        return sound;
    };
    unsigned last = 0;
    for (unsigned stop_at : {250u, 800u, 1400u, 2000u, 2600u}) {
        SCOPED_TRACE(testing::Message() << "stopped after " << stop_at << " ms");
        run.channel.set_paused(false);
        ASSERT_TRUE(wait_until([&] { return run.position_ms() >= stop_at; }, 30000));
        run.channel.set_paused(true);
        // The pause reaches the output with its next buffer, and the output may still be writing one
        // from the channel: a reading counts when the position stood still across the count of
        // played frames and equals it.
        size_t taken = 0, played = 0;
        ASSERT_TRUE(wait_until([&] {
            taken = position_frames();
            played = played_frames();
            // The count leaves out the sine's exact zeros at the start and at the pause.
            return position_frames() == taken && played <= taken && played + 4 >= taken;
        }, 30000)) << "the output's " << played << " frames of the sound never matched the position " << taken;
        unsigned ms = run.position_ms();
        EXPECT_EQ(ms, taken * 1000 / 48000);
        EXPECT_GE(ms, stop_at);
        EXPECT_GE(ms, last);
        last = ms;
    }
    run.channel.set_paused(false);
    ASSERT_TRUE(run.wait_for_end(30000));
    EXPECT_EQ(run.position_ms(), 3000u);
}

TEST_F(AudioKitPlayback, StopKeepsThePlaceAndPlayContinuesFromIt) {
    std::string file = sine("sine.wav", 440, 3.0, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, false));
    ASSERT_TRUE(wait_until([&] { return run.position_ms() >= 1000; }, 10000));
    run.channel.set_paused(true);
    unsigned stopped_at = run.position_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // about 0.8 s of output
    EXPECT_EQ(run.position_ms(), stopped_at);
    bool playing = false;
    run.channel.is_playing(&playing);
    EXPECT_TRUE(playing);
    run.channel.set_paused(false);
    ASSERT_TRUE(run.wait_for_end());

    std::vector<float> left = side(run.written(), 0);
    std::vector<float> played = without_silence(left, 1000);
    // Every frame of the sound was played exactly once, and the tone goes on without a jump across
    // the pause: a sine of amplitude 0.5 at 440 Hz never moves more than 0.029 per frame.
    EXPECT_NEAR(static_cast<double>(played.size()), 3.0 * kOutputRate, 48);
    EXPECT_LT(largest_step(played), 0.031f);
    size_t first = 0, last = left.size();
    while (first < last && left[first] == 0.0f) ++first;
    while (last > first && left[last - 1] == 0.0f) --last;
    EXPECT_GT(last - first, played.size() + 10000) << "no pause in the output";
}

TEST_F(AudioKitPlayback, LoopRunsPastItsEndWithoutEndNotification) {
    std::string file = sine("short.wav", 440, 0.5, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_LOOP_NORMAL, true));
    ASSERT_EQ(run.sound->set_loop_count(-1), OK);
    run.channel.set_paused(false);
    int wraps = 0;
    unsigned previous = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            unsigned ms = run.position_ms();
            if (ms < previous) ++wraps;
            previous = ms;
            return wraps >= 3;
        },
        10000, [&] { run.system->update(); }));
    EXPECT_EQ(run.ends, 0);
    bool playing = false;
    run.channel.is_playing(&playing);
    EXPECT_TRUE(playing);

    // Looping switched off: the sound ends at its next loop point, with one notification.
    ASSERT_EQ(run.channel.set_loop_count(0), OK);
    ASSERT_TRUE(run.wait_for_end());
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.position_ms(), 500u);
    // Whole passes of 0.5 s were played (at least the three counted and the one cut short).
    std::vector<float> played = without_silence(side(run.written(), 0), 1000);
    EXPECT_GE(played.size() + 48, static_cast<size_t>(2 * kOutputRate));
    size_t passes = (played.size() + 48) / (kOutputRate / 2);
    EXPECT_NEAR(static_cast<double>(played.size()), passes * kOutputRate / 2.0, 48);
    EXPECT_LT(largest_step(played), 0.031f);  // the loop points join without a click
}

TEST_F(AudioKitPlayback, EndIsNotifiedOnceAndOnlyByUpdate) {
    std::string file = sine("short.wav", 440, 0.3, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, false));
    bool playing = true;
    ASSERT_TRUE(wait_until([&] { return run.channel.is_playing(&playing) == OK && !playing; }, 10000));
    EXPECT_EQ(run.ends, 0);
    run.system->update();
    EXPECT_EQ(run.ends, 1);
    for (int i = 0; i < 5; ++i) run.system->update();
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.position_ms(), 300u);
    // A new start is a new end.
    ASSERT_EQ(run.channel.set_position(0, TIMEUNIT_MS), OK);
    ASSERT_TRUE(wait_until([&] { return run.ends == 2; }, 10000, [&] { run.system->update(); }));
}

TEST_F(AudioKitPlayback, ChannelSettingsShapeTheOutput) {
    struct Case {
        const char* name;
        std::function<void(System*, Channel&)> setup;
        double left_rms, right_rms, frequency, seconds;
    };
    const double full = kSineRms, half = kSineRms / 2;
    const Case cases[] = {
        {"volume", [](System*, Channel& c) { c.set_volume(0.5f); }, half, half, 440, 1.0},
        {"pan left", [](System*, Channel& c) { c.set_pan(-1.0f); }, full, 0.0, 440, 1.0},
        {"pan right", [](System*, Channel& c) { c.set_pan(1.0f); }, 0.0, full, 440, 1.0},
        {"half right", [](System*, Channel& c) { c.set_pan(0.5f); }, half, full, 440, 1.0},
        {"frequency", [](System*, Channel& c) { c.set_frequency(96000.0f); }, full, full, 880, 0.5},
        {"mute", [](System*, Channel& c) { c.set_mute(true); }, 0.0, 0.0, 0, 0.0},
    };
    std::string file = sine("sine.wav", 440, 1.0, 48000);
    ASSERT_FALSE(file.empty());
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        KitRun run(folder);
        ASSERT_TRUE(run.start(file, MODE_DEFAULT, true));
        item.setup(run.system, run.channel);
        run.channel.set_paused(false);
        ASSERT_TRUE(run.wait_for_end());
        std::vector<float> out = run.written();
        std::vector<float> left = side(out, 0), right = side(out, 1);
        std::vector<float> louder = without_silence(item.right_rms > item.left_rms ? right : left, 1000);
        EXPECT_NEAR(static_cast<double>(louder.size()), item.seconds * kOutputRate, 48);
        if (louder.size() < 4800) continue;
        // Measure both sides over the same stretch of output.
        size_t start = 0;
        const std::vector<float>& reference = item.right_rms > item.left_rms ? right : left;
        while (reference[start] == 0.0f) ++start;
        size_t begin = start + 2400, end = start + louder.size() - 2400;
        EXPECT_NEAR(rms(left, begin, end), item.left_rms, 0.004);
        EXPECT_NEAR(rms(right, begin, end), item.right_rms, 0.004);
        EXPECT_NEAR(tone_frequency(reference, begin, end, kOutputRate), item.frequency, 0.5);
    }
}

TEST_F(AudioKitPlayback, PitchShifterRaisesThePitchButNotTheSpeed) {
    std::string file = sine("sine.wav", 440, 1.0, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, true));
    Dsp* dsp = nullptr;
    ASSERT_EQ(run.system->create_dsp_by_type(DspType::PitchShift, &dsp), OK);
    ASSERT_EQ(run.channel.add_dsp(dsp), OK);
    ASSERT_EQ(dsp->set_parameter(DSP_PITCHSHIFT_PITCH, 2.0f), OK);
    run.channel.set_paused(false);
    ASSERT_TRUE(run.wait_for_end());
    std::vector<float> played = without_silence(side(run.written(), 0), 1000);
    // The shifter's delay line holds back up to one sweep (2048 frames) when the sound ends.
    EXPECT_NEAR(static_cast<double>(played.size()), kOutputRate - 1024, 1100);
    ASSERT_GT(played.size(), 24000u);
    // The shifted tone is made of short grains: measure it in blocks of 20 ms.
    double octave = 0, original = 0;
    int blocks = 0;
    for (size_t at = 4800; at + 960 < played.size() - 4800; at += 960, ++blocks) {
        octave += tone_power(played, at, at + 960, 880, kOutputRate);
        original += tone_power(played, at, at + 960, 440, kOutputRate);
    }
    ASSERT_GT(blocks, 10);
    EXPECT_GT(octave, 20 * original);
    // The two read heads of the shifter partly cancel each other; a good part of the tone's power
    // (0.0625 for amplitude 0.5) is still there, an octave up.
    EXPECT_GT(octave / blocks, 0.01);
}

TEST_F(AudioKitPlayback, ThreeDimensionalSoundFadesWithDistanceAndSide) {
    std::string file = sine("sine.wav", 440, 0.5, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_3D, true));
    Vector3 right_of_listener{4.0f, 0.0f, 0.0f};
    ASSERT_EQ(run.channel.set_3d_attributes(&right_of_listener, nullptr), OK);
    run.channel.set_paused(false);
    ASSERT_TRUE(run.wait_for_end());
    std::vector<float> out = run.written();
    std::vector<float> right = side(out, 1), left = side(out, 0);
    size_t start = 0;
    while (start < right.size() && right[start] == 0.0f) ++start;
    ASSERT_LT(start + 20000, right.size());
    EXPECT_NEAR(rms(right, start + 2400, start + 20000), kSineRms / 4, 0.003);  // a quarter at 4 units
    EXPECT_NEAR(rms(left, start + 2400, start + 20000), 0.0, 0.001);
}

TEST_F(AudioKitPlayback, HandlesOfStoppedOrReleasedChannelsAreRefused) {
    std::string file = sine("sine.wav", 440, 0.5, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_DEFAULT, true));
    Channel first = run.channel;
    ASSERT_EQ(first.stop(), OK);
    EXPECT_EQ(first.set_volume(0.5f), ERR_INVALID_HANDLE);
    // The slot is reused, but the old handle still names nothing.
    ASSERT_TRUE(run.play(true));
    EXPECT_EQ(first.set_paused(false), ERR_INVALID_HANDLE);
    EXPECT_EQ(run.channel.set_paused(false), OK);
    ASSERT_EQ(run.sound->release(), OK);
    bool playing = true;
    EXPECT_EQ(run.channel.is_playing(&playing), ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
}

}  // namespace
