// The FMOD back end over the audio kit, driven frame by frame as the runtime does, with a fake owner
// and a fake layer behind the host hooks.
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "support/core/object.h"
#include "support/audio/audio_backend.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/text_codecs.h"
#include "host/startup/runtime_wiring.h"

using namespace audiotest;

namespace {

// What the hooks see of an owner: the object header first, as in every script object.
struct FakeOwner {
    object header{};
    int32_t state = 0;
    bool has_properties = true;
    AudioOwnerProperties properties;
    AudioCommon* media = nullptr;
    std::u16string filename;
    std::vector<std::string> events;
    int syncs = 0;
};

FakeOwner* fake(object* owner) { return reinterpret_cast<FakeOwner*>(owner); }

void record_complete(object* o) { fake(o)->events.push_back("complete"); }
void record_load(object* o) { fake(o)->events.push_back("load"); }
void record_loading(object* o) { fake(o)->events.push_back("loading"); }
void record_error(object* o, const char16_t* message) {
    fake(o)->events.push_back("error:" + wide_to_utf8_string(message));
}
int32_t owner_state(object* o) { return fake(o)->state; }
bool owner_properties(object* o, AudioOwnerProperties* out) {
    *out = fake(o)->properties;
    return fake(o)->has_properties;
}
AudioCommon* owner_media(object* o) { return fake(o)->media; }
void set_owner_media(object* o, AudioCommon* media) { fake(o)->media = media; }
void set_owner_filename(object* o, const std::u16string& name) { fake(o)->filename = name; }
void count_sync(object* o) { ++fake(o)->syncs; }

// A package holding one resource, for the memory path.
std::u16string g_resource_name;
std::string g_resource_bytes;
bool find_resource(const std::u16string& name, const uint8_t** data, size_t* length) {
    if (name != g_resource_name) return false;
    *data = reinterpret_cast<const uint8_t*>(g_resource_bytes.data());
    *length = g_resource_bytes.size();
    return true;
}

class AudioFmodBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        use_disk_output(folder.file("out.raw"), 1);
        AudioHostOps ops{};
        ops.post_complete = record_complete;
        ops.post_load = record_load;
        ops.post_loading = record_loading;
        ops.post_error = record_error;
        ops.owner_state = owner_state;
        ops.owner_properties = owner_properties;
        ops.owner_media = owner_media;
        ops.set_owner_media = set_owner_media;
        ops.set_owner_filename = set_owner_filename;
        ops.find_resource = find_resource;
        audio_set_host_ops(ops);
    }
    void TearDown() override {
        delete owner.media;
        owner.media = nullptr;
        audio_fmod_shutdown();
        wire_runtime();  // back to the wired event posters
    }

    object* owner_object() { return &owner.header; }

    std::u16string sine(const std::string& name, double seconds, const std::vector<std::string>& extra = {}) {
        std::string codec = name.substr(name.rfind('.'));
        std::vector<std::string> args = codec == ".flac" ? std::vector<std::string>{"-c:a", "flac"}
                                                         : std::vector<std::string>{"-c:a", "pcm_s16le"};
        std::string file = make_sine(folder.file(name), 440, seconds, 0.5, 44100, 1, args, extra);
        return utf8_string_to_wide(file);
    }

    // Runs the per-frame step every 5 ms until done, or timeout_ms; done's last answer.
    bool frames_until(const std::function<bool()>& done, int timeout_ms = 10000) {
        return wait_until(done, timeout_ms, [] {
            audio_fmod_update_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            audio_fmod_update_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(owner.events.begin(), owner.events.end(), event));
    }
    AudioFmod* open(const std::u16string& name, bool async) {
        owner.media = create_audio_backend(name, owner_object(), false, async);
        return static_cast<AudioFmod*>(owner.media);
    }

    TempFolder folder;
    FakeOwner owner;
};

TEST_F(AudioFmodBackend, SynchronousOpenReadsTheFileAndEndsWithOneComplete) {
    std::u16string name = sine("tagged.flac", 0.5, {"-metadata", "title=Song", "-metadata", "artist=Someone"});
    AudioFmod* backend = open(name, false);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->state, 2);
    EXPECT_FLOAT_EQ(backend->frequency, 44100.0f);
    EXPECT_EQ(backend->channels, 1);
    EXPECT_EQ(backend->track_count, 0);
    EXPECT_EQ(backend->get_tag(u"TITLE"), u"Song");
    EXPECT_EQ(backend->get_tag(u"ARTIST"), u"Someone");
    uint32_t length = 0;
    ASSERT_EQ(backend->get_length(&length), 0);
    EXPECT_EQ(length, 500u);
    uint32_t position = 0;
    EXPECT_EQ(backend->get_position(&position), -1);  // no channel before the first play

    owner.state = 1;
    ASSERT_EQ(backend->play(), 0);
    EXPECT_EQ(backend->state, 1);
    ASSERT_TRUE(frames_until([&] { return count("complete") > 0; }));
    frames(10);
    EXPECT_EQ(count("complete"), 1);
    EXPECT_EQ(count("load"), 0);  // a synchronous open posts no load events
    EXPECT_EQ(count("loading"), 0);
    EXPECT_EQ(backend->state, 1);  // the end does not change the state
}

