// native_video over a stand-in player family: the object owns one player at a time (a new file
// closes and destroys the old one, so does the destructor), passes looping and volume on, takes the
// movie's size, keeps its state through play and stop only, and treats a file no player takes as no
// file. The end of the media reaches the object's scripts as on_complete, then the player loops or
// pauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/visual/visual_objects.h"
#include "support/nativemedia/native_media_common.h"

namespace {

// Log of the calls the fake players receive, in order. It lives outside the players so that the
// entries a player makes while it is closed and destroyed can still be read afterwards. The tests
// clear it between steps, so each comparison covers one step.
std::vector<std::string> g_calls;
int g_completes = 0;
extern "C" void nv_on_complete(object*) { ++g_completes; }

// The logging overrides write their entry first and then pass the call to NativeMediaCommon, so
// the shared behaviour still runs under test. The position methods are answered here instead, from
// a plain member, because there is no real media behind them.
class FakePlayer : public NativeMediaCommon {
public:
    FakePlayer() {
        width = 320;
        height = 240;
    }
    ~FakePlayer() override { g_calls.push_back("destroyed"); }
    int32_t close() override {
        g_calls.push_back("close");
        return NativeMediaCommon::close();
    }
    int32_t play() override {
        g_calls.push_back("play");
        return NativeMediaCommon::play();
    }
    int32_t pause() override {
        g_calls.push_back("pause");
        return NativeMediaCommon::pause();
    }
    // Reports success but neither logs nor changes position, so a call that arrives here leaves no
    // trace in g_calls.
    int32_t reset_position() override { return 0; }
    int32_t set_position(uint32_t ms) override {
        g_calls.push_back("seek " + std::to_string(ms));
        // Kept so that get_position can hand it back: after a seek to 1500 the object's tell must
        // answer 1500.
        position = ms;
        return 0;
    }
    int32_t get_position(uint32_t* ms) override {
        *ms = position;
        return 0;
    }
    int32_t set_volume(float v) override {
        // Logged as a whole percentage to avoid comparing float text. The cast drops any fraction;
        // 0.5 is exact in binary, so it gives "volume 50".
        g_calls.push_back("volume " + std::to_string(static_cast<int>(v * 100)));
        return NativeMediaCommon::set_volume(v);
    }
    int32_t set_looping(bool l) override {
        g_calls.push_back(l ? "looping" : "not looping");
        return NativeMediaCommon::set_looping(l);
    }
    uint32_t position = 0;
};

// Ignores the path and makes a player for whatever reaches it, so a file that ends up without one
// was turned away before this call. The caller takes ownership of the new player.
NativeMediaCommon* fake_factory(const std::u16string&, void*) { return new FakePlayer; }

class NativeVideo : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_calls.clear();
        g_completes = 0;
        saved = native_media_factories();
        // Empties every slot before one is filled, so no real player can be picked. The table is
        // shared beyond this fixture, which is why TearDown puts the saved copy back.
        native_media_factories() = NativeMediaFactories{};
        native_media_factories().quicktime = fake_factory;
        set_native_media_end_poster(native_video_post_end);
        TypeRecord* klass = make_class("movie_probe", TYPE_NATIVE_VIDEO);
        add_method(klass, "on_complete", reinterpret_cast<void*>(&nv_on_complete), {});
        video = reinterpret_cast<native_video*>(make_object(klass->id, "movie", sizeof(native_video)));
        C1__v__PZ12native_video(video);
        // Set after the constructor has run, so that the object carries the probe class, with its
        // on_complete handler, whatever type the constructor stored.
        video->base.base.base.base.type = klass->id;
        layer->tree_add(nullptr, &video->base.base.base.base);
    }
    void TearDown() override {
        // Runs while the fixture's layer still exists and before the saved factories return, since
        // destroying the object also closes a player that is still open.
        D1__v__PZ12native_video(video);
        native_media_factories() = saved;
        set_native_media_end_poster(nullptr);
        LayerFixture::TearDown();
    }
    void open(const char* name) {
        video->filename = name ? string_from_std_string(name) : nullptr;
        // Assigning the member alone does nothing; this setter reacts to the new name by replacing
        // the player.
        on_set_filename__v__PZ12native_video(video);
    }
    // The cast holds only because fake_factory is the one factory installed. The result is null
    // when the object has no player.
    FakePlayer* player() const { return static_cast<FakePlayer*>(video->MEDIA); }
    vec2 native() const { return video->base.base.native; }
    vec2 size() const { return video->base.base.size; }

    NativeMediaFactories saved;
    native_video* video = nullptr;
};

