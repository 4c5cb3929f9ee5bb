// The HTTP client against a loopback server (plain and TLS, its authority made for the test):
// bodies and progress, statuses that are no failure, the receive time-out's words, conditional
// requests and Last-Modified in UTC, form and multipart bodies a strict parser accepts, the shared
// cookie store, redirects, verification of peers, refused headers and redacted traces.
#include <gtest/gtest.h>

#include <fstream>

#include "helpers/http_test_server.h"
#include "helpers/log_capture.h"
#include "helpers/scoped_environment.h"
#include "helpers/temp_folder.h"
#include "platform/net/http_client.h"
#include "support/core/runtime_switches.h"

namespace {

class Progress : public HttpProgressListener {
public:
    void on_progress(int64_t done, int64_t total) override {
        if (!calls.empty()) growing = growing && done >= calls.back().first;
        calls.emplace_back(done, total);
    }
    std::vector<std::pair<int64_t, int64_t>> calls;
    bool growing = true;
};

class HttpClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = start_trusted_http_test_server(); }
    static void TearDownTestSuite() { stop_trusted_http_test_server(server); }
    void SetUp() override { ASSERT_TRUE(server->running()) << "the loopback server did not start"; }

    static HttpResponse get(const std::string& url, HttpRequest request = {}) {
        request.url = url;
        HttpResponse response;
        http_perform(request, &response, nullptr);
        return response;
    }

    static HttpTestServer* server;
};
HttpTestServer* HttpClient::server = nullptr;

TEST_F(HttpClient, GetDeliversTheBodyAndReportsEachPieceInOrder) {
    for (const std::string& url : {server->http("/big"), server->https("/big")}) {
        HttpRequest request;
        request.url = url;
        Progress progress;
        HttpResponse response;
        ASSERT_TRUE(http_perform(request, &response, &progress)) << response.error_text;
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, std::string(200000, 'x'));
        EXPECT_EQ(response.content_type, "text/plain");
        ASSERT_FALSE(progress.calls.empty());
        EXPECT_TRUE(progress.growing);
        EXPECT_EQ(progress.calls.back(), std::make_pair(int64_t(200000), int64_t(200000)));
    }
}

TEST_F(HttpClient, ErrorStatusesAreAnswersThatKeepTheirPage) {
    HttpResponse response = get(server->http("/missing"));
    EXPECT_TRUE(response.sent);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "<html><body>not here</body></html>");
    EXPECT_EQ(response.content_type, "text/html");
}

TEST_F(HttpClient, AStalledServerEndsInTheTimeOutWords) {
    HttpRequest request;
    request.receive_timeout_ms = 300;
    HttpResponse response = get(server->http("/stall"), request);
    EXPECT_FALSE(response.sent);
    EXPECT_EQ(response.status, -1);
    EXPECT_EQ(response.error_text, "The operation timed out");
}

// QUOREL_HTTP_RECEIVE_TIMEOUT_MS shortens the time-out of requests that name none (a server silent
// for 2 s then ends them); a request's own time-out wins over it, and a value that is not a positive
// number leaves the half-minute default.
TEST_F(HttpClient, TheEnvironmentShortensTheDefaultReceiveTimeOutOnly) {
    struct Case {
        const char* variable;
        int32_t request_timeout_ms;
        bool times_out;
    } cases[] = {
        {"300", 0, true},
        {"300", 10000, false},
        {"soon", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("variable \"") + c.variable + "\", request " + std::to_string(c.request_timeout_ms));
        ScopedEnvironment environment;
        environment.set("QUOREL_HTTP_RECEIVE_TIMEOUT_MS", c.variable);
        HttpRequest request;
        request.receive_timeout_ms = c.request_timeout_ms;
        HttpResponse response = get(server->http("/late"), request);
        if (c.times_out) {
            EXPECT_FALSE(response.sent);
            EXPECT_EQ(response.error_text, "The operation timed out");
        } else {
            EXPECT_EQ(response.status, 200) << response.error_text;
            EXPECT_EQ(response.body, "late but whole");
        }
    }
}

TEST_F(HttpClient, LastModifiedIsUtcAndANewerLocalCopyGetsNotModified) {
    HttpResponse fresh = get(server->http("/dated"));
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.last_modified, 1445412480) << "Wed, 21 Oct 2015 07:28:00 GMT";
    EXPECT_EQ(fresh.body, "dated content");

    HttpRequest request;
    request.if_modified_since = 1445412480;
    HttpResponse same = get(server->http("/dated"), request);
    EXPECT_EQ(same.status, 304);
    EXPECT_TRUE(same.body.empty());

    request.if_modified_since = 1445412480 - 60;
    EXPECT_EQ(get(server->http("/dated"), request).status, 200) << "an older copy is replaced";
}

