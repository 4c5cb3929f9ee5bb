// The 3D sound object over the audio kit: its back end is always the kit's, opened in 3D mode and
// synchronously; every audio step puts the channel where the object stands in the world (parents
// included) with the object's velocity, and the listener then hears it from that side. The blocker
// builds its box in the kit's geometry once and keeps it where the object stands.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "helpers/log_capture.h"
#include "objects/audio3d/audio_3d_object.h"
#include "objects/audio3d/audio_blocker_object.h"
#include "objects/audio/audio_playback.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_listener.h"
#include "support/geometry/visual_matrix.h"
#include "support/values/string_utils.h"
#include "helpers/scanned_fixture.h"

using namespace audiotest;

namespace {

struct Sound3d {
    Sound3d() { C1__v__PZ8audio_3d(&self); }
    ~Sound3d() { D1__v__PZ8audio_3d(&self); }
    Sound3d(const Sound3d&) = delete;
    Sound3d& operator=(const Sound3d&) = delete;

    void open(const std::string& name) {
        self.playback.filename = string_from_utf8(name.c_str());
        on_set_filename__v__PZ8audio_3d(&self);
    }
    AudioFmod* backend() const { return dynamic_cast<AudioFmod*>(self.playback.MEDIA); }
    // Puts the object under a parent with the given world matrix, as the render pass would.
    void place(const mat4& parent_world) {
        const visobj_3d& d = self.base;
        self.base.base.world_matrix =
            mat4_then(visual_local_matrix_3d(d.origin, d.orientation, d.rotation, d.scale, d.position), parent_world);
    }
    audiokit::Vector3 channel_position() const {
        audiokit::Vector3 p;
        EXPECT_EQ(backend()->channel.get_3d_attributes(&p, nullptr), audiokit::OK);
        return p;
    }

    audio_3d self{};
};

void expect_kit_vector(const audiokit::Vector3& got, const vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class Audio3dObject : public ScannedFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        use_disk_output(folder.file("out.raw"), 1);
    }
    void TearDown() override { audio_fmod_shutdown(); }

    std::string sine(const std::string& name, double seconds) {
        return make_sine(folder.file(name), 440, seconds, 0.5, 44100, 1, {"-c:a", "pcm_s16le", "-f", "wav"});
    }
    // Steps the audio as the frame loop does until done, or until the guard of 10 s ran out.
    bool frames_until(const std::function<bool()>& done) {
        return wait_until(done, 10000, [] {
            audio_fmod_update_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        });
    }

    TempFolder folder;
};

TEST_F(Audio3dObject, EveryNameOpensInTheKitIn3dAndAFailureKeepsTheState) {
    Sound3d sound;
    sound.self.playback.volume = 0.5f;
    sound.self.playback.looping = true;
    // A QuickTime-style name goes to the kit like any other (the content is a WAV file).
    sound.open(sine("tone.m4a", 0.5));
    ASSERT_NE(sound.backend(), nullptr);
    EXPECT_TRUE(sound.backend()->is_3d);
    EXPECT_FALSE(sound.backend()->async);
    EXPECT_EQ(sound.backend()->state, 2) << "opened before the setter returned";
    EXPECT_EQ(sound.backend()->sync_hook, &audio_3d_sync);
    EXPECT_EQ(sound.backend()->volume, 0.5f) << "members pushed on assignment";
    EXPECT_TRUE(sound.backend()->looping);
    audio_fmod_update_all();
    EXPECT_EQ(sound.self.playback.LAST_VOLUME, 0.5f) << "the first step copies the members";
    EXPECT_EQ(sound.backend()->volume, 0.5f);
    EXPECT_EQ(sound.self.playback.channels, 1u);
    EXPECT_EQ(sound.self.playback.frequency, 44100.0f);
    EXPECT_EQ(sound.self.playback.state, 0);
    EXPECT_EQ(length__j__PZ8audio_3d(&sound.self), 500u);

    sound.self.playback.state = 2;
    sound.open(folder.file("missing.wav"));
    EXPECT_EQ(sound.self.playback.MEDIA, nullptr);
    EXPECT_EQ(sound.self.playback.state, 2) << "no failure state for a 3D sound";
    sound.open(sine("again.wav", 0.5));
    ASSERT_NE(sound.self.playback.MEDIA, nullptr);
    sound.open("");
    EXPECT_EQ(sound.self.playback.MEDIA, nullptr);
    // Without a back end the methods do nothing.
    play__v__PZ8audio_3d(&sound.self);
    EXPECT_EQ(sound.self.playback.state, 2);
    EXPECT_EQ(tell__j__PZ8audio_3d(&sound.self), 0u);
    EXPECT_EQ(spectrum__PA_f__PZ8audio_3dii(&sound.self, 64, 0), nullptr);
}

