// Network streams through the audio kit, served by a small HTTP server on 127.0.0.1 inside the test:
// non-blocking opens, playlists, a stream that runs dry and recovers, and addresses that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "helpers/audiokit_fixtures.h"
#include "platform/posix/audiokit/audiokit.h"

using namespace audiokit;
using namespace audiotest;

namespace {

// Serves a generated MP3 over loopback HTTP and follows streams from opening to playing, starving,
// ending or failing. The fixture prepares the MP3, its route and the disk output before it creates
// the system, and a test adds its own routes before it opens their addresses. Non-blocking opens
// are followed by polling their state, and tests that wait for the end of playback also run the
// system's update in the wait loop. TearDown releases the system while the server and the folder
// still exist.
class AudioKitStream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_NE(server.port(), 0);
        // Four seconds of 128 kbit/s MP3: 16000 bytes a second.
        std::string file = make_sine(folder.file("stream.mp3"), 440, 4.0, 0.5, 44100, 2,
                                     {"-c:a", "libmp3lame", "-b:a", "128k"});
        ASSERT_FALSE(file.empty());
        std::ifstream in(file, std::ios::binary);
        mp3_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        LoopbackServer::Route stream;
        stream.headers = "Content-Type: audio/mpeg\r\n";
        stream.body = mp3_;
        server.add("/stream.mp3", stream);

        use_disk_output(folder.file("out.raw"), 1);
        ASSERT_EQ(System::create(&system), OK);
        ASSERT_EQ(system->init(8, INIT_NORMAL), OK);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, and the system may then still
        // be null.
        if (system) system->release();
    }

    // Opens without blocking and waits for the open to finish; the state it ended in.
    OpenState open_async(const std::string& url, Sound** sound) {
        // A non-blocking create returns OK even for an address that cannot be opened; the failure
        // shows only in the state reached later.
        EXPECT_EQ(system->create_sound(url.c_str(), MODE_CREATE_STREAM | MODE_NONBLOCKING, nullptr, sound), OK);
        OpenState state = OpenState::Loading;
        // After ten seconds the last state read is returned, so a stuck open fails the caller's
        // comparison and does not hang the test.
        wait_until([&] {
            (*sound)->get_open_state(&state, nullptr, nullptr);
            return state == OpenState::Ready || state == OpenState::Error;
        }, 10000);
        return state;
    }

    static std::string tag_text(Sound* sound, const char* name, int index) {
        Tag tag;
        // A failed lookup becomes a visible text, so the caller's comparison fails with a readable
        // message. The value is built from datalen and needs no closing zero.
        if (sound->get_tag(name, index, &tag) != OK) return "(missing)";
        return std::string(static_cast<const char*>(tag.data), tag.datalen);
    }

    TempFolder folder;
    LoopbackServer server;
    std::string mp3_;
    System* system = nullptr;
};

// Counts every callback of the channel, whatever its type, in an int that the test has stored as
// user data. The user data must be set before the callback, or the pointer used here would be
// null.
Result count_end(Channel channel, ChannelCallbackType, void*, void*) {
    void* data = nullptr;
    channel.get_user_data(&data);
    ++*static_cast<int*>(data);
    return OK;
}