TEST_F(HttpClient, FormPostSendsTheBodyTypedAsAForm) {
    HttpRequest request;
    request.kind = HttpRequest::FORM_POST;
    request.body = "x=1&a=two%20words";
    HttpResponse response = get(server->http("/echo"), request);
    EXPECT_EQ(response.body, "application/x-www-form-urlencoded\nx=1&a=two%20words");

    request.headers = "Content-Type: application/json\r\n";
    request.body = "{}";
    EXPECT_EQ(get(server->http("/echo"), request).body, "application/json\n{}") << "the caller's type is kept alone";
}

TEST_F(HttpClient, MultipartBodyIsAcceptedByAStrictParser) {
    ScratchFolder folder;
    std::string file = folder.file("cover art.jpg");
    std::ofstream(file, std::ios::binary) << "JPEGDATA";
    HttpRequest request;
    request.kind = HttpRequest::MULTIPART;
    request.body = "a=1&b";
    request.file_path = file;
    request.headers = "Content-Type: text/plain\r\n";  // would describe another body: replaced
    HttpResponse response = get(server->http("/multipart"), request);
    EXPECT_EQ(response.body,
              "ok\n"
              "part name=a filename=None value=1\n"
              "part name=b filename=None value=\n"
              "part name=photo filename=cover art.jpg value=JPEGDATA\n");
}

TEST_F(HttpClient, FilePostSendsTheFileAsTheBody) {
    ScratchFolder folder;
    std::ofstream(folder.file("up.jpg"), std::ios::binary) << std::string(5000, 'j');
    HttpRequest request;
    request.kind = HttpRequest::FILE_POST;
    request.file_path = folder.file("up.jpg");
    Progress progress;
    HttpResponse response;
    request.url = server->http("/upload");
    ASSERT_TRUE(http_perform(request, &response, &progress)) << response.error_text;
    EXPECT_EQ(response.body, "image/jpeg 5000");

    request.file_path = folder.file("missing.jpg");
    EXPECT_FALSE(http_perform(request, &response, nullptr));
    EXPECT_FALSE(response.error_text.empty());
}

TEST_F(HttpClient, CookiesOfOneResponseGoWithTheNextRequestAndRedirectsAreFollowed) {
    EXPECT_EQ(get(server->http("/set-cookie")).status, 200);
    EXPECT_EQ(get(server->http("/show-cookie")).body, "session=abc123");

    HttpResponse redirected = get(server->http("/redirect"));
    EXPECT_EQ(redirected.status, 200);
    EXPECT_EQ(redirected.body, "hello from the loopback server");
}

TEST_F(HttpClient, PeersAreVerifiedAgainstTheTrustedAuthorities) {
    EXPECT_EQ(get(server->https("/text")).body, "hello from the loopback server");
    http_set_trusted_authorities("");  // the system's store does not know the test authority
    HttpResponse refused = get(server->https("/text"));
    http_set_trusted_authorities(server->ca_file());
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.error_text, "The certificate authority is invalid or incorrect");
}

TEST_F(HttpClient, HeaderBlocksThatWouldInjectLinesAreNotSent) {
    HttpRequest request;
    request.headers = "X-Note: fine\r\nX-Evil: a\nInjected: yes\r\n";
    HttpResponse response = get(server->http("/headers"), request);
    EXPECT_FALSE(response.sent);
    EXPECT_EQ(response.error_text, "The request header is not valid");

    request.headers = "X-Note: fine\r\n";
    EXPECT_NE(get(server->http("/headers"), request).body.find("X-Note: fine\n"), std::string::npos);
}

TEST_F(HttpClient, TracesNeverShowCredentialsCookiesOrSessionKeys) {
    uint8_t was = runtime_switches().show_http;
    runtime_switches().show_http = 1;
    LogCapture log;
    get(server->http("/set-cookie"));
    HttpRequest request;
    request.headers = "Authorization: Bearer tok-SECRET-1\r\n";
    request.proxy = {};  // straight to the server
    HttpResponse response = get("http://bob:pw-SECRET-2@127.0.0.1:" +
                                     server->http("/headers?sessionKey=key-SECRET-3&x=1").substr(17),
                                 request);
    runtime_switches().show_http = was;
    EXPECT_EQ(response.status, 200);
    EXPECT_NE(response.body.find("Authorization: Bearer tok-SECRET-1"), std::string::npos) << "sent, just not logged";
    EXPECT_NE(response.body.find("Cookie: session=abc123"), std::string::npos);
    EXPECT_TRUE(log.contains("[header out]"));
    EXPECT_TRUE(log.contains("[header in]"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
    }
}

}  // namespace
