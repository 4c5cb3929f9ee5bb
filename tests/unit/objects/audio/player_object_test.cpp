// The audio object's natives on a record of its own: members reaching the back end through the
// setters, the sync hook and a fresh assignment; failed and empty assignments; track navigation
// wrapping around; and shutdown leaving the object without a back end it could free twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "objects/audio/audio_object.h"
#include "support/audio/audio_backend.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_quicktime.h"
#include "helpers/scanned_fixture.h"

namespace {

// A back end with tracks, standing in for a disc.
class TrackedBackend : public AudioCommon {
public:
    TrackedBackend() { track_count = 3; }
};

class PlayerObject : public ScannedFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        C1__v__PZ5audio(&player);
    }
    void TearDown() override {
        D1__v__PZ5audio(&player);
        audio_quicktime_shutdown();
        audio_fmod_shutdown();
    }
    void assign(const char* name) {
        player.playback.filename = string_from_utf8(name);
        on_set_filename__v__PZ5audio(&player);
    }

    audio player{};
};

// The tone of the script tests, in both formats.
const char* const kFiles[] = {QUOREL_TEST_DATA_DIR "/data/audio/tone.mp3", QUOREL_TEST_DATA_DIR "/data/audio/tone.m4a"};

TEST_F(PlayerObject, MembersReachTheBackEndBySetterAssignmentAndSyncHook) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        // Set before there is a back end: the assignment passes it on.
        player.playback.volume = 0.5f;
        on_set_volume__v__PZ5audio(&player);
        assign(file);
        ASSERT_NE(player.playback.MEDIA, nullptr);
        EXPECT_FLOAT_EQ(player.playback.MEDIA->volume, 0.5f);
        EXPECT_EQ(player.playback.MEDIA->sync_hook, audio_sync_properties);
        EXPECT_EQ(player.playback.channels, 1u);
        EXPECT_FLOAT_EQ(player.playback.frequency, 22050.0f);
        // Through the setter at once; written directly, at the next sync.
        player.playback.tempo = 1.5f;
        on_set_tempo__v__PZ5audio(&player);
        EXPECT_FLOAT_EQ(player.playback.MEDIA->tempo, 1.5f);
        player.playback.pan = -0.75f;
        player.playback.looping = true;
        EXPECT_FLOAT_EQ(player.playback.MEDIA->pan, 0.0f);
        audio_sync_properties(&player.base);
        EXPECT_FLOAT_EQ(player.playback.MEDIA->pan, -0.75f);
        EXPECT_TRUE(player.playback.MEDIA->looping);
        EXPECT_FLOAT_EQ(player.playback.LAST_PAN, -0.75f);
        EXPECT_EQ(player.playback.state, 0);  // opening changes no state
        player.playback.looping = false;
        player.playback.pan = 0;
        on_set_looping__v__PZ5audio(&player);
        on_set_pan__v__PZ5audio(&player);
    }
}

TEST_F(PlayerObject, FailedAndEmptyAssignmentsLeaveNoBackEnd) {
    assign(kFiles[0]);
    ASSERT_NE(player.playback.MEDIA, nullptr);
    play__v__PZ5audio(&player);
    EXPECT_EQ(player.playback.state, kAudioPlaying);
    // An empty name drops the sound and keeps the state; the methods then do nothing.
    assign("");
    EXPECT_EQ(player.playback.MEDIA, nullptr);
    EXPECT_EQ(player.playback.state, kAudioPlaying);
    stop__v__PZ5audio(&player);
    EXPECT_EQ(player.playback.state, kAudioPlaying);
    EXPECT_EQ(tell__j__PZ5audio(&player), 0u);
    EXPECT_EQ(spectrum__PA_f__PZ5audioii(&player, 64, 0), nullptr);
    for (const char* missing : {"/nonexistent/tone.mp3", "/nonexistent/tone.m4a", "protected.m4p"}) {
        assign(missing);
        EXPECT_EQ(player.playback.MEDIA, nullptr) << missing;
        EXPECT_EQ(player.playback.state, kAudioFailed) << missing;
    }
    // The MPEG-4 back end has no spectrum.
    assign(kFiles[1]);
    play__v__PZ5audio(&player);
    EXPECT_EQ(spectrum__PA_f__PZ5audioii(&player, 64, 0), nullptr);
}

TEST_F(PlayerObject, TrackNavigationWrapsAroundAndNeedsTracks) {
    assign(kFiles[0]);
    ASSERT_NE(player.playback.MEDIA, nullptr);
    // A file has no tracks: navigation leaves the current track alone.
    player.playback.MEDIA->current_track = 0;
    track_last__v__PZ5audio(&player);
    track_previous__v__PZ5audio(&player);
    EXPECT_EQ(current_track__i__PZ5audio(&player), 0);
    delete player.playback.MEDIA;
    player.playback.MEDIA = new TrackedBackend();
    struct Step {
        void (*move)(audio*);
        int32_t expected;
    } steps[] = {
        {track_last__v__PZ5audio, 2},     {track_next__v__PZ5audio, 0},  {track_previous__v__PZ5audio, 2},
        {track_previous__v__PZ5audio, 1}, {track_first__v__PZ5audio, 0}, {track_next__v__PZ5audio, 1},
    };
    for (const Step& step : steps) {
        step.move(&player);
        EXPECT_EQ(current_track__i__PZ5audio(&player), step.expected);
    }
    EXPECT_EQ(track_count__i__PZ5audio(&player), 3);
}

TEST_F(PlayerObject, ShutdownDetachesTheBackEndsFromTheirObjects) {
    for (const char* file : kFiles) {
        assign(file);
        ASSERT_NE(player.playback.MEDIA, nullptr) << file;
        audio_quicktime_shutdown();
        audio_fmod_shutdown();
        EXPECT_EQ(player.playback.MEDIA, nullptr) << file;
    }
}

}  // namespace
