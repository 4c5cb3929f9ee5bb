// The service manager inside one process: several managers (as several layers would have) find each
// other, send, forget peers that have ended but keep those that are busy or were sent a text too long,
// settle single-instance claims, and survive malformed messages.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "helpers/log_capture.h"
#include "helpers/ipc_raw_slot.h"
#include "helpers/ipc_test_support.h"
#include "platform/system/process_exit.h"
#include "platform/ipc/service_manager.h"
#include "platform/ipc/service_protocol.h"
#include "support/core/text_codecs.h"

namespace {

std::atomic<int> g_exit_requests{0};
std::atomic<int> g_exit_code{-1};

void record_exit_request(int code) {
    g_exit_code.store(code);
    g_exit_requests.fetch_add(1);
}

std::string name_of(ServiceManager& manager) { return wide_to_utf8_string(manager.ipc().own_name()); }

// Collects in-band texts, but while held its receive() does not return: the manager's reader waits
// inside it and its mailslot's queue fills, as for a program that is paused or busy for a while.
class HoldingListener : public Ipc::IpcListener {
public:
    void receive(const std::string& text) override {
        {
            std::unique_lock<std::mutex> hold(lock_);
            reading_.wait(hold, [&] { return !held_; });
        }
        collected.receive(text);
    }
    void hold() {
        std::lock_guard<std::mutex> hold(lock_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            held_ = false;
        }
        reading_.notify_all();
    }

    CollectingListener collected;

private:
    std::mutex lock_;
    std::condition_variable reading_;
    bool held_ = false;
};

// A manager whose in-band texts go to its inbox.
template <class Listener>
struct PeerWith {
    ServiceManager manager;
    Listener inbox;
    PeerWith() {
        layer_add_ipc_listener(&manager, &inbox);
        layer_enable_ipc_delivery(&manager);
    }
    ~PeerWith() {
        // A held listener keeps the reader inside it, and the removal waits for the reader.
        if constexpr (requires { inbox.release(); }) inbox.release();
        layer_remove_ipc_listener(&manager, &inbox);
    }
};
using Peer = PeerWith<CollectingListener>;

// Returns once the witness has handled every protocol text the sender sent so far: the sender
// announces one more service, and texts of one sender reach a receiver in order.
void heard_everything_from(Peer& sender, Peer& witness) {
    static std::atomic<int> markers{0};
    std::string marker = "marker" + std::to_string(markers.fetch_add(1));
    sender.manager.register_service(marker);
    ASSERT_TRUE(eventually([&] { return witness.manager.instance_count(marker) == 1; }));
}

}  // namespace

class IpcServiceManagerTest : public IpcFolderTest {
protected:
    void SetUp() override {
        IpcFolderTest::SetUp();
        g_exit_requests = 0;
        g_exit_code = -1;
        set_process_exit_handler(&record_exit_request);
    }
    void TearDown() override {
        set_process_exit_handler(nullptr);
        IpcFolderTest::TearDown();
    }
};

TEST_F(IpcServiceManagerTest, ServicesAreLearnedFromAnnouncementsAndDiscovery) {
    Peer engine, gui;
    engine.manager.register_service("music_engine");
    ASSERT_TRUE(eventually([&] { return gui.manager.instance_count("music_engine") == 1; }));
    EXPECT_EQ(gui.manager.providers_of("music_engine"), std::vector<std::string>{name_of(engine.manager)});

    gui.manager.register_service("music_gui");
    // An announcement still on its way would count as an answer: let it arrive first.
    ASSERT_TRUE(eventually([&] { return engine.manager.instance_count("music_gui") == 1; }));
    engine.manager.discover(kIpcWaitMs);
    EXPECT_EQ(engine.manager.instance_count("*"), 1u);
    EXPECT_EQ(engine.manager.instance_count("music_gui"), 1u);
    EXPECT_EQ(engine.manager.instance_count("music_engine"), 0u);  // not its own

    // The query answer is broadcast: a third manager learns from the other's query too.
    Peer third;
    third.manager.discover(kIpcWaitMs);
    EXPECT_EQ(third.manager.instance_count("*"), 2u);
    EXPECT_EQ(third.manager.instance_count("music_engine"), 1u);
}

TEST_F(IpcServiceManagerTest, SendReachesProvidersAndStarReachesEveryPeerButTheSender) {
    Peer a, b, c;
    EXPECT_FALSE(a.manager.send("nobody", "x"));  // no provider known
    b.manager.register_service("svc");
    ASSERT_TRUE(eventually([&] { return a.manager.instance_count("svc") == 1; }));
    EXPECT_TRUE(a.manager.send("svc", "to b"));
    ASSERT_TRUE(b.inbox.wait_for(1));
    EXPECT_EQ(b.inbox.texts()[0], "to b");

    EXPECT_TRUE(a.manager.send("*", "to all"));
    ASSERT_TRUE(b.inbox.wait_for(2));
    ASSERT_TRUE(c.inbox.wait_for(1));
    EXPECT_EQ(c.inbox.texts(), std::vector<std::string>{"to all"});
    sleep_ms(50);
    EXPECT_TRUE(a.inbox.texts().empty());
}

