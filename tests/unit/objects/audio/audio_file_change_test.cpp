// An audio object that takes another file forgets the old one: the state starts again at 0, and the
// events the old file's back end queued (its failed open, its loading, its end) never reach the
// object, while those of the new file do. An output device that cannot be opened is told apart from
// a file that cannot, in the output library's words, and a later file plays once the device is
// back. Driven frame by frame as the runtime does, on a test layer whose handlers record what is
// delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "helpers/layer_fixture.h"
#include "objects/audio/audio_object.h"
#include "support/audio/audio_fmod.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/type_queries.h"

using namespace audiotest;

namespace {

struct Delivered {
    object* target;
    std::string what;
    bool operator==(const Delivered&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Delivered& d) { return out << d.target << " " << d.what; }
std::vector<Delivered> g_delivered;

extern "C" void audio_change_test_on_error(object* self, const char* text) {
    g_delivered.push_back({self, std::string("error:") + (text ? text : "")});
}
extern "C" void audio_change_test_on_complete(object* self) { g_delivered.push_back({self, "complete"}); }
extern "C" void audio_change_test_on_load(object* self) { g_delivered.push_back({self, "load"}); }
extern "C" void audio_change_test_on_loading(object* self) { g_delivered.push_back({self, "loading"}); }

class AudioFileChange : public LayerFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        use_disk_output(folder.file("out.raw"), 1);  // faster than real time
        LayerFixture::SetUp();
        g_delivered.clear();
        probe = make_class("audio_probe", TYPE_AUDIO);
        add_method(probe, "on_error", reinterpret_cast<void*>(&audio_change_test_on_error), {TYPE_CSTR});
        add_method(probe, "on_complete", reinterpret_cast<void*>(&audio_change_test_on_complete), {});
        add_method(probe, "on_load", reinterpret_cast<void*>(&audio_change_test_on_load), {});
        add_method(probe, "on_loading", reinterpret_cast<void*>(&audio_change_test_on_loading), {});
        tone = make_sine(folder.file("tone.wav"), 440, 0.3, 0.5, 44100, 1, {"-c:a", "pcm_s16le"});
        ASSERT_FALSE(tone.empty());
    }
    void TearDown() override {
        for (audio* player : players) D1__v__PZ5audio(player);
        audio_fmod_shutdown();
        LayerFixture::TearDown();
    }

    audio* make_player() {
        object* obj = make_object(probe->id, nullptr, sizeof(audio));
        auto* player = reinterpret_cast<audio*>(obj);
        C1__v__PZ5audio(player);
        obj->type = probe->id;
        layer->tree_add(nullptr, obj);  // reachable for the collector through the layer
        players.push_back(player);
        return player;
    }
    static void assign(audio* player, const std::string& name) {
        player->playback.filename = string_from_utf8(name.c_str());
        on_set_filename__v__PZ5audio(player);
    }
    size_t queued_for(audio* player) { return layer->keep_alive_count(&player->base); }

    // Runs audio steps (and, with deliver, the layer's event pass) until done, with a guard of 20 s
    // that only a broken build reaches.
    bool frames_until(const std::function<bool()>& done, bool deliver) {
        return wait_until(done, 20000, [&] {
            audio_fmod_update_all();
            if (deliver) layer->dispatch_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        });
    }

    TempFolder folder;
    TypeRecord* probe = nullptr;
    std::string tone;
    std::vector<audio*> players;
};

const char kOpenError[] = "error:Error opening stream.";