TEST_F(AudioFmodBackend, StopPausesInPlaceAndPlayAfterTheEndStartsOver) {
    AudioFmod* backend = open(sine("tone.wav", 2.0), false);
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->play(), 0);
    uint32_t position = 0;
    ASSERT_TRUE(frames_until([&] { return backend->get_position(&position) == 0 && position >= 500; }));
    ASSERT_EQ(backend->stop(), 0);
    EXPECT_EQ(backend->state, 2);
    uint32_t stopped_at = 0;
    backend->get_position(&stopped_at);
    frames(10);
    backend->get_position(&position);
    EXPECT_EQ(position, stopped_at);
    ASSERT_EQ(backend->play(), 0);
    ASSERT_TRUE(frames_until([&] { return count("complete") == 1; }));
    backend->get_position(&position);
    EXPECT_EQ(position, 2000u);
    // Played again after its end, the sound starts from the beginning and ends once more.
    ASSERT_EQ(backend->play(), 0);
    ASSERT_TRUE(frames_until([&] { return backend->get_position(&position) == 0 && position < 1500; }));
    ASSERT_TRUE(frames_until([&] { return count("complete") == 2; }));
}

TEST_F(AudioFmodBackend, LoopingSoundNeverCompletes) {
    AudioFmod* backend = open(sine("loop.wav", 0.3), false);
    ASSERT_NE(backend, nullptr);
    backend->set_looping(true);
    ASSERT_EQ(backend->play(), 0);
    int wraps = 0;
    uint32_t previous = 0;
    ASSERT_TRUE(frames_until([&] {
        uint32_t position = 0;
        backend->get_position(&position);
        if (position < previous) ++wraps;
        previous = position;
        return wraps >= 3;
    }));
    EXPECT_EQ(count("complete"), 0);
}

TEST_F(AudioFmodBackend, PitchAndPriorityReachTheKit) {
    AudioFmod* backend = open(sine("tone.wav", 1.0), false);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->set_pitch(1.5f), -1);  // no shifter before the first play
    ASSERT_EQ(backend->play(), 0);
    ASSERT_NE(backend->pitch_dsp, nullptr);
    bool bypass = false;
    backend->pitch_dsp->get_bypass(&bypass);
    EXPECT_FALSE(bypass);  // play applied the pitch set before it
    float value = 0;
    backend->pitch_dsp->get_parameter(audiokit::DSP_PITCHSHIFT_PITCH, &value);
    EXPECT_FLOAT_EQ(value, 1.5f);
    ASSERT_EQ(backend->set_pitch(1.0f), 0);
    backend->pitch_dsp->get_bypass(&bypass);
    EXPECT_TRUE(bypass);
    ASSERT_EQ(backend->set_pitch(1.01f), 0);
    backend->pitch_dsp->get_bypass(&bypass);
    EXPECT_FALSE(bypass);

    const struct {
        float priority;
        int kit;
    } cases[] = {{0.5f, 128}, {2.0f, 256}, {-1.0f, 0}, {0.999f, 255}};
    for (const auto& c : cases) {
        ASSERT_EQ(backend->set_priority(c.priority), 0);
        int kit = -5, default_priority = -5;
        backend->channel.get_priority(&kit);
        backend->sound->get_defaults(nullptr, nullptr, nullptr, &default_priority);
        EXPECT_EQ(kit, c.kit) << c.priority;
        EXPECT_EQ(default_priority, c.kit) << c.priority;
    }
    ASSERT_EQ(backend->set_tempo(2.0f), 0);
    float frequency = 0;
    backend->channel.get_frequency(&frequency);
    EXPECT_FLOAT_EQ(frequency, 88200.0f);
    ASSERT_EQ(backend->set_volume(1.5f), 0);
    float volume = 0;
    backend->channel.get_volume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0f);
}