// A playlist opened by a 3D sound is replaced by its entry through the owner operations the audio
// objects install: the entry stays with the kit in 3D (even under a QuickTime-style name), the object
// takes the entry's name and back end, and the new channel is placed like the old one.
TEST_F(Audio3dObject, PlaylistEntryReplacesTheBackEndAndStaysIn3d) {
    AudioHostOps ops{};
    add_audio_object_host_ops(&ops);
    audio_set_host_ops(ops);
    const std::string entry = sine("entry.m4a", 2.0);
    const std::string list = folder.file("list.m3u");
    std::ofstream(list) << "#EXTM3U\nentry.m4a\n";
    {
        Sound3d sound;
        sound.self.playback.volume = 0.25f;
        sound.open(list);
        ASSERT_NE(sound.backend(), nullptr);
        AudioCommon* first = sound.self.playback.MEDIA;
        sound.self.base.position = vec3{0, 4, 0};
        sound.place(mat4_translation(1, 0, 0));
        play__v__PZ8audio_3d(&sound.self);
        ASSERT_TRUE(frames_until([&] { return sound.self.playback.MEDIA != first; }));
        ASSERT_NE(sound.backend(), nullptr);
        EXPECT_TRUE(sound.backend()->is_3d);
        EXPECT_EQ(sound.backend()->sync_hook, &audio_3d_sync);
        EXPECT_EQ(sound.backend()->volume, 0.25f) << "the owner's members reach the replacement";
        EXPECT_EQ(string_to_utf8(sound.self.playback.filename), entry);
        ASSERT_TRUE(frames_until([&] { return sound.backend()->channel.valid(); }));
        audio_fmod_update_all();
        expect_kit_vector(sound.channel_position(), {1, 4, 0}, "the entry's channel placed");
    }
    audio_set_host_ops(AudioHostOps{});
}

TEST_F(Audio3dObject, ChannelFollowsTheWorldPositionAndMembersWrittenDirectly) {
    Sound3d sound;
    sound.open(sine("tone.wav", 2.0));
    ASSERT_NE(sound.backend(), nullptr);
    sound.self.base.position = vec3{3, 0, 0};
    sound.self.base.velocity = vec3{0, 0, -2};
    sound.place(mat4_translation(10, 0, 0));
    play__v__PZ8audio_3d(&sound.self);
    EXPECT_EQ(sound.self.playback.state, 1);
    ASSERT_TRUE(sound.backend()->channel.valid());
    expect_kit_vector(sound.channel_position(), {13, 0, 0}, "placed on play");

    // The parent moves: the next step follows the world position.
    sound.place(mat4_translation(-5, 2, 1));
    audio_fmod_update_all();
    expect_kit_vector(sound.channel_position(), {-2, 2, 1}, "parent moved");
    audiokit::Vector3 velocity;
    sound.backend()->channel.get_3d_attributes(nullptr, &velocity);
    expect_kit_vector(velocity, {0, 0, -2}, "velocity as stored");

    // The local member alone is not the place: only what the render pass made of it counts.
    sound.self.base.position = vec3{100, 0, 0};
    audio_fmod_update_all();
    expect_kit_vector(sound.channel_position(), {-2, 2, 1}, "before the next render");

    // A member written without its setter reaches the back end on the next step.
    sound.self.playback.pan = -0.5f;
    sound.self.playback.pitch = 1.5f;
    audio_fmod_update_all();
    EXPECT_EQ(sound.backend()->pan, -0.5f);
    EXPECT_EQ(sound.backend()->pitch, 1.5f);
    EXPECT_EQ(sound.self.playback.LAST_PAN, -0.5f);
    EXPECT_EQ(sound.self.playback.LAST_PITCH, 1.5f);

    stop__v__PZ8audio_3d(&sound.self);
    EXPECT_EQ(sound.self.playback.state, 2);
    seek__v__PZ8audio_3dj(&sound.self, 1000);
    EXPECT_EQ(tell__j__PZ8audio_3d(&sound.self), 1000u);
    rewind__v__PZ8audio_3d(&sound.self);
    EXPECT_EQ(tell__j__PZ8audio_3d(&sound.self), 0u);
}