// A file that cannot be opened queues one on_error; a good file assigned before it was delivered
// drops it and clears the failed state. Events of another object, or of other kinds, stay queued.
TEST_F(AudioFileChange, FailedOpenReportsNothingOnceAGoodFileFollows) {
    audio* player = make_player();
    audio* other = make_player();
    assign(player, folder.file("missing.wav"));
    assign(other, folder.file("missing.wav"));
    EXPECT_EQ(player->playback.state, kAudioFailed);
    EXPECT_EQ(queued_for(player), 1u);
    layer->post_focus(&player->base);  // not the audio back end's: kept

    assign(player, tone);
    ASSERT_NE(player->playback.MEDIA, nullptr);
    EXPECT_EQ(player->playback.state, 0);
    EXPECT_EQ(queued_for(player), 1u);
    EXPECT_EQ(queued_for(other), 1u);
    layer->dispatch_events();
    EXPECT_EQ(g_delivered, (std::vector<Delivered>{{&other->base, kOpenError}}));

    // An assignment that fails again is reported again, once.
    g_delivered.clear();
    play__v__PZ5audio(player);
    assign(player, folder.file("missing.wav"));
    EXPECT_EQ(player->playback.state, kAudioFailed);
    assign(player, folder.file("still_missing.wav"));
    layer->dispatch_events();
    EXPECT_EQ(g_delivered, (std::vector<Delivered>{{&player->base, kOpenError}}));
}

// The asynchronous open's loading and error events, and a played file's end, are dropped when the
// object takes another file (or none) before they were delivered; the new file's own end arrives.
TEST_F(AudioFileChange, QueuedEventsOfTheOldFileAreDroppedAndTheNewFileIsHeard) {
    audio* player = make_player();
    player->async = true;
    assign(player, "http://127.0.0.1:1/closed.mp3");
    ASSERT_NE(player->playback.MEDIA, nullptr);
    AudioCommon* opening = player->playback.MEDIA;
    ASSERT_TRUE(frames_until([&] { return opening->state == 5; }, false));
    EXPECT_GE(queued_for(player), 1u);  // the error, after any loading events

    player->async = false;
    assign(player, tone);
    ASSERT_NE(player->playback.MEDIA, nullptr);
    EXPECT_EQ(queued_for(player), 0u);
    play__v__PZ5audio(player);
    ASSERT_TRUE(frames_until([&] { return !g_delivered.empty(); }, true));
    EXPECT_EQ(g_delivered, (std::vector<Delivered>{{&player->base, "complete"}}));

    // Played again, its end is queued; an empty name then drops it (the state stays as it was).
    play__v__PZ5audio(player);
    ASSERT_TRUE(frames_until([&] { return queued_for(player) > 0; }, false));
    assign(player, "");
    EXPECT_EQ(player->playback.state, kAudioPlaying);
    EXPECT_EQ(queued_for(player), 0u);
    layer->dispatch_events();
    EXPECT_EQ(g_delivered.size(), 1u);
}

// SDL's driver set to one that does not exist: no device can be opened. The failed open says so in
// SDL's own words, device_error gives the same words, and a missing file then is not blamed on
// itself. Once the driver works again the next file opens (the output is started again), and a
// missing file is a file's fault once more.
TEST_F(AudioFileChange, AnOutputThatCannotOpenIsToldApartFromAFileThatCannot) {
    setenv("SDL_AUDIODRIVER", "no_such_output", 1);
    audio* player = make_player();
    assign(player, tone);
    EXPECT_EQ(player->playback.MEDIA, nullptr);
    EXPECT_EQ(player->playback.state, kAudioFailed);
    string* words = device_error__PZ6string__PZ5audio(player);
    std::string device = words ? string_to_utf8(words) : "";
    EXPECT_NE(device.find("no_such_output"), std::string::npos) << device;
    layer->dispatch_events();
    EXPECT_EQ(g_delivered, (std::vector<Delivered>{{&player->base, "error:" + device}}));

    use_disk_output(folder.file("out.raw"), 1);  // the device is back
    g_delivered.clear();
    assign(player, tone);
    EXPECT_NE(player->playback.MEDIA, nullptr);
    EXPECT_EQ(device_error__PZ6string__PZ5audio(player), nullptr);
    assign(player, folder.file("missing.wav"));
    layer->dispatch_events();
    EXPECT_EQ(g_delivered, (std::vector<Delivered>{{&player->base, kOpenError}}));
}

}  // namespace