TEST_F(IpcServiceManagerTest, ALostProviderIsForgottenHereAndByEveryPeer) {
    auto a = std::make_unique<Peer>();
    auto gone = std::make_unique<Peer>();
    Peer witness, alive;
    gone->manager.register_service("svc");
    alive.manager.register_service("svc");
    ASSERT_TRUE(eventually([&] { return a->manager.instance_count("svc") == 2 && witness.manager.instance_count("svc") == 2; }));
    gone.reset();

    LogCapture log;
    EXPECT_TRUE(a->manager.send("svc", "still someone"));
    EXPECT_EQ(a->manager.instance_count("svc"), 1u);
    EXPECT_TRUE(eventually([&] { return witness.manager.instance_count("svc") == 1; }));
    ASSERT_TRUE(alive.inbox.wait_for(1));
}

// Nobody bound at a provider's mailslot, whether its file is gone or left behind by a killed
// process: the provider is forgotten here and, through the loss report, by every peer.
TEST_F(IpcServiceManagerTest, AProviderWithNobodyBoundIsDeclaredLost) {
    Peer sender, witness;
    const std::string name = "moorquill_p999999_i7";
    const std::string path = slot_folder() + "/" + name;
    for (bool file_left : {false, true}) {
        SCOPED_TRACE(file_left ? "socket file left behind" : "socket file gone");
        if (file_left) {
            RawSlot killed(path);
            ASSERT_TRUE(killed.bound());
            killed.abandon();
        }
        for (Peer* peer : {&sender, &witness}) peer->manager.on_out_of_band("ANNOUNCE_SERVICE:" + name + ";svc");
        EXPECT_FALSE(sender.manager.send("svc", "anyone?"));
        EXPECT_EQ(sender.manager.instance_count("svc"), 0u);
        EXPECT_TRUE(eventually([&] { return witness.manager.instance_count("svc") == 0; }));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// A text too long for one record is refused to its sender alone: the provider stays known here and
// to every peer, and the next text reaches it.
TEST_F(IpcServiceManagerTest, ATextTooLongForARecordIsRefusedAndTheProviderStays) {
    Peer ui, engine, witness;
    engine.manager.register_service("music_engine");
    ASSERT_TRUE(eventually([&] {
        return ui.manager.instance_count("music_engine") == 1 && witness.manager.instance_count("music_engine") == 1;
    }));
    LogCapture log;
    EXPECT_FALSE(ui.manager.send("music_engine", std::string(8200, 'x')));
    EXPECT_TRUE(log.contains("it is larger than BUFFER_SIZE"));
    EXPECT_EQ(ui.manager.instance_count("music_engine"), 1u);
    EXPECT_TRUE(ui.manager.send("music_engine", "next command"));
    ASSERT_TRUE(engine.inbox.wait_for(1));
    EXPECT_EQ(engine.inbox.texts(), std::vector<std::string>{"next command"});
    heard_everything_from(ui, witness);
    EXPECT_EQ(witness.manager.instance_count("music_engine"), 1u);
}

// A provider that stops reading for longer than a send waits only misses texts: it stays known here
// and to every peer, and gets what is sent once it reads again.
TEST_F(IpcServiceManagerTest, AProviderThatStopsReadingMissesTextsButStaysKnown) {
    Peer engine, witness;
    PeerWith<HoldingListener> ui;
    ui.manager.register_service("music_gui");
    ASSERT_TRUE(eventually([&] {
        return engine.manager.instance_count("music_gui") == 1 && witness.manager.instance_count("music_gui") == 1;
    }));
    ui.inbox.hold();

    LogCapture log;
    // The first text stops the reader inside the listener; the next ones fill the queue until one
    // finds no room within the send's wait.
    size_t delivered = 0;
    while (delivered < 1000 && engine.manager.send("music_gui", "ack " + std::to_string(delivered))) ++delivered;
    ASSERT_LT(delivered, 1000u);
    EXPECT_TRUE(log.contains("its queue stayed full"));
    EXPECT_EQ(engine.manager.instance_count("music_gui"), 1u);
    EXPECT_FALSE(engine.manager.send("music_gui", "while still full"));

    ui.inbox.release();
    ASSERT_TRUE(ui.inbox.collected.wait_for(delivered));
    EXPECT_TRUE(engine.manager.send("music_gui", "after the pause"));
    ASSERT_TRUE(ui.inbox.collected.wait_for(delivered + 1));
    EXPECT_EQ(ui.inbox.collected.texts().back(), "after the pause");
    EXPECT_TRUE(log.contains("reads again; 2 texts to it were dropped"));
    heard_everything_from(engine, witness);
    EXPECT_EQ(witness.manager.instance_count("music_gui"), 1u);
}

// What stalled receivers have not read yet must not hold up the texts to the others: with two
// receivers stalled until each misses texts, one that reads still gets every text.
TEST_F(IpcServiceManagerTest, StalledReceiversDoNotHoldUpTheOthers) {
    Peer engine, ui;
    PeerWith<HoldingListener> paused, hung;
    ui.manager.register_service("music_gui");
    paused.manager.register_service("music_receiver");
    hung.manager.register_service("music_receiver");
    ASSERT_TRUE(eventually([&] {
        return engine.manager.instance_count("music_gui") == 1 && engine.manager.instance_count("music_receiver") == 2;
    }));
    paused.inbox.hold();
    hung.inbox.hold();
    size_t sent = 0;
    while (sent < 1000 && engine.manager.send("music_receiver", "alive " + std::to_string(sent))) ++sent;
    ASSERT_LT(sent, 1000u);

    const size_t acks = 40;
    for (size_t i = 0; i < acks; ++i) EXPECT_TRUE(engine.manager.send("music_gui", "ack " + std::to_string(i)));
    ASSERT_TRUE(ui.inbox.wait_for(acks));
    EXPECT_EQ(engine.manager.instance_count("music_receiver"), 2u);
}

TEST_F(IpcServiceManagerTest, TheYoungerSingletonIsAskedToEndAndTheOlderStays) {
    Peer older;
    older.manager.register_singleton("music_gui");
    Peer younger;
    ASSERT_LT(older.manager.start_stamp(), younger.manager.start_stamp());
    younger.manager.register_singleton("music_gui");
    ASSERT_TRUE(eventually([] { return g_exit_requests.load() > 0; }));
    EXPECT_EQ(g_exit_code.load(), 0);
    sleep_ms(100);
    EXPECT_EQ(g_exit_requests.load(), 1);  // only the younger one
    EXPECT_TRUE(older.manager.holds_singleton("music_gui"));
    EXPECT_FALSE(younger.manager.holds_singleton("music_gui"));
}

TEST_F(IpcServiceManagerTest, OnlyAnOwnNameNoOlderInstanceClaimedIsHeld) {
    Peer a;
    EXPECT_FALSE(a.manager.holds_singleton("mine"));  // never registered
    a.manager.register_singleton("mine");
    a.manager.register_singleton("other");
    EXPECT_TRUE(a.manager.holds_singleton("mine"));
    a.manager.on_out_of_band("ANNOUNCE_SINGLETON:99999999999999999;mine");  // a younger claim
    EXPECT_TRUE(a.manager.holds_singleton("mine"));
    a.manager.on_out_of_band("ANNOUNCE_SINGLETON:1;mine");  // an older claim
    EXPECT_FALSE(a.manager.holds_singleton("mine"));
    EXPECT_TRUE(a.manager.holds_singleton("other"));
    a.manager.register_singleton("mine");  // claiming again does not take the name back
    EXPECT_FALSE(a.manager.holds_singleton("mine"));
}

TEST_F(IpcServiceManagerTest, TheYoungerSingletonEndsWithTheExitCodeItsProgramChose) {
    Peer older;
    older.manager.register_singleton("music_scanner", 5);
    Peer younger;
    younger.manager.register_singleton("music_scanner", 5);
    ASSERT_TRUE(eventually([] { return g_exit_requests.load() > 0; }));
    EXPECT_EQ(g_exit_code.load(), 5);
    sleep_ms(100);
    EXPECT_EQ(g_exit_requests.load(), 1);
}

TEST_F(IpcServiceManagerTest, ClaimsForNamesNotHeldAreIgnored) {
    Peer a, b;
    a.manager.register_singleton("mine");
    b.manager.on_out_of_band("ANNOUNCE_SINGLETON:1;mine");  // b does not hold it
    b.manager.on_out_of_band("ANNOUNCE_SINGLETON:;mine");
    a.manager.on_out_of_band("ANNOUNCE_SINGLETON:;mine");   // empty stamp
    a.manager.on_out_of_band("ANNOUNCE_SINGLETON:1;");      // empty name
    sleep_ms(50);
    EXPECT_EQ(g_exit_requests.load(), 0);
    a.manager.on_out_of_band("ANNOUNCE_SINGLETON: -5x;mine");  // older: asked to end
    EXPECT_EQ(g_exit_requests.load(), 1);
}

TEST_F(IpcServiceManagerTest, DiscoverWithNoPeerReturnsWithoutWarning) {
    Peer alone;
    LogCapture log;
    alone.manager.discover(1000);
    alone.manager.discover(0);
    EXPECT_FALSE(log.contains("Did not receive enough replies"));
    EXPECT_EQ(alone.manager.instance_count("*"), 0u);
}

TEST_F(IpcServiceManagerTest, MalformedOrHostileMessagesChangeNothingAndDoNotCrash) {
    Peer a;
    const std::string peer_name = "moorquill_p42_i3";
    struct Case {
        const char* text;
        const char* log;  // expected log fragment, or null
    } cases[] = {
        {"", "(length:0 < minSize:1)"},
        {":::", "(length:0 < minSize:1)"},
        {"ANNOUNCE_SERVICE", "(length:1 < minSize:2)"},
        {"ANNOUNCE_SERVICE:", "(length:1 < minSize:2)"},
        {"ANNOUNCE_SERVICE:onlyone", "(length:1 < minSize:2)"},
        {"ANNOUNCE_SERVICE:../../etc/x;svc", nullptr},
        {"ANNOUNCE_SERVICE:moorquill_p1_i1/..;svc", nullptr},
        {"LOST_CHANNEL:;x", "(length:1 < minSize:2)"},
        {"UNKNOWN_VERB:x", nullptr},
        {"ANNOUNCE_SINGLETON:99999999999999999999999;zz", nullptr},
    };
    for (auto& c : cases) {
        LogCapture log;
        a.manager.on_out_of_band(c.text);
        if (c.log) { EXPECT_TRUE(log.contains(c.log)) << c.text; }
    }
    EXPECT_EQ(a.manager.instance_count("svc"), 0u);

    // Names: a list announces several, empty entries vanish, control characters and oversized names
    // are refused.
    std::string payload = "ANNOUNCE_SERVICE:" + peer_name + ";one,,two," + std::string("bad\x01") + "," + std::string(300, 'n');
    a.manager.on_out_of_band(payload);
    EXPECT_EQ(a.manager.instance_count("one"), 1u);
    EXPECT_EQ(a.manager.instance_count("two"), 1u);
    EXPECT_EQ(a.manager.instance_count("bad\x01"), 0u);
    EXPECT_EQ(a.manager.instance_count(std::string(300, 'n')), 0u);
    a.manager.on_out_of_band("ANNOUNCE_SERVICE:" + peer_name + ";one");  // no duplicate
    EXPECT_EQ(a.manager.instance_count("one"), 1u);
    a.manager.on_out_of_band("LOST_CHANNEL:one;" + peer_name + ",");
    EXPECT_EQ(a.manager.instance_count("one"), 0u);
    EXPECT_EQ(a.manager.instance_count("two"), 1u);

    // One peer cannot make the maps grow without bound.
    std::string many = "ANNOUNCE_SERVICE:" + peer_name + ";";
    for (int i = 0; i < 1000; ++i) many += "s" + std::to_string(i) + ",";
    a.manager.on_out_of_band(many);
    EXPECT_EQ(a.manager.instance_count("s100"), 1u);
    EXPECT_EQ(a.manager.instance_count("s999"), 0u);
}

TEST(ServiceProtocol, SplitTokens) {
    struct Case {
        const char* text;
        const char* separators;
        int minimum;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a:b:c", ":", 0, {"a", "b", "c"}},
        {"::a::b::", ":", 0, {"a", "b"}},
        {"", ":", 0, {}},
        {"a;b,c", ";,", 0, {"a", "b", "c"}},
        {"a", ";", 2, {"a", ""}},
        {"", ";", 2, {"", ""}},
    };
    for (auto& c : cases) EXPECT_EQ(split_tokens(c.text, c.separators, c.minimum), c.tokens) << c.text;
    LogCapture log;
    split_tokens("x", ";", 3);
    EXPECT_TRUE(log.contains("OutofBandMessage parsing failed (length:1 < minSize:3), Message:x"));
    EXPECT_EQ(join_with_colon("VERB", "load"), "VERB:load");
}

TEST(ServiceProtocol, ParseStamp) {
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {
        {"123", 123},       {"  -45", -45},   {"+7z9", 7}, {"abc", 0}, {"", 0},
        {"9223372036854775807", INT64_MAX}, {"99999999999999999999", INT64_MAX},
        {"-9223372036854775808", INT64_MIN}, {"-99999999999999999999", INT64_MIN},
    };
    for (auto& c : cases) EXPECT_EQ(parse_stamp(c.text), c.value) << c.text;
}