TEST_F(AudioFmodBackend, SyncHookRunsAtTheStartOfEveryUpdate) {
    AudioFmod* backend = open(sine("tone.wav", 0.5), false);
    ASSERT_NE(backend, nullptr);
    backend->sync_hook = count_sync;
    frames(4);
    EXPECT_EQ(owner.syncs, 4);
}

TEST_F(AudioFmodBackend, PackageResourceWinsOverAFileOfTheSameName) {
    std::u16string real = sine("packed.wav", 0.5);
    std::ifstream in(wide_to_utf8_string(real), std::ios::binary);
    g_resource_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string decoy = folder.file("same.wav");
    std::ofstream(decoy) << "not audio at all";
    g_resource_name = utf8_string_to_wide(decoy);
    AudioFmod* backend = open(g_resource_name, false);
    ASSERT_NE(backend, nullptr);
    uint32_t length = 0;
    ASSERT_EQ(backend->get_length(&length), 0);
    EXPECT_EQ(length, 500u);
    g_resource_name.clear();
    g_resource_bytes.clear();
}

TEST_F(AudioFmodBackend, MissingOrUnreadableFilesGiveNoBackEnd) {
    std::string junk = folder.file("junk.mp3");
    std::ofstream(junk) << "definitely not an mp3";
    EXPECT_EQ(open(utf8_string_to_wide(folder.file("nothing-here.mp3")), false), nullptr);
    EXPECT_EQ(open(utf8_string_to_wide(junk), false), nullptr);
}

class AudioFmodStreams : public AudioFmodBackend {
protected:
    void SetUp() override {
        AudioFmodBackend::SetUp();
        ASSERT_NE(server.port(), 0);
        std::string file = make_sine(folder.file("stream.mp3"), 440, 2.0, 0.5, 44100, 2, {"-c:a", "libmp3lame", "-b:a", "128k"});
        ASSERT_FALSE(file.empty());
        std::ifstream in(file, std::ios::binary);
        LoopbackServer::Route stream;
        stream.headers = "Content-Type: audio/mpeg\r\n";
        stream.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        stream.answer_delay_ms = 150;  // long enough for the opening to show
        server.add("/stream.mp3", stream);
    }
    LoopbackServer server;
};

TEST_F(AudioFmodStreams, AsynchronousOpenReportsLoadingThenLoadAndStartsAPendingPlay) {
    owner.properties.volume = 0.25f;
    owner.properties.looping = false;
    AudioFmod* backend = open(utf8_string_to_wide(server.url("/stream.mp3")), true);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->state, 4);
    ASSERT_EQ(backend->play(), 0);
    EXPECT_EQ(backend->state, 4);
    EXPECT_TRUE(backend->play_when_ready);
    ASSERT_TRUE(frames_until([&] { return count("load") > 0; }));
    EXPECT_GT(count("loading"), 0);
    EXPECT_EQ(owner.events.front(), "loading");
    EXPECT_EQ(backend->state, 1);
    EXPECT_FALSE(backend->play_when_ready);
    EXPECT_FLOAT_EQ(backend->volume, 0.25f);
    ASSERT_TRUE(backend->channel.valid());
    float volume = 0;
    backend->channel.get_volume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    EXPECT_FLOAT_EQ(backend->frequency, 44100.0f);
    ASSERT_TRUE(frames_until([&] { return count("complete") == 1; }));
}

// A failed open is reported once, not on every frame while the owner keeps the back end; an owner
// whose state says failed (an earlier assignment) hears nothing from a back end that works.
TEST_F(AudioFmodStreams, UnreachableAddressReportsOneError) {
    AudioFmod* backend = open(u"http://127.0.0.1:1/closed.mp3", true);
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(frames_until([&] { return backend->state == 5; }));
    frames(5);
    EXPECT_EQ(count("error:Error opening stream."), 1);
    EXPECT_EQ(backend->play(), -1);
    EXPECT_EQ(backend->state, 5);
    frames(1);
    EXPECT_EQ(count("error:Error opening stream."), 1);

    delete backend;
    owner.media = nullptr;
    owner.events.clear();
    owner.state = 5;
    AudioFmod* working = open(utf8_string_to_wide(server.url("/stream.mp3")), true);
    ASSERT_NE(working, nullptr);
    ASSERT_TRUE(frames_until([&] { return count("load") > 0; }));
    frames(3);
    EXPECT_EQ(count("error:Error opening stream."), 0);
}

