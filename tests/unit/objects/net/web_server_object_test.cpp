// The web server objects: the listening address a port text gives, what a request handler receives,
// the exact bytes a reply sends, requests without a handler, start and stop, and requests answered
// while the collector runs on another thread.
#include <arpa/inet.h>
#include <gc/gc.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/script_layer.h"
#include "objects/net/web_server_object.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"

namespace {

// A port nothing listens on at the moment (the system's choice for a socket bound to port 0).
int free_port() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// A connected socket to host:port, or -1 when the connection is refused.
int connect_to(const char* host, int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    timeval patience{20, 0};  // a server that never answers fails the test instead of hanging it
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host, &address.sin_addr);
    int connected;
    do connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Sends the request bytes and returns every byte the server sent until it closed the connection;
// "(refused)" when nothing listens.
std::string http_exchange(int port, const std::string& request, const char* host = "127.0.0.1") {
    int s = connect_to(host, port);
    if (s < 0) return "(refused)";
    // The collector's stop signals reach this thread too: interrupted calls are made again.
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (errno != EINTR) break;
    }
    std::string answer;
    char buffer[4096];
    for (;;) {
        ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n > 0) answer.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(s);
    return answer;
}

std::string get(int port, const std::string& path, const std::string& extra_headers = "") {
    return http_exchange(port, "GET " + path + " HTTP/1.1\r\nHost: here\r\n" + extra_headers + "\r\n");
}

const char* const kHandlerScript = R"(web_request kept
method on_web_request(web_server s, web_request r)
  if r.uri == "/fields"
    r.reply("HTTP/1.0 200 OK\r\n\r\n" + r.request_method + "|" + r.uri + "|" + r.http_version + "|" + r.query_string + "|" + r.remote_ip + "|" + r.headers["X-One"] + "|" + r.headers["X-Two"] + "|" + r.headers["Host"] + "|" + length(r.headers) + "|" + r.is_ssl + "|" + (r.remote_port > 0) + "|" + r.status_code)
  elseif r.uri == "/status"
    string before = "before " + r.status_code
    r.reply("HTTP/1.1 404 Not Found\r\n")
    r.reply("X-Status: " + r.status_code + "\r\n\r\n" + before)
  elseif r.uri == "/body-first"
    r.reply("no status line; ")
    r.reply("HTTP/1.1 200 OK " + r.status_code)
  elseif r.uri == "/keep"
    kept = r
    r.reply("kept")
  elseif r.uri == "/stop"
    s.stop()
    r.reply("still answering")
  elseif r.uri == "/start"
    s.start()
    r.reply("started again?")
  elseif r.uri == "/fault"
    r.reply("before the fault")
    web_request nobody
    r.reply(nobody.uri)
    r.reply("not reached")
  else
    r.reply("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nnumber " + r.headers["X-N"] + " \u00e9")
  end
end
)";

// A layer with the handler above (or another script) and one web_server of that layer.
class WebServer : public ::testing::Test {
protected:
    void SetUp() override { load(kHandlerScript); }
    void TearDown() override {
        if (server_) {
            stop__v__PZ10web_server(server_);
            gc_release(server_, __FILE__, __LINE__);
        }
        script_.reset();
    }
    void load(const char* text) {
        if (server_) {
            stop__v__PZ10web_server(server_);
            gc_release(server_, __FILE__, __LINE__);
        }
        script_.reset();
        script_ = std::make_unique<ScriptLayer>(text);
        ASSERT_TRUE(script_->loaded());
        run_main(script_->layer());
        set_current_layer(&script_->layer());
        // Uncollectable: the fixture's own reference is not where the collector looks.
        server_ = static_cast<web_server*>(gc_alloc_uncollectable(sizeof(web_server), __FILE__, __LINE__));
        C1__v__PZ10web_server(server_);
        server_->base.type = TYPE_WEB_SERVER;
    }
    int start_on_free_port() {
        int port = free_port();
        server_->port = string_from_std_string(std::to_string(port));
        start__v__PZ10web_server(server_);
        return port;
    }
    std::unique_ptr<ScriptLayer> script_;
    web_server* server_ = nullptr;
};

