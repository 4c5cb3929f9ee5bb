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
    // The direct occlusion the channel reports with the listener and the sound at these places (-1
    // when a call failed).
    float occlusion_between(const Vector3& listener, const Vector3& sound) {
        float direct = -1;
        if (system->set_3d_listener_attributes(0, &listener, nullptr, nullptr, nullptr) != OK ||
            channel.set_3d_attributes(&sound, nullptr) != OK || channel.get_3d_occlusion(&direct, nullptr) != OK)
            return -1;
        return direct;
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

// A box of six double-sided faces from corner to corner + size, as the sound blockers build it.
Geometry* add_box(System* system, const Vector3& corner, const Vector3& size, float direct, float reverb) {
    Geometry* box = nullptr;
    if (system->create_geometry(6, 24, &box) != OK) return nullptr;
    const float w = size.x, h = size.y, d = size.z;
    const Vector3 faces[6][4] = {
        {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}}, {{0, 0, d}, {w, 0, d}, {w, h, d}, {0, h, d}},
        {{0, 0, 0}, {0, 0, d}, {0, h, d}, {0, h, 0}}, {{w, 0, 0}, {w, h, 0}, {w, h, d}, {w, 0, d}},
        {{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}}, {{0, h, 0}, {0, h, d}, {w, h, d}, {w, h, 0}},
    };
    for (const auto& face : faces)
        if (box->add_polygon(direct, reverb, true, 4, face, nullptr) != OK) return nullptr;
    box->set_position(&corner);
    return box;
}

// A sound 4 units in front of the listener, with a box on its way, beside it or around it.
TEST_F(AudioKitPlayback, BoxOnTheWayToTheListenerAttenuatesThreeDimensionalSound) {
    struct Case {
        const char* name;
        Vector3 corner, size;
        float direct, reverb;
        double expected_direct, expected_reverb;  // the occlusion the channel reports
    };
    const Case cases[] = {
        {"nothing between", {5, 5, 5}, {1, 1, 1}, 1.0f, 1.0f, 0.0, 0.0},
        {"beside the path", {1, -1, -3}, {2, 2, 1}, 1.0f, 1.0f, 0.0, 0.0},
        {"behind the sound", {-1, -1, -7}, {2, 2, 1}, 1.0f, 1.0f, 0.0, 0.0},
        {"full blocker between", {-1, -1, -3}, {2, 2, 1}, 1.0f, 1.0f, 1.0, 1.0},
        // Two faces crossed, each letting half through: a quarter is heard.
        {"half blocker between", {-1, -1, -3}, {2, 2, 1}, 0.5f, 0.2f, 0.75, 0.36},
        // Around the listener only the far face is crossed.
        {"listener inside", {-1, -1, -1}, {2, 2, 2}, 0.5f, 0.5f, 0.5, 0.5},
    };
    std::string file = sine("sine.wav", 440, 0.5, 48000);
    ASSERT_FALSE(file.empty());
    const Vector3 ahead{0.0f, 0.0f, -4.0f};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        KitRun run(folder);
        ASSERT_TRUE(run.start(file, MODE_3D, true));
        ASSERT_NE(add_box(run.system, item.corner, item.size, item.direct, item.reverb), nullptr);
        ASSERT_EQ(run.channel.set_3d_attributes(&ahead, nullptr), OK);
        float direct = -1, reverb = -1;
        ASSERT_EQ(run.channel.get_3d_occlusion(&direct, &reverb), OK);
        EXPECT_NEAR(direct, item.expected_direct, 1e-5);
        EXPECT_NEAR(reverb, item.expected_reverb, 1e-5);
        run.channel.set_paused(false);
        ASSERT_TRUE(run.wait_for_end());
        std::vector<float> left = side(run.written(), 0);
        // Measured over the whole length the sine would have, from the first sound out.
        size_t start = 0;
        while (start < left.size() && left[start] == 0.0f) ++start;
        const double heard = start + 20000 < left.size() ? rms(left, start + 2400, start + 20000) : 0.0;
        EXPECT_NEAR(heard, kSineRms / 4 * (1.0 - item.expected_direct), 0.003);  // a quarter at 4 units
    }
}

// A blocker placed after the sound started, or moved away, takes effect at the next update.
TEST_F(AudioKitPlayback, OcclusionFollowsTheBlockerAndTheListener) {
    std::string file = sine("sine.wav", 440, 0.5, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_3D, true));
    const Vector3 ahead{0.0f, 0.0f, -4.0f};
    ASSERT_EQ(run.channel.set_3d_attributes(&ahead, nullptr), OK);
    Geometry* box = add_box(run.system, {-1, -1, -3}, {2, 2, 1}, 1.0f, 1.0f);
    ASSERT_NE(box, nullptr);
    float direct = -1;
    ASSERT_EQ(run.system->update(), OK);
    ASSERT_EQ(run.channel.get_3d_occlusion(&direct, nullptr), OK);
    EXPECT_FLOAT_EQ(direct, 1.0f);
    const Vector3 aside{10, 0, -3};
    ASSERT_EQ(box->set_position(&aside), OK);
    ASSERT_EQ(run.system->update(), OK);
    ASSERT_EQ(run.channel.get_3d_occlusion(&direct, nullptr), OK);
    EXPECT_FLOAT_EQ(direct, 0.0f);
    // Listener and sound move to either side of the box's new place: the sound is blocked again.
    EXPECT_FLOAT_EQ(run.occlusion_between({10.5f, 0.5f, 0.0f}, {10.5f, 0.5f, -4.0f}), 1.0f);
}

// A single-sided face stops sound arriving at its front only.
TEST_F(AudioKitPlayback, SingleSidedFaceStopsSoundFromItsFrontOnly) {
    std::string file = sine("sine.wav", 440, 0.5, 48000);
    KitRun run(folder);
    ASSERT_TRUE(run.start(file, MODE_3D, true));
    Geometry* wall = nullptr;
    ASSERT_EQ(run.system->create_geometry(1, 4, &wall), OK);
    // Wound so that its normal points to -z, at z = -2.
    const Vector3 face[4] = {{-1, -1, -2}, {-1, 1, -2}, {1, 1, -2}, {1, -1, -2}};
    ASSERT_EQ(wall->add_polygon(1.0f, 1.0f, false, 4, face, nullptr), OK);
    EXPECT_FLOAT_EQ(run.occlusion_between({0, 0, 0}, {0, 0, -4}), 1.0f) << "sound in front, listener behind";
    EXPECT_FLOAT_EQ(run.occlusion_between({0, 0, -6}, {0, 0, 4}), 0.0f) << "sound behind, listener in front";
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
