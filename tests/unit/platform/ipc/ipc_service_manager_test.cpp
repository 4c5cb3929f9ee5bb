// The service manager inside one process: several managers (as several layers would have) find each
// other, send, forget lost peers, settle single-instance claims, and survive malformed messages.
#include <atomic>
#include <memory>

#include "helpers/log_capture.h"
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

// A manager whose in-band texts are collected.
struct Peer {
    ServiceManager manager;
    CollectingListener inbox;
    Peer() {
        layer_add_ipc_listener(&manager, &inbox);
        layer_enable_ipc_delivery(&manager);
    }
    ~Peer() { layer_remove_ipc_listener(&manager, &inbox); }
};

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
