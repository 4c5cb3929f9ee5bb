// Two and more processes: the test process and ipc_peer programs (built beside the test binary)
// find each other's services, exchange short and long texts, send to all, survive a killed peer, and
// settle a single-instance name.
#include <filesystem>
#include <memory>

#include "ipc_peer/peer_texts.h"
#include "helpers/ipc_peer_process.h"
#include "helpers/ipc_test_support.h"
#include "platform/ipc/service_manager.h"
#include "support/core/text_codecs.h"

class IpcTwoProcessTest : public IpcFolderTest {
protected:
    void SetUp() override {
        IpcFolderTest::SetUp();
        if (!std::filesystem::exists(peer_program())) GTEST_FAIL() << "ipc_peer not built beside the tests";
    }
};

TEST_F(IpcTwoProcessTest, PeersDiscoverEachOtherAndExchangeShortAndLongTexts) {
    PeerProcess engine, gui;
    ASSERT_TRUE(engine.started());
    ASSERT_TRUE(gui.started());
    EXPECT_NE(engine.name(), gui.name());
    EXPECT_EQ(engine.command("register music_engine", "ok"), "ok");
    EXPECT_EQ(gui.command("register music_gui", "ok"), "ok");
    EXPECT_EQ(gui.command("discover -1", "ok"), "ok");
    EXPECT_EQ(gui.command("count music_engine", "count"), "count 1");
    EXPECT_EQ(engine.command("discover 20000", "ok"), "ok");
    EXPECT_EQ(engine.command("count music_gui", "count"), "count 1");

    EXPECT_EQ(gui.command("send music_engine play-album 12", "sent"), "sent 1");
    EXPECT_EQ(engine.next_line("recv"), peer_received_line("play-album 12"));
    for (size_t bytes : {size_t(200), size_t(5000), size_t(8192)}) {
        EXPECT_EQ(engine.command("sendlong music_gui " + std::to_string(bytes), "sent"), "sent 1");
        EXPECT_EQ(gui.next_line("recv"), peer_received_line(peer_pattern_text(bytes)));
    }
    EXPECT_EQ(engine.command("sendlong music_gui 8193", "sent"), "sent 0");

    // A burst arrives whole and in order.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(gui.command("send music_engine n" + std::to_string(i), "sent"), "sent 1");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(engine.next_line("recv"), peer_received_line("n" + std::to_string(i)));
}

TEST_F(IpcTwoProcessTest, SendToAllReachesEveryPeerButTheSender) {
    PeerProcess a, b;
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(b.started());
    ServiceManager here;
    CollectingListener inbox;
    layer_add_ipc_listener(&here, &inbox);
    layer_enable_ipc_delivery(&here);

    EXPECT_EQ(a.command("send * hello all", "sent"), "sent 1");
    EXPECT_EQ(b.next_line("recv"), peer_received_line("hello all"));
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.texts()[0], "hello all");
    sleep_ms(100);
    EXPECT_EQ(a.command("name", "name"), "name " + a.name());
    EXPECT_FALSE(a.has_line("recv")) << "the sender received its own text";
    layer_remove_ipc_listener(&here, &inbox);
}

TEST_F(IpcTwoProcessTest, APeerKilledHardIsCleanedAndForgotten) {
    PeerProcess survivor;
    auto victim = std::make_unique<PeerProcess>();
    ASSERT_TRUE(survivor.started());
    ASSERT_TRUE(victim->started());
    std::string victim_path = slot_folder() + "/" + victim->name();
    EXPECT_EQ(victim->command("register svc", "ok"), "ok");
    EXPECT_EQ(survivor.command("register svc", "ok"), "ok");

    ServiceManager here;
    here.discover(kIpcWaitMs);
    ASSERT_EQ(here.instance_count("svc"), 2u);
    ASSERT_EQ(survivor.command("count svc", "count"), "count 1");  // the victim
    victim->kill_hard();
    ASSERT_TRUE(std::filesystem::exists(victim_path));  // a killed process leaves its socket

    EXPECT_TRUE(here.send("svc", "after the kill"));
    EXPECT_EQ(survivor.next_line("recv"), peer_received_line("after the kill"));
    EXPECT_EQ(here.instance_count("svc"), 1u);
    EXPECT_FALSE(std::filesystem::exists(victim_path));
    EXPECT_TRUE(eventually([&] { return survivor.command("count svc", "count") == "count 0"; }));
    auto peers = here.ipc().peers();
    EXPECT_EQ(peers, std::vector<std::u16string>{utf8_string_to_wide(survivor.name())});
}

TEST_F(IpcTwoProcessTest, ASecondInstanceOfASingletonEndsWithCodeZero) {
    PeerProcess first;
    ASSERT_TRUE(first.started());
    EXPECT_EQ(first.command("singleton music_gui", "ok"), "ok");
    PeerProcess second;
    ASSERT_TRUE(second.started());
    second.command("singleton music_gui", "ok");
    EXPECT_EQ(second.next_line("exit"), "exit 0");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_EQ(first.command("name", "name"), "name " + first.name());  // the first one keeps running
}
