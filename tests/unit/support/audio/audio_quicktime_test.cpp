// The MPEG-4 audio back end over the audio kit, stepped frame by frame as the runtime does, with a
// recording owner behind the host hooks: opening and what it reads, seeking before and during
// playback, rewinding, looping and the single completion at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "host/startup/runtime_wiring.h"
#include "support/audio/audio_backend.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "support/audio/audio_quicktime.h"
#include "support/core/object.h"
#include "support/core/text_codecs.h"

using namespace audiotest;

namespace {

std::vector<std::string> g_events;

void record_complete(object*) { g_events.push_back("complete"); }
void record_error(object*, const char16_t* message) { g_events.push_back("error:" + wide_to_utf8_string(message)); }

class AudioQuicktimeBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        use_disk_output(folder.file("out.raw"), 1);
        g_events.clear();
        AudioHostOps ops{};
        ops.post_complete = record_complete;
        ops.post_error = record_error;
        ops.create_quicktime = audio_quicktime_create;
        audio_set_host_ops(ops);
    }
    void TearDown() override {
        delete backend;
        audio_quicktime_shutdown();
        audio_fmod_shutdown();
        wire_runtime();  // back to the wired operations
    }

    // An AAC tone in an MPEG-4 file (mono, 44100 Hz) with a title, under the given name.
    std::u16string tone(const std::string& name, double seconds) {
        std::string file = make_sine(folder.file(name), 440, seconds, 0.5, 44100, 1, {"-c:a", "aac", "-b:a", "64k", "-f", "mp4"},
                                     {"-metadata", "title=Tone"});
        return utf8_string_to_wide(file);
    }
    AudioQuicktime* open(const std::u16string& name) {
        backend = static_cast<AudioQuicktime*>(create_audio_backend(name, &owner, false, false));
        return backend;
    }
    uint32_t position() {
        uint32_t ms = 0;
        EXPECT_EQ(backend->get_position(&ms), 0);
        return ms;
    }
    bool frames_until(const std::function<bool()>& done) {
        return wait_until(done, 10000, [] {
            audio_quicktime_update_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            audio_quicktime_update_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int completes() const { return static_cast<int>(std::count(g_events.begin(), g_events.end(), "complete")); }

    TempFolder folder;
    object owner{};
    AudioQuicktime* backend = nullptr;
};

TEST_F(AudioQuicktimeBackend, OpensTheSoundTrackWithItsFormatAndTags) {
    ASSERT_NE(open(tone("tone.m4a", 1.0)), nullptr);
    EXPECT_EQ(backend->state, 0);
    EXPECT_EQ(backend->channels, 1);
    EXPECT_FLOAT_EQ(backend->frequency, 44100.0f);
    EXPECT_EQ(backend->track_count, 0);
    EXPECT_EQ(backend->get_tag(u"TITLE"), u"Tone");
    uint32_t length = 0;
    ASSERT_EQ(backend->get_length(&length), 0);
    EXPECT_NEAR(length, 1000.0, 30.0);
    EXPECT_EQ(position(), 0u);
    float spectrum[64];
    EXPECT_EQ(backend->get_spectrum(spectrum, 64, 0), -1);
    EXPECT_EQ(backend->goto_track(3), 0);
    EXPECT_EQ(backend->current_track, 0);
}

// Files that give no back end: a protected one, a missing one, and one that holds no sound.
TEST_F(AudioQuicktimeBackend, FilesThatCannotPlayGiveNoBackEnd) {
    std::u16string protected_copy = tone("song.m4p", 0.5);
    std::string text_file = folder.file("notes.m4a");
    FILE* f = fopen(text_file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("not a movie at all\n", f);
    fclose(f);
    for (const std::u16string& name : {protected_copy, utf8_string_to_wide(folder.file("missing.m4b")),
                                       utf8_string_to_wide(text_file)}) {
        EXPECT_EQ(create_audio_backend(name, &owner, false, false), nullptr) << wide_to_utf8_string(name);
    }
    EXPECT_TRUE(g_events.empty());  // the script object reports the failure, not the back end
}

TEST_F(AudioQuicktimeBackend, SeekBeforePlayStartsThereAndSeekDuringPlayMoves) {
    ASSERT_NE(open(tone("tone.m4b", 3.0)), nullptr);
    ASSERT_EQ(backend->set_position(1500), 0);
    ASSERT_EQ(backend->play(), 0);
    EXPECT_EQ(backend->state, 1);
    uint32_t first = 0;
    ASSERT_TRUE(frames_until([&] { return (first = position()) > 0; }));
    EXPECT_GE(first, 1500u);
    // Backwards while playing, then rewind from further on.
    ASSERT_EQ(backend->set_position(200), 0);
    ASSERT_TRUE(frames_until([&] { return position() < 1000; }));
    ASSERT_TRUE(frames_until([&] { return position() >= 600; }));
    ASSERT_EQ(backend->set_position(0), 0);
    ASSERT_TRUE(frames_until([&] { return position() < 400; }));
    ASSERT_TRUE(frames_until([&] { return completes() == 1; }));
    EXPECT_EQ(backend->state, 2);  // the end stopped it
}

TEST_F(AudioQuicktimeBackend, StopHoldsThePositionAndTheEndCompletesOnce) {
    ASSERT_NE(open(tone("tone.m4a", 1.0)), nullptr);
    ASSERT_EQ(backend->play(), 0);
    ASSERT_TRUE(frames_until([&] { return position() >= 300; }));
    ASSERT_EQ(backend->stop(), 0);
    uint32_t held = position();
    frames(10);
    EXPECT_EQ(position(), held);
    ASSERT_EQ(backend->play(), 0);
    ASSERT_TRUE(frames_until([&] { return completes() == 1; }));
    frames(10);
    EXPECT_EQ(completes(), 1);
    // Played again after its end, it starts from the beginning and ends once more.
    ASSERT_EQ(backend->play(), 0);
    ASSERT_TRUE(frames_until([&] { return position() < 800; }));
    ASSERT_TRUE(frames_until([&] { return completes() == 2; }));
}

TEST_F(AudioQuicktimeBackend, LoopingStartsOverWithoutCompletingUntilTurnedOff) {
    ASSERT_NE(open(tone("loop.m4a", 0.4)), nullptr);
    backend->set_looping(true);
    ASSERT_EQ(backend->play(), 0);
    int wraps = 0;
    uint32_t previous = 0;
    ASSERT_TRUE(frames_until([&] {
        uint32_t now = position();
        if (now < previous) ++wraps;
        previous = now;
        return wraps >= 3;
    }));
    EXPECT_EQ(completes(), 0);
    backend->set_looping(false);
    ASSERT_TRUE(frames_until([&] { return completes() == 1; }));
}

}  // namespace