TEST_F(AudioKitStream, StreamOpensWithoutBlockingAndPlaysToItsEnd) {
    Sound* sound = nullptr;
    ASSERT_EQ(system->create_sound(server.url("/stream.mp3").c_str(), MODE_CREATE_STREAM | MODE_NONBLOCKING, nullptr,
                                   &sound),
              OK);
    OpenState state;
    sound->get_open_state(&state, nullptr, nullptr);
    // The create call has returned before the connection is made, so the first state is
    // Connecting.
    EXPECT_EQ(state, OpenState::Connecting);
    ASSERT_TRUE(wait_until([&] { return sound->get_open_state(&state, nullptr, nullptr) == OK && state == OpenState::Ready; }, 10000));

    SoundType type;
    ASSERT_EQ(sound->get_format(&type, nullptr, nullptr, nullptr), OK);
    EXPECT_EQ(type, SoundType::Mpeg);
    unsigned length = 0;
    // A network stream reports no length, and below it refuses to seek, although the server holds
    // the whole file.
    EXPECT_EQ(sound->get_length(&length, TIMEUNIT_MS), ERR_NO_LENGTH);

    Channel channel;
    int ends = 0;
    ASSERT_EQ(system->play_sound(-1, sound, false, &channel), OK);
    channel.set_user_data(&ends);
    channel.set_callback(count_end);
    EXPECT_EQ(channel.set_position(1000, TIMEUNIT_MS), ERR_NOT_SEEKABLE);
    ASSERT_TRUE(wait_until([&] { return ends == 1; }, 10000, [&] { system->update(); }));
    unsigned position = 0;
    channel.get_position(&position, TIMEUNIT_MS);
    // One MP3 frame is 1152 samples, about 26 ms at 44100 Hz, so 60 ms leaves room for roughly two
    // frames of encoder padding around the four seconds.
    EXPECT_NEAR(position, 4000, 60);
}

TEST_F(AudioKitStream, PlaylistsLeadToTheirFirstUsableEntry) {
    LoopbackServer::Route pls;
    pls.headers = "Content-Type: audio/x-scpls\r\n";
    // Title2 belongs to File2 by number. When the first entry is dropped, address and title must
    // move to index 0 together.
    pls.body = "[playlist]\nNumberOfEntries=2\nFile1=file:///etc/hostname\nFile2=" + server.url("/stream.mp3") +
               "\nTitle2=Test radio\n";
    server.add("/radio.pls", pls);
    LoopbackServer::Route m3u;
    m3u.headers = "Content-Type: audio/x-mpegurl\r\n";
    m3u.body = "#EXTM3U\n#EXTINF:-1,Test radio\nstream.mp3\n";
    server.add("/radio.m3u", m3u);

    for (const char* path : {"/radio.pls", "/radio.m3u"}) {
        SCOPED_TRACE(path);
        Sound* list = nullptr;
        ASSERT_EQ(open_async(server.url(path), &list), OpenState::Ready);
        SoundType type;
        ASSERT_EQ(list->get_format(&type, nullptr, nullptr, nullptr), OK);
        EXPECT_EQ(type, SoundType::Playlist);
        // The local file in the remote list is dropped; the relative entry is resolved.
        EXPECT_EQ(tag_text(list, "FILE", 0), server.url("/stream.mp3"));
        EXPECT_EQ(tag_text(list, "TITLE", 0), "Test radio");
        Channel channel;
        // An opened list is Ready but has no sound of its own. The caller reads an address from
        // its FILE tag and opens that as a second sound.
        EXPECT_EQ(system->play_sound(-1, list, false, &channel), ERR_FORMAT);
        Sound* entry = nullptr;
        EXPECT_EQ(open_async(tag_text(list, "FILE", 0), &entry), OpenState::Ready);
        list->release();
        entry->release();
    }
}

