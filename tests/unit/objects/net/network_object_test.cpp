// The network object against a loopback echo server: what the peer sends arrives as on_receive
// events on the script thread, the end of a connection and every failure follow the async flag,
// and releasing a connection (disconnect, a second connect) never lets a receive thread read a
// descriptor the process has reused.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "objects/net/network_object.h"

namespace {

// Echoes every connection's bytes back; a connection whose data contains "bye" is closed by the
// server. Counts the connections it holds open.
class EchoServer {
public:
    EchoServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 64) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (pipe(wake_) != 0) return;
        accepter_ = std::thread([this] { accept_loop(); });
    }
    ~EchoServer() {
        if (accepter_.joinable()) {
            char c = 0;
            (void)!write(wake_[1], &c, 1);
            accepter_.join();
        }
        for (std::thread& t : connections_) t.join();
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    int port() const { return port_; }
    int open_connections() const { return open_.load(); }

private:
    void accept_loop() {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            int peer = accept(listener_, nullptr, nullptr);
            if (peer < 0) continue;
            open_.fetch_add(1);
            connections_.emplace_back([this, peer] { echo(peer); });
        }
    }
    void echo(int peer) {
        char buffer[4096];
        for (;;) {
            ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            if (send(peer, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
            if (std::string(buffer, static_cast<size_t>(n)).find("bye") != std::string::npos) break;
        }
        ::close(peer);
        open_.fetch_sub(1);
    }

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<int> open_{0};
    std::thread accepter_;
    std::vector<std::thread> connections_;
};

struct Event {
    std::string kind;
    std::string text;
};
std::vector<Event> g_events;
std::thread::id g_script_thread;
bool g_off_thread = false;

void note(const char* kind, const char* text) {
    if (std::this_thread::get_id() != g_script_thread) g_off_thread = true;
    g_events.push_back({kind, text ? text : ""});
}
extern "C" void network_test_on_receive(object*, const char* text) { note("receive", text); }
extern "C" void network_test_on_error(object*, const char* text) { note("error", text); }
extern "C" void network_test_on_complete(object*) { note("complete", nullptr); }

class NetworkObject : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        ASSERT_GT(server.port(), 0) << "the loopback server did not start";
        g_events.clear();
        g_off_thread = false;
        g_script_thread = std::this_thread::get_id();
        probe = make_class("network_probe", TYPE_NETWORK);
        add_method(probe, "on_receive", reinterpret_cast<void*>(&network_test_on_receive), {TYPE_CSTR});
        add_method(probe, "on_error", reinterpret_cast<void*>(&network_test_on_error), {TYPE_CSTR});
        add_method(probe, "on_complete", reinterpret_cast<void*>(&network_test_on_complete), {});
        self = make_network();
    }
    void TearDown() override {
        // Connections end before the layer their events go to.
        for (network* n : made) D1__v__PZ7network(n);
        EXPECT_EQ(network_receive_threads_running(), 0u);
        LayerFixture::TearDown();
    }

    network* make_network() {
        object* obj = make_object(probe->id, "client", sizeof(network));
        auto* n = reinterpret_cast<network*>(obj);
        C1__v__PZ7network(n);
        obj->type = probe->id;
        obj->LAYER = layer;
        layer->tree_add(nullptr, obj);  // reachable for the collector through the layer
        n->host = string_from_std_string("127.0.0.1");
        n->port = server.port();
        made.push_back(n);
        return n;
    }

    // Delivers events until the condition holds; the bound only keeps a fault from hanging the test.
    bool deliver_until(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < give_up) {
            layer->dispatch_events();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Lets anything still on its way arrive.
    void settle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        layer->dispatch_events();
    }
    std::string received() const {
        std::string all;
        for (const Event& e : g_events)
            if (e.kind == "receive") all += e.text;
        return all;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Event& e : g_events) out.push_back(e.kind);
        return out;
    }
    void send(network* n, const std::string& text) {
        send_string__PZ6string__PZ7networkPZ6string(n, string_from_std_string(text));
    }

    EchoServer server;
    TypeRecord* probe = nullptr;
    network* self = nullptr;
    std::vector<network*> made;
};

TEST_F(NetworkObject, FiveThousandBytesArriveInPiecesThatAddUpThenAnAsyncDisconnectReportsErrorThenComplete) {
    self->async = true;
    connect__v__PZ7network(self);
    ASSERT_EQ(self->state, kNetworkConnected);
    ASSERT_NE(self->socket, kNetworkNoSocket);
    std::string sent;
    for (int i = 0; i < 5000; ++i) sent += static_cast<char>('a' + i % 26);
    send(self, sent);
    ASSERT_TRUE(deliver_until([&] { return received().size() >= sent.size(); })) << received().size();
    EXPECT_EQ(received(), sent);
    size_t pieces = 0;
    for (const Event& e : g_events) {
        EXPECT_EQ(e.kind, "receive");
        EXPECT_LE(e.text.size(), 2048u) << "one receive is at most 2048 bytes";
        ++pieces;
    }
    EXPECT_GE(pieces, 3u);

    g_events.clear();
    disconnect__v__PZ7network(self);
    EXPECT_EQ(self->state, kNetworkDisconnected);
    EXPECT_EQ(self->socket, kNetworkNoSocket);
    EXPECT_EQ(network_receive_threads_running(), 0u) << "disconnect joins the receive thread";
    settle();
    ASSERT_EQ(kinds(), (std::vector<std::string>{"error", "complete"}));
    EXPECT_EQ(g_events[0].text.rfind("recv failed, wsaerr=", 0), 0u) << g_events[0].text;
    EXPECT_FALSE(g_off_thread) << "handlers run on the script thread only";
}