// Plays a short tone at the world point with the listener where a new camera puts it (eye (0, 0,
// 20), facing -z, +y up) and gives the RMS of the left and the right output.
// before_play runs once the kit has started (where blockers can be drawn).
std::pair<double, double> side_levels(const std::string& out, const vec3& where,
                                      const std::function<void()>& before_play = {}) {
    use_disk_output(out, 1);
    {
        Sound3d sound;
        sound.open(make_sine(out + ".wav", 440, 0.4, 0.5, 48000, 1, {"-c:a", "pcm_s16le"}));
        if (!sound.backend()) return {-1, -1};
        if (before_play) before_play();
        EXPECT_EQ(audio_set_listener(vec3{0, 0, 20}, vec3{0, 0, 0}, vec3{0, 0, -1}, vec3{0, 1, 0}), 0);
        sound.place(mat4_translation(where.x, where.y, where.z));
        play__v__PZ8audio_3d(&sound.self);
        bool done = wait_until([&] { return !sound.backend()->channel.valid() || sound.backend()->ended; }, 10000,
                               [] {
                                   audio_fmod_update_all();
                                   std::this_thread::sleep_for(std::chrono::milliseconds(3));
                               });
        EXPECT_TRUE(done);
    }
    audio_fmod_shutdown();
    // Both sides over the frames from the first to the last sound on either side.
    const std::vector<float> stereo = read_output(out);
    const std::vector<float> left = side(stereo, 0), right = side(stereo, 1);
    size_t begin = 0, end = left.size();
    while (begin < end && left[begin] == 0 && right[begin] == 0) ++begin;
    while (end > begin && left[end - 1] == 0 && right[end - 1] == 0) --end;
    if (begin == end) return {0, 0};
    return {rms(left, begin, end), rms(right, begin, end)};
}

TEST_F(Audio3dObject, TheNearSideAndTheNearSoundAreLouder) {
    const auto right_near = side_levels(folder.file("right_near.raw"), {2, 0, 20});
    const auto left_near = side_levels(folder.file("left_near.raw"), {-2, 0, 20});
    const auto right_far = side_levels(folder.file("right_far.raw"), {8, 0, 20});
    ASSERT_GT(right_near.second, 0.0);
    EXPECT_GT(right_near.second, 4 * right_near.first) << "a sound on the right is heard on the right";
    EXPECT_GT(left_near.first, 4 * left_near.second) << "and on the left from the left";
    EXPECT_GT(right_near.second, 2 * right_far.second) << "a nearer sound is louder";
    EXPECT_GT(right_far.second, 0.0);
}

TEST_F(Audio3dObject, BlockerBetweenTheSoundAndTheListenerMakesItQuieter) {
    const auto open = side_levels(folder.file("open.raw"), {2, 0, 20});
    // A box from x 0.5 to 1.5 around the line from the sound to the listener: both its x faces lie
    // across the path, and each lets half through.
    const auto blocked = side_levels(folder.file("blocked.raw"), {2, 0, 20}, [] {
        audio_blocker_3d blocker{};
        C1__v__PZ16audio_blocker_3d(&blocker);
        blocker.base.size = vec3{1, 2, 2};
        blocker.direct_occlusion = 0.5f;
        blocker.base.base.world_matrix = mat4_translation(0.5f, -1, 19);
        EXPECT_EQ(audio_blocker_3d_draw_step(&blocker.base.base.base), 0);
        D1__v__PZ16audio_blocker_3d(&blocker);
    });
    ASSERT_GT(open.second, 0.0);
    // A sound straight to the right is heard on the right only.
    EXPECT_NEAR(blocked.second / open.second, 0.25, 0.02);
}

