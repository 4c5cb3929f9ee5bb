// Texts another program sends reach the layer's on_receive handler, each delivered once, and a long
// stream of texts that all differ leaves the layer's memory flat: delivering an event keeps nothing.
#include <filesystem>

#include "compiler/registry/types.h"
#include "helpers/ipc_peer_process.h"
#include "helpers/ipc_test_support.h"
#include "helpers/resident_memory.h"
#include "host/layer/quorel_layer.h"
#include "ipc_peer/peer_texts.h"
#include "platform/ipc/service_manager.h"
#include "support/core/library_globals.h"

namespace {

size_t g_received = 0;
std::string g_last_text;
extern "C" void receive_memory_probe(const char* text) {
    ++g_received;
    g_last_text = text ? text : "";
}

// A layer in the test's private mailslot folder, with the built-ins registered and a global
// on_receive handler; it offers the service "memory_sink" and delivers in-band texts.
class LayerReceiveMemory : public IpcFolderTest {
protected:
    void SetUp() override {
        IpcFolderTest::SetUp();  // the folder first: the layer's mailslot is made in it
        if (!std::filesystem::exists(peer_program())) GTEST_FAIL() << "ipc_peer not built beside the tests";
        layer = new Layer;
        layer->resume();
        layer->register_builtins();
        set_current_layer(layer);
        layer->declare_function(nullptr, reinterpret_cast<void*>(&receive_memory_probe), "on_receive", false,
                                TYPE_VOID, {TYPE_CSTR}, nullptr);
        layer->service_manager()->register_service("memory_sink");
        layer_enable_ipc_delivery(layer->service_manager().get());
        g_received = 0;
    }
    void TearDown() override {
        set_current_layer(nullptr);
        delete layer;
        IpcFolderTest::TearDown();
    }

    // Has the peer send count texts named after prefix while the layer delivers what arrives, as its
    // frames would; true when every text was sent and delivered.
    bool burst(PeerProcess& peer, size_t count, const std::string& prefix) {
        size_t expected = g_received + count;
        if (!peer.start_command("sendmany memory_sink " + std::to_string(count) + " " + prefix)) return false;
        for (int idle_ms = 0; g_received < expected && idle_ms < kIpcWaitMs;) {
            size_t before = g_received;
            layer->dispatch_events();
            if (g_received == before) {
                sleep_ms(1);
                ++idle_ms;
            } else {
                idle_ms = 0;
            }
        }
        return peer.next_line("sent") == "sent " + std::to_string(count) && g_received == expected;
    }

    Layer* layer = nullptr;
};

TEST_F(LayerReceiveMemory, DistinctTextsFromAnotherProgramLeaveMemoryFlat) {
    if (!resident_memory_follows_the_program())
        GTEST_SKIP() << "resident memory does not follow the program under AddressSanitizer";
    PeerProcess peer;
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.command("discover -1", "ok"), "ok");
    ASSERT_EQ(peer.command("count memory_sink", "count"), "count 1");

    constexpr size_t kTexts = 100000;
    ASSERT_TRUE(burst(peer, kTexts, "warm-up-")) << g_received << " delivered";  // allocators reach their size
    long before = resident_kib();
    ASSERT_TRUE(burst(peer, kTexts, "measured-")) << g_received << " delivered";
    long grown = resident_kib() - before;
    EXPECT_EQ(g_last_text, peer_numbered_text("measured-", kTexts - 1)) << "delivered in order, the last one last";
    EXPECT_LT(grown, 5 * 1024) << "resident memory grew by " << grown << " KiB over " << kTexts << " texts";
}

}  // namespace