TEST_F(NetworkObject, WithoutAsyncOnlyDataIsPosted) {
    connect__v__PZ7network(self);
    ASSERT_EQ(self->state, kNetworkConnected);
    send(self, "hello");
    ASSERT_TRUE(deliver_until([&] { return received() == "hello"; }));
    disconnect__v__PZ7network(self);
    settle();
    EXPECT_EQ(kinds(), std::vector<std::string>{"receive"}) << "no error and no complete without async";

    g_events.clear();
    send(self, "after");
    settle();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(NetworkObject, ThePeerClosingGivesCompleteAndLeavesTheObjectConnectedUntilDisconnect) {
    self->async = true;
    connect__v__PZ7network(self);
    ASSERT_EQ(self->state, kNetworkConnected);
    send(self, "bye");
    ASSERT_TRUE(deliver_until([&] { return !g_events.empty() && g_events.back().kind == "complete"; }));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"receive", "complete"}));
    EXPECT_EQ(self->state, kNetworkConnected);
    EXPECT_NE(self->socket, kNetworkNoSocket);

    g_events.clear();
    disconnect__v__PZ7network(self);
    settle();
    EXPECT_TRUE(g_events.empty()) << "the connection had already ended";
    EXPECT_EQ(self->state, kNetworkDisconnected);
}

TEST_F(NetworkObject, FailuresAreLoggedAndPostedOnlyWhenAsync) {
    struct Case {
        const char* what;
        const char* host;
        bool unused_port;
        bool connect_first;
        const char* text;  // the start of the log line and of the event
    };
    const Case cases[] = {
        {"a host name is not an address", "localhost", false, true, "connect() failed, waserr="},
        {"an empty host", "", false, true, "connect() failed, waserr="},
        {"nobody listens", "127.0.0.1", true, true, "connect() failed, waserr="},
        {"sending before connecting", "127.0.0.1", false, false, "The network object isn't connected"},
    };
    // A port that was free a moment ago.
    int spare = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(spare, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(spare, reinterpret_cast<sockaddr*>(&address), &length);
    const int unused_port = ntohs(address.sin_port);
    ::close(spare);

    for (const Case& c : cases)
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (async ? " (async)" : ""));
            g_events.clear();
            network* n = make_network();
            n->async = async;
            n->host = string_from_std_string(c.host);
            if (c.unused_port) n->port = unused_port;
            LogCapture log;
            if (c.connect_first) {
                connect__v__PZ7network(n);
                EXPECT_EQ(n->state, kNetworkDisconnected);
                EXPECT_EQ(n->socket, kNetworkNoSocket);
                EXPECT_TRUE(log.contains(c.text));
            } else {
                send(n, "early");
                EXPECT_EQ(n->state, 0);
            }
            settle();
            if (async) {
                ASSERT_EQ(kinds(), std::vector<std::string>{"error"});
                EXPECT_EQ(g_events[0].text.rfind(c.text, 0), 0u) << g_events[0].text;
            } else {
                EXPECT_TRUE(g_events.empty());
            }
        }
}

TEST_F(NetworkObject, ASecondConnectClosesTheFirstConnection) {
    connect__v__PZ7network(self);
    ASSERT_EQ(self->state, kNetworkConnected);
    ASSERT_TRUE(deliver_until([&] { return server.open_connections() == 1; }));
    connect__v__PZ7network(self);
    ASSERT_EQ(self->state, kNetworkConnected);
    EXPECT_EQ(network_receive_threads_running(), 1u);
    ASSERT_TRUE(deliver_until([&] { return server.open_connections() == 1; })) << "the first connection is closed";
    send(self, "second");
    ASSERT_TRUE(deliver_until([&] { return received() == "second"; }));
}

TEST_F(NetworkObject, ConnectDisconnectLoopNeverReadsAReusedDescriptor) {
    // Each released descriptor number is taken at once by a pipe holding foreign bytes: a receive
    // thread still reading its old number would post them.
    self->async = true;
    for (int round = 0; round < 200; ++round) {
        connect__v__PZ7network(self);
        ASSERT_EQ(self->state, kNetworkConnected) << round;
        send(self, "ping");
        disconnect__v__PZ7network(self);
        int taken[2];
        ASSERT_EQ(pipe(taken), 0);
        const char foreign[] = "FOREIGN";
        ASSERT_EQ(write(taken[1], foreign, sizeof foreign - 1), ssize_t(sizeof foreign - 1));
        layer->dispatch_events();
        ::close(taken[0]);
        ::close(taken[1]);
    }
    settle();
    EXPECT_EQ(network_receive_threads_running(), 0u);
    size_t errors = 0, completes = 0;
    for (const Event& e : g_events) {
        EXPECT_EQ(e.text.find("FOREIGN"), std::string::npos) << "a thread read a reused descriptor";
        if (e.kind == "receive") {
            EXPECT_NE(std::string("ping").find(e.text), std::string::npos) << e.text;
        }
        errors += e.kind == "error";
        completes += e.kind == "complete";
    }
    EXPECT_EQ(errors, 200u) << "every release ended its receive with the closed-socket error";
    EXPECT_EQ(completes, 200u) << "every connection's thread ended and said so";
}

}  // namespace