TEST_F(AudioKitStream, StreamThatRunsDryIsReportedStarvingAndRecovers) {
    LoopbackServer::Route slow;
    slow.headers = "Content-Type: audio/mpeg\r\n";
    slow.body = mp3_;
    slow.pause_after = 32000;  // two seconds of sound, then nothing for a while
    slow.pause_ms = 1500;
    server.add("/slow.mp3", slow);
    Sound* sound = nullptr;
    ASSERT_EQ(open_async(server.url("/slow.mp3"), &sound), OpenState::Ready);
    Channel channel;
    int ends = 0;
    ASSERT_EQ(system->play_sound(-1, sound, false, &channel), OK);
    channel.set_user_data(&ends);
    channel.set_callback(count_end);

    // On a loaded machine the stream may also run dry while it first fills; the episode that matters
    // is the one the server's pause causes, after about two seconds of sound.
    bool was_starving = false, seen_pause = false, recovered = false;
    unsigned starved_at = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            OpenState state;
            bool starving = false;
            sound->get_open_state(&state, nullptr, &starving);
            unsigned position = 0;
            channel.get_position(&position, TIMEUNIT_MS);
            // Catches the moment starving turns on, by comparing with the previous poll. A
            // position beyond 1000 ms rules out the first filling, and seen_pause keeps a later
            // episode from overwriting starved_at.
            if (starving && !was_starving && position > 1000 && !seen_pause) {
                seen_pause = true;
                starved_at = position;
                // Starving is a flag beside the state: the stream still counts as Playing while it
                // has no data.
                EXPECT_EQ(state, OpenState::Playing);
            }
            was_starving = starving;
            // A cleared flag alone is not enough; the position must also have moved past the point
            // where the sound stopped.
            if (seen_pause && !starving && position > starved_at) recovered = true;
            return ends > 0;
        },
        15000, [&] { system->update(); }));
    EXPECT_TRUE(seen_pause);
    EXPECT_TRUE(recovered);
    // 32000 bytes at 16000 a second are 2000 ms of sound. A larger value than 2200 would mean that
    // the position ran on through the silence.
    EXPECT_LT(starved_at, 2200u);
}

TEST_F(AudioKitStream, UnusableAddressesEndInTheErrorState) {
    LoopbackServer::Route redirect;
    redirect.status = "302 Found";
    // The target of a redirect must pass the same check as the first address, so an HTTP answer
    // cannot lead to a local file.
    redirect.headers = "Location: file:///etc/hostname\r\n";
    server.add("/redirect", redirect);
    const struct {
        std::string name;
        Result expected;
    } cases[] = {
        {"http://127.0.0.1:1/closed.mp3", ERR_NET_CONNECT},
        {server.url("/missing.mp3"), ERR_NET_HTTP},
        {server.url("/redirect"), ERR_NET_URL},
        {"ftp://127.0.0.1/a.mp3", ERR_NET_URL},
        {"file:///etc/hostname", ERR_NET_URL},
        // Not a protocol for the kit: a file name that does not exist.
        {"concat:/etc/hostname|/etc/hostname", ERR_FILE_NOTFOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound* sound = nullptr;
        // A blocking open returns the error itself and leaves the pointer null. The non-blocking
        // open below yields a sound in the Error state, which keeps the same result and still has
        // to be released.
        EXPECT_EQ(system->create_sound(c.name.c_str(), MODE_CREATE_STREAM, nullptr, &sound), c.expected);
        EXPECT_EQ(sound, nullptr);
        ASSERT_EQ(open_async(c.name, &sound), OpenState::Error);
        Result why = OK;
        sound->get_open_result(&why);
        EXPECT_EQ(why, c.expected);
        EXPECT_EQ(sound->get_format(nullptr, nullptr, nullptr, nullptr), ERR_NOT_READY);
        EXPECT_EQ(sound->release(), OK);
    }
}

TEST_F(AudioKitStream, ReleaseEndsAnOpenThatWaitsForTheServer) {
    LoopbackServer::Route silent;
    silent.answer_delay_ms = 20000;
    server.add("/silent.mp3", silent);
    Sound* sound = nullptr;
    ASSERT_EQ(system->create_sound(server.url("/silent.mp3").c_str(), MODE_CREATE_STREAM | MODE_NONBLOCKING, nullptr,
                                   &sound),
              OK);
    // Gives the open time to reach its wait for the answer, so that the release meets work in
    // progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto started = std::chrono::steady_clock::now();
    // Released from another thread, as the back end does.
    std::thread releaser([sound] { sound->release(); });
    releaser.join();
    // The server would answer after 20 seconds, so finishing within two shows that release
    // interrupts the wait and does not sit it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(system->close(), OK);
}

}  // namespace