TEST(WebServerAddresses, BarePortsAreBoundToLoopbackAndNamedAddressesKept) {
    struct Case {
        const char* port;
        const char* listening;
    } cases[] = {
        {"80", "127.0.0.1:80"},
        {"8443s", "127.0.0.1:8443s"},
        {"8080r", "127.0.0.1:8080r"},
        {"0.0.0.0:8080", "0.0.0.0:8080"},
        {"192.168.1.5:80", "192.168.1.5:80"},
        {"[::1]:80", "[::1]:80"},
        {"+80", "+80"},
        {"80, 0.0.0.0:81", "127.0.0.1:80,0.0.0.0:81"},
        {"80x", "80x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(web_server_listening_ports(c.port), c.listening) << c.port;
}

TEST(WebServerAddresses, ClientAddressesAreDottedForIpv4) {
    struct Case {
        const char* address;
        const char* text;
    } cases[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"255.0.128.1", "255.0.128.1"},
        {"::ffff:127.0.0.1", "127.0.0.1"},
        {"::1", "::1"},
        {"fe80::1", "fe80::1"},
    };
    for (const Case& c : cases) EXPECT_EQ(web_client_address_text(c.address), c.text) << c.address;
}

TEST_F(WebServer, FreshServerListensOnNothingAndStopsQuietly) {
    EXPECT_EQ(string_to_utf8(server_->port), "80");
    EXPECT_EQ(server_->CTX, nullptr);
    stop__v__PZ10web_server(server_);
    stop__v__PZ10web_server(server_);
    EXPECT_EQ(server_->CTX, nullptr);
}

TEST_F(WebServer, HandlerReceivesEveryMemberOfTheRequest) {
    int port = start_on_free_port();
    ASSERT_NE(server_->CTX, nullptr);
    EXPECT_EQ(http_exchange(port, "POST /fields?a=1&b=two HTTP/1.1\r\nHost: here\r\nX-One: first\r\nX-Two: second\r\n"
                             "Content-Length: 0\r\n\r\n"),
              "HTTP/1.0 200 OK\r\n\r\nPOST|/fields|1.1|a=1&b=two|127.0.0.1|first|second|here|4|0|1|0");
}

TEST_F(WebServer, ReplySendsExactlyTheScriptsBytes) {
    int port = start_on_free_port();
    EXPECT_EQ(get(port, "/", "X-N: 7\r\n"), "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nnumber 7 \xc3\xa9");
}

TEST(WebServerAnswers, StatusCodeIsTheOneOfTheStatusLineTheAnswerBeginsWith) {
    const std::pair<const char*, int32_t> cases[] = {
        {"HTTP/1.1 404 Not Found\r\n\r\n", 404},
        {"HTTP/1.0 200 OK", 200},
        {"HTTP/2 204\r\n", 204},
        {"HTTP/1.1 302", 302},
        {"kept", 0},
        {"", 0},
        {"HTTP/1.1 20", 0},
        {"HTTP/1.1 2000 Big", 0},
        {"HTTP/1.1 099 Low", 0},
        {"HTTP/ 200 OK", 0},
        {"http/1.1 200 OK", 0},
        {" HTTP/1.1 200 OK", 0},
    };
    for (const auto& [bytes, code] : cases) EXPECT_EQ(web_reply_status_code(bytes), code) << bytes;
}

TEST_F(WebServer, StatusCodeIsSetByTheFirstReply) {
    int port = start_on_free_port();
    EXPECT_EQ(get(port, "/status"), "HTTP/1.1 404 Not Found\r\nX-Status: 404\r\n\r\nbefore 0");
    // A status line later in the answer is body, not status.
    EXPECT_EQ(get(port, "/body-first"), "no status line; HTTP/1.1 200 OK 0");
}

TEST_F(WebServer, ReplyAfterTheHandlerReturnedWritesNothing) {
    int port = start_on_free_port();
    EXPECT_EQ(get(port, "/keep"), "kept");
    auto* kept = *static_cast<web_request**>(loaded_symbol(script_->layer(), "kept"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->CONN, nullptr);
    EXPECT_EQ(string_to_utf8(kept->uri), "/keep");
    reply__v__PZ11web_requestPZ6string(kept, string_from_utf8("late"));  // must not touch the gone connection
}

TEST_F(WebServer, WithoutHandlerTheLibraryAnswersNotFound) {
    load("int nothing = 0\n");
    int port = start_on_free_port();
    ASSERT_NE(server_->CTX, nullptr);
    std::string answer = get(port, "/");
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
}

TEST_F(WebServer, FaultInTheHandlerEndsThatRequestOnly) {
    int port = start_on_free_port();
    {
        LogCapture log;
        EXPECT_EQ(get(port, "/fault"), "before the fault");
        EXPECT_TRUE(log.contains("Runtime exception caught while executing 'on_web_request'"));
    }
    EXPECT_EQ(get(port, "/", "X-N: 2\r\n"), "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nnumber 2 \xc3\xa9");
}

TEST_F(WebServer, StartAndStopFromTheHandlerAreRefused) {
    int port = start_on_free_port();
    LogCapture log;
    EXPECT_EQ(get(port, "/stop"), "still answering");
    EXPECT_TRUE(log.contains("web_server.stop: refused inside on_web_request."));
    EXPECT_EQ(get(port, "/start"), "started again?");
    EXPECT_TRUE(log.contains("web_server.start: refused inside on_web_request."));
    EXPECT_EQ(get(port, "/keep"), "kept") << "the server still runs";
}

TEST_F(WebServer, StopEndsListeningAndASecondStopDoesNothing) {
    int port = start_on_free_port();
    void* running = server_->CTX;
    ASSERT_NE(running, nullptr);
    {
        LogCapture log;
        start__v__PZ10web_server(server_);
        EXPECT_TRUE(log.contains("web_server.start: the server is already running; stop it first."));
        EXPECT_EQ(server_->CTX, running);
    }
    stop__v__PZ10web_server(server_);
    EXPECT_EQ(server_->CTX, nullptr);
    EXPECT_EQ(get(port, "/keep"), "(refused)");
    stop__v__PZ10web_server(server_);
    EXPECT_EQ(server_->CTX, nullptr);
    start__v__PZ10web_server(server_);
    EXPECT_EQ(get(port, "/keep"), "kept") << "a stopped server starts again";
}

TEST_F(WebServer, TakenPortLeavesTheServerStopped) {
    int port = start_on_free_port();
    web_server* second = static_cast<web_server*>(gc_alloc_uncollectable(sizeof(web_server), __FILE__, __LINE__));
    C1__v__PZ10web_server(second);
    second->port = string_from_std_string(std::to_string(port));
    {
        LogCapture log;
        start__v__PZ10web_server(second);
    }
    EXPECT_EQ(second->CTX, nullptr);
    gc_release(second, __FILE__, __LINE__);
}

TEST_F(WebServer, FinaliserStopsOnlyTheServerItsObjectStarted) {
    int port = start_on_free_port();
    web_server copy = *server_;  // another record holding the same server
    D1__v__PZ10web_server(&copy);
    EXPECT_EQ(get(port, "/keep"), "kept");
    D1__v__PZ10web_server(server_);
    EXPECT_EQ(get(port, "/keep"), "(refused)");
    stop__v__PZ10web_server(server_);  // the server is gone: nothing left to stop
}

TEST_F(WebServer, ShutdownStopsEveryServerAndLaterStopsDoNothing) {
    int port = start_on_free_port();
    web_server* second = static_cast<web_server*>(gc_alloc_uncollectable(sizeof(web_server), __FILE__, __LINE__));
    C1__v__PZ10web_server(second);
    int second_port = free_port();
    second->port = string_from_std_string(std::to_string(second_port));
    start__v__PZ10web_server(second);
    ASSERT_NE(second->CTX, nullptr);
    web_servers_stop_all();
    EXPECT_EQ(get(port, "/keep"), "(refused)");
    EXPECT_EQ(get(second_port, "/keep"), "(refused)");
    stop__v__PZ10web_server(second);
    D1__v__PZ10web_server(second);
    gc_release(second, __FILE__, __LINE__);
}

// Every address of 127.0.0.0/8 reaches this host; a server bound to 127.0.0.1 alone does not
// answer on 127.0.0.2, one bound to every interface does.
TEST_F(WebServer, BarePortListensOnLoopbackOnly) {
    int port = start_on_free_port();
    EXPECT_EQ(http_exchange(port, "GET /keep HTTP/1.1\r\n\r\n", "127.0.0.1"), "kept");
    EXPECT_EQ(http_exchange(port, "GET /keep HTTP/1.1\r\n\r\n", "127.0.0.2"), "(refused)");
    stop__v__PZ10web_server(server_);
    server_->port = string_from_std_string("0.0.0.0:" + std::to_string(port));
    start__v__PZ10web_server(server_);
    ASSERT_NE(server_->CTX, nullptr);
    EXPECT_EQ(http_exchange(port, "GET /keep HTTP/1.1\r\n\r\n", "127.0.0.2"), "kept") << "an explicit address is honoured";
}

TEST_F(WebServer, AnswersStayExactWhileTheCollectorRunsOnAnotherThread) {
    int port = start_on_free_port();
    const bool was_disabled = GC_is_disabled();  // a disabled collector ignores explicit collections
    if (was_disabled) GC_enable();
    std::atomic<bool> done{false};
    std::thread collector([&] {
        GcThreadScope registered;
        while (!done) gc_collect__v__v();
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < 3; ++c)
        clients.emplace_back([&, c] {
            for (int i = 0; i < 40; ++i) {
                std::string n = std::to_string(c * 1000 + i);
                std::string want = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nnumber " + n + " \xc3\xa9";
                EXPECT_EQ(get(port, "/", "X-N: " + n + "\r\nX-Pad: " + std::string(200, 'p') + "\r\n"), want);
            }
        });
    for (std::thread& t : clients) t.join();
    done = true;
    collector.join();
    if (was_disabled) GC_disable();
}

}  // namespace