TEST_F(NativeVideo, AFileThePlayersTakeGivesOnePlayerWithTheMembersPassedOn) {
    video->looping = true;
    video->volume = 0.5f;
    open("clip.MOV");
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->owner, video);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"looping", "volume 50"})) << "looping, then volume";
    EXPECT_EQ(native().x, 320);
    EXPECT_EQ(native().y, 240);
    EXPECT_EQ(size().x, 320) << "a size of (0, 0) follows the movie";

    g_calls.clear();
    play__v__PZ12native_video(video);
    EXPECT_EQ(video->state, 1);
    seek__v__PZ12native_videoj(video, 1500);
    EXPECT_EQ(tell__j__PZ12native_video(video), 1500u);
    EXPECT_EQ(length__j__PZ12native_video(video), 0u) << "a player that cannot tell answers 0";
    stop__v__PZ12native_video(video);
    EXPECT_EQ(video->state, 2);
    // The tell and length calls in between add nothing, because get_position does not log.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"play", "seek 1500", "pause"}));

    // Replacing the file closes and destroys the player first; an explicit size is kept.
    video->base.base.size = {100, 50};
    g_calls.clear();
    open("");
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close", "pause", "destroyed"}));
    EXPECT_EQ(native().x, 0);
    EXPECT_EQ(size().x, 100);
    EXPECT_EQ(video->state, 2) << "state changes through play and stop only";
}

TEST_F(NativeVideo, AFileNoPlayerTakesLeavesNoFileAndTheOperationsDoNothing) {
    // The middle name has "mp4" in its folder only. A choice that searched the whole path for it
    // would reach fake_factory and produce a player.
    for (const char* name : {"clip.mpg", "folder.mp4/clip", "clip.avi"}) {
        SCOPED_TRACE(name);
        open(name);
        EXPECT_EQ(player(), nullptr);
        EXPECT_EQ(video->filename, nullptr);
        EXPECT_EQ(native().x, 0);
        play__v__PZ12native_video(video);
        rewind__v__PZ12native_video(video);
        EXPECT_EQ(video->state, 0);
        EXPECT_EQ(tell__j__PZ12native_video(video), 0u);
        EXPECT_EQ(length__j__PZ12native_video(video), 0u);
    }
}

TEST_F(NativeVideo, TheEndOfTheMediaPostsCompleteThenLoopsOrPauses) {
    open("clip.mp4");
    ASSERT_NE(player(), nullptr);
    play__v__PZ12native_video(video);
    g_calls.clear();
    player()->media_ended();
    EXPECT_EQ(g_calls, std::vector<std::string>{"pause"});
    video->looping = true;
    on_set_looping__v__PZ12native_video(video);
    // The setter passes looping on to the player, which logs it, so the log is cleared again
    // before the second end.
    g_calls.clear();
    player()->media_ended();
    // Looping is a jump back to 0 with neither "pause" nor "play" around it.
    EXPECT_EQ(g_calls, std::vector<std::string>{"seek 0"});
    layer->dispatch_events();
    // Two ends, one without looping and one with it, give two completes. Both are counted after
    // this single dispatch.
    EXPECT_EQ(g_completes, 2);
    EXPECT_EQ(video->state, 1) << "the end does not change state";
}

}  // namespace
