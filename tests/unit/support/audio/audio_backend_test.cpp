// The back-end base: its defaults, clamps, state changes and tag map; and the choice of back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "support/audio/audio_backend.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "host/startup/runtime_wiring.h"

namespace {

TEST(AudioCommon, ValuesAreClampedWhereTheyMustBe) {
    // Volume is held to 0..1 and pitch to 0.5..2, while pan and tempo keep what they are given. So
    // -0.2 becomes volume 0 and pitch 0.5, but stays -0.2 as pan and tempo.
    const struct {
        float given, volume, pitch;
    } cases[] = {{1.5f, 1.0f, 1.5f}, {-0.2f, 0.0f, 0.5f}, {0.1f, 0.1f, 0.5f}, {3.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        AudioCommon backend;
        EXPECT_EQ(backend.set_volume(c.given), 0);
        EXPECT_EQ(backend.set_pitch(c.given), 0);
        EXPECT_EQ(backend.set_pan(c.given), 0);
        EXPECT_EQ(backend.set_tempo(c.given), 0);
        EXPECT_FLOAT_EQ(backend.volume, c.volume) << c.given;
        EXPECT_FLOAT_EQ(backend.pitch, c.pitch) << c.given;
        EXPECT_FLOAT_EQ(backend.pan, c.given);
        EXPECT_FLOAT_EQ(backend.tempo, c.given);
    }
}

TEST(AudioCommon, PlayWhileOpeningWaitsAndStopCancelsIt) {
    AudioCommon backend;
    EXPECT_EQ(backend.state, 0);
    backend.play();
    EXPECT_EQ(backend.state, 1);
    backend.stop();
    EXPECT_EQ(backend.state, 2);
    backend.rewind();
    EXPECT_EQ(backend.state, 3);

    // State 4 is set by hand to stand for a sound still opening. In it play only raises
    // play_when_ready and stop only lowers it, so the state stays 4 throughout.
    backend.state = 4;
    backend.play();
    EXPECT_EQ(backend.state, 4);
    EXPECT_TRUE(backend.play_when_ready);
    backend.stop();
    EXPECT_EQ(backend.state, 4);
    EXPECT_FALSE(backend.play_when_ready);

    uint32_t ms = 7;
    // The base has no sound behind it, so whatever needs one answers -1, unlike the setters above,
    // which store the value and return 0.
    EXPECT_EQ(backend.get_position(&ms), -1);
    EXPECT_EQ(backend.get_length(&ms), -1);
    EXPECT_EQ(backend.update(), -1);
    float values[64];
    EXPECT_EQ(backend.get_spectrum(values, 64, 0), -1);
}

TEST(AudioCommon, RepeatedTagsJoinAndMissingOnesReadEmpty) {
    AudioCommon backend;
    EXPECT_EQ(backend.get_tag(u"ARTIST"), u"");
    backend.set_tag(u"ARTIST", u"A");
    backend.set_tag(u"ARTIST", u"B");
    backend.set_tag(u"TITLE", u"T");
    // A repeated key appends with no separator, "A" then "B" giving "AB", and remove_tag drops the
    // whole joined value, not just the last part.
    EXPECT_EQ(backend.get_tag(u"ARTIST"), u"AB");
    EXPECT_EQ(backend.get_tag(u"artist"), u"");  // keys are case-sensitive
    backend.remove_tag(u"ARTIST");
    EXPECT_EQ(backend.get_tag(u"ARTIST"), u"");
    EXPECT_EQ(backend.get_tag(u"TITLE"), u"T");
    backend.clear_tags();
    EXPECT_TRUE(backend.tags.empty());
}

// Global because the hook receives only the name and the owner, with no room for test state.
std::vector<std::u16string> g_quicktime_names;

AudioCommon* fake_quicktime(const std::u16string& name, object*) {
    g_quicktime_names.push_back(name);
    return nullptr;
}

TEST(AudioBackendChoice, QuickTimeTakesTheMp4FamilyByExtensionOnly) {
    audiotest::TempFolder folder;
    // The names not meant for QuickTime go on to the real FMOD side, which needs an output; this
    // one writes to a file instead of a sound device.
    audiotest::use_disk_output(folder.file("out.raw"), 1);
    AudioHostOps ops{};
    ops.create_quicktime = fake_quicktime;
    // These operations replace the wired ones beyond this test, which is why it ends with
    // wire_runtime.
    audio_set_host_ops(ops);
    const struct {
        const char16_t* name;
        bool quicktime;
    } cases[] = {
        {u"song.M4A", true},
        {u"book.m4b", true},
        {u"bought.M4p", true},
        {u"C:\\music\\a.m4b", true},         // a backslash is no separator
        {u"song.mp3", false},
        {u"noextension", false},
        {u"/missing/dir.m4a/stream", false},  // a "/" after the last dot: no extension
        {u"song.m4a.mp3", false},
    };
    for (const auto& c : cases) {
        // Emptied for each name, since both routes return null here and only a recorded call tells
        // them apart: one entry for QuickTime, none otherwise.
        g_quicktime_names.clear();
        AudioCommon* backend = create_audio_backend(c.name, nullptr, false, false);
        EXPECT_EQ(backend, nullptr);  // QuickTime is a fake here and the FMOD names do not exist
        // The message narrows the name one UTF-16 unit at a time, which is enough for the ASCII
        // names in the table.
        EXPECT_EQ(g_quicktime_names.size(), c.quicktime ? 1u : 0u) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    audio_fmod_shutdown();
    wire_runtime();  // back to the wired event posters
}

}  // namespace