TEST_F(AudioFmodStreams, PlaylistIsReplacedByABackEndForItsFirstEntry) {
    LoopbackServer::Route list;
    list.body = "[playlist]\nFile1=" + server.url("/stream.mp3") + "\n";
    server.add("/radio.pls", list);
    owner.state = 1;  // play was asked for
    AudioFmod* first = open(utf8_string_to_wide(server.url("/radio.pls")), true);
    ASSERT_NE(first, nullptr);
    first->sync_hook = count_sync;
    first->play();
    ASSERT_TRUE(frames_until([&] { return owner.media != first; }));
    EXPECT_EQ(owner.filename, utf8_string_to_wide(server.url("/stream.mp3")));
    auto* replacement = static_cast<AudioFmod*>(owner.media);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->sync_hook, count_sync);
    EXPECT_TRUE(replacement->async);
    EXPECT_EQ(count("load"), 1);  // the playlist's own open
    // The entry opens in turn and, play having been asked for, starts when it is ready.
    ASSERT_TRUE(frames_until([&] { return replacement->channel.valid(); }));
    EXPECT_EQ(count("load"), 2);
    ASSERT_TRUE(frames_until([&] { return count("complete") == 1; }));
}

TEST_F(AudioFmodStreams, PlaylistThatNamesItselfEndsAsAFailedOpen) {
    LoopbackServer::Route list;
    list.body = "#EXTM3U\nself.m3u\n";
    server.add("/self.m3u", list);
    open(utf8_string_to_wide(server.url("/self.m3u")), true);
    ASSERT_TRUE(frames_until([&] { return count("error:Error opening stream.") > 0; }));
    auto* last = static_cast<AudioFmod*>(owner.media);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->playlists_followed, kMaxPlaylistChain);
    EXPECT_EQ(last->state, 5);
    EXPECT_EQ(count("load"), kMaxPlaylistChain + 1);  // each list opened once
}

// A release held at its start: the thread it runs on, and whether it was let go.
struct HeldRelease {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false, let_go = false;
    bool known_to_collector = true;
    std::thread::id thread;
};
HeldRelease* g_held = nullptr;
void hold_release() {
    std::unique_lock<std::mutex> hold(g_held->lock);
    g_held->started = true;
    g_held->thread = std::this_thread::get_id();
    g_held->known_to_collector = GC_thread_is_registered() != 0;
    g_held->changed.notify_all();
    // Bounded, so that a release run on the deleting thread fails the test instead of hanging it.
    g_held->changed.wait_for(hold, std::chrono::seconds(20), [] { return g_held->let_go; });
}

// Deleting a back end whose stream still waits for its server does not wait for the sound's
// release, which runs on a thread of its own that the collector does not stop; shutdown waits for
// that release. The release is held
// at its start by the test, so nothing here depends on how long a release or a shutdown takes.
TEST_F(AudioFmodStreams, SoundsAreReleasedOffTheMainThreadAndShutdownWaitsForThem) {
    LoopbackServer::Route silent;
    silent.answer_delay_ms = 20000;
    server.add("/silent.mp3", silent);
    AudioFmod* backend = open(utf8_string_to_wide(server.url("/silent.mp3")), true);
    ASSERT_NE(backend, nullptr);
    frames(3);
    HeldRelease held;
    g_held = &held;
    audio_fmod_set_release_hook(hold_release);
    delete backend;  // returns with the release still held
    owner.media = nullptr;
    {
        std::unique_lock<std::mutex> hold(held.lock);
        ASSERT_TRUE(held.changed.wait_for(hold, std::chrono::seconds(30), [&] { return held.started; }));
        EXPECT_NE(held.thread, std::this_thread::get_id()) << "the sound was released on the deleting thread";
        EXPECT_FALSE(held.known_to_collector) << "the releasing thread is one the collector stops";
        EXPECT_FALSE(held.let_go) << "the delete waited for the release";
    }
    // Shutdown on another thread cannot end while the release is held; once let go, it ends (the
    // release interrupts the stream's wait for its server rather than waiting 20 seconds for it).
    std::atomic<bool> shut{false};
    std::thread shutdown([&] {
        audio_fmod_shutdown();
        shut = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // room for a shutdown that does not wait
    const bool ended_while_held = shut.load();
    {
        std::lock_guard<std::mutex> hold(held.lock);
        held.let_go = true;
        held.changed.notify_all();
    }
    // Well within the server's 20 seconds: the release interrupted the wait.
    EXPECT_TRUE(wait_until([&] { return shut.load(); }, 10000)) << "the release waited for the server";
    shutdown.join();
    audio_fmod_set_release_hook(nullptr);
    g_held = nullptr;
    EXPECT_FALSE(ended_while_held) << "shutdown ended while a release was running";
    EXPECT_EQ(audio_fmod_system(), nullptr);
}

}  // namespace