TEST_F(Audio3dObject, BlockerBuildsItsBoxOnceAndFollowsTheWorld) {
    audio_blocker_3d blocker{};
    C1__v__PZ16audio_blocker_3d(&blocker);
    blocker.base.size = vec3{2, 3, 4};
    EXPECT_EQ(blocker.direct_occlusion, 1.0f);
    EXPECT_EQ(blocker.reverb_occlusion, 1.0f);
    {
        // Before the kit runs there is no geometry to make; each draw says so.
        LogCapture log;
        EXPECT_EQ(audio_blocker_3d_draw_step(&blocker.base.base.base), -1);
        EXPECT_EQ(blocker.GEOMETRY, nullptr);
        EXPECT_TRUE(log.contains("FMOD_System_CreateGeometry failed, res=4"));
    }
    Sound3d starter;
    starter.open(sine("tone.wav", 0.2));
    ASSERT_NE(audio_fmod_system(), nullptr);

    blocker.base.position = vec3{1, 0, 0};
    blocker.base.base.world_matrix = mat4_then(
        visual_local_matrix_3d(blocker.base.origin, blocker.base.orientation, blocker.base.rotation,
                               blocker.base.scale, blocker.base.position),
        mat4_translation(0, 5, 0));
    ASSERT_EQ(audio_blocker_3d_draw_step(&blocker.base.base.base), 0);
    auto* geometry = static_cast<audiokit::Geometry*>(blocker.GEOMETRY);
    ASSERT_NE(geometry, nullptr);
    int polygons = 0;
    geometry->get_num_polygons(&polygons);
    ASSERT_EQ(polygons, 6);
    for (int i = 0; i < polygons; ++i) {
        int corners = 0;
        geometry->get_polygon_num_vertices(i, &corners);
        ASSERT_EQ(corners, 4) << i;
        float direct = 0, reverb = 0;
        bool double_sided = false;
        geometry->get_polygon_attributes(i, &direct, &reverb, &double_sided);
        EXPECT_EQ(direct, 1.0f);
        EXPECT_EQ(reverb, 1.0f);
        EXPECT_TRUE(double_sided);
        // Every corner of every face is a corner of the box (0..2, 0..3, 0..4), and each face lies in
        // one side plane: one coordinate is the same on all four corners.
        std::vector<audiokit::Vector3> v(4);
        for (int k = 0; k < 4; ++k) {
            geometry->get_polygon_vertex(i, k, &v[k]);
            EXPECT_TRUE(v[k].x == 0 || v[k].x == 2) << i;
            EXPECT_TRUE(v[k].y == 0 || v[k].y == 3) << i;
            EXPECT_TRUE(v[k].z == 0 || v[k].z == 4) << i;
        }
        const bool flat = (v[0].x == v[1].x && v[1].x == v[2].x && v[2].x == v[3].x) ||
                          (v[0].y == v[1].y && v[1].y == v[2].y && v[2].y == v[3].y) ||
                          (v[0].z == v[1].z && v[1].z == v[2].z && v[2].z == v[3].z);
        EXPECT_TRUE(flat) << i;
    }
    audiokit::Vector3 at;
    geometry->get_position(&at);
    expect_kit_vector(at, {1, 5, 0}, "the box's corner in the world");

    // Later changes of occlusion or size leave the box as built; the place still follows.
    blocker.direct_occlusion = 0.25f;
    blocker.base.size = vec3{9, 9, 9};
    blocker.base.base.world_matrix = mat4_translation(-3, 0, 7);
    ASSERT_EQ(audio_blocker_3d_draw_step(&blocker.base.base.base), 0);
    EXPECT_EQ(blocker.GEOMETRY, geometry);
    float direct = 0;
    geometry->get_polygon_attributes(0, &direct, nullptr, nullptr);
    EXPECT_EQ(direct, 1.0f);
    audiokit::Vector3 corner;
    geometry->get_polygon_vertex(1, 2, &corner);
    expect_kit_vector(corner, {2, 3, 4}, "second face's third corner");
    geometry->get_position(&at);
    expect_kit_vector(at, {-3, 0, 7}, "moved");
    D1__v__PZ16audio_blocker_3d(&blocker);
}

}  // namespace
