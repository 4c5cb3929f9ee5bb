// The http object against a loopback server: synchronous requests report through the members and
// the log only; asynchronous ones post progress and then exactly one on_complete or one on_error,
// delivered on the test's (script) thread; files are written with the server's time and left alone
// on 304; form data and headers cannot change the request's structure.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "helpers/http_test_server.h"
#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/scoped_time_zone.h"
#include "helpers/temp_folder.h"
#include "host/layer/quorel_layer.h"
#include "objects/net/http_object.h"
#include "platform/net/http_client.h"
#include "support/core/runtime_switches.h"

namespace {

// One handler call as the script would see it. Progress fills ints with done and total, an error
// fills text, and a complete leaves both empty.
struct Event {
    std::string kind;
    std::vector<int64_t> ints;
    std::string text;
};
std::vector<Event> g_events;
std::thread::id g_script_thread;
// Once raised it stays raised until the next SetUp, so a single off-thread call among many is
// still visible when the test checks at the end.
bool g_off_thread = false;

void note(Event e) {
    if (std::this_thread::get_id() != g_script_thread) g_off_thread = true;
    g_events.push_back(std::move(e));
}
extern "C" void http_test_on_complete(object*) { note({"complete", {}, {}}); }
extern "C" void http_test_on_progress(object*, int32_t done, int32_t total) { note({"progress", {done, total}, {}}); }
// The text is copied into the event, so it can be compared after the handler's pointer is gone. A
// null text is recorded as empty.
extern "C" void http_test_on_error(object*, const char* text) { note({"error", {}, text ? text : ""}); }

// Turns null into an empty string, so tests that need to tell "no string" from "empty string"
// compare the member with nullptr instead.
std::string text_of(const string* s) { return s ? string_to_utf8(s) : std::string(); }
string* s(const std::string& text) { return string_from_std_string(text); }

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// text, which fails the comparisons below rather than stopping the test.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Whole seconds are enough because HTTP dates carry no fraction. A path that cannot be examined
// gives -1.
int64_t mtime_of(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtim.tv_sec) : -1;
}

class HttpObject : public LayerFixture {
protected:
    // One server serves the whole suite, so requests from different tests reach the same instance;
    // the objects and event lists are renewed for each test.
    static void SetUpTestSuite() { server = start_trusted_http_test_server(); }
    static void TearDownTestSuite() { stop_trusted_http_test_server(server); }
    void SetUp() override {
        LayerFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no request is sent to a
        // server that is not there.
        ASSERT_TRUE(server->running()) << "the loopback server did not start";
        g_events.clear();
        g_off_thread = false;
        // The test body runs on this same thread and calls dispatch_events from it, which makes it
        // the thread the handlers must run on.
        g_script_thread = std::this_thread::get_id();
        TypeRecord* probe = make_class("http_probe", TYPE_HTTP);
        add_method(probe, "on_complete", reinterpret_cast<void*>(&http_test_on_complete), {});
        // The listed types have to match the C handler's parameters after the object: two int32
        // here, one C string for on_error and none for on_complete.
        add_method(probe, "on_progress", reinterpret_cast<void*>(&http_test_on_progress), {TYPE_INT32, TYPE_INT32});
        add_method(probe, "on_error", reinterpret_cast<void*>(&http_test_on_error), {TYPE_CSTR});
        self = make_http(probe, "probe");
    }

    // A constructed http object of the class (derived from http), in the fixture's layer.
    http* make_http(TypeRecord* klass, const char* name) {
        object* obj = make_object(klass->id, name, sizeof(http));
        C1__v__PZ4http(reinterpret_cast<http*>(obj));
        // Type and layer are written after the constructor so that it cannot overwrite them. The
        // type selects the probe's handlers, and the layer is the one whose dispatch_events the
        // tests call.
        obj->type = klass->id;
        obj->LAYER = layer;
        return reinterpret_cast<http*>(obj);
    }

    // Delivers events until the request of the object ended and its last event arrived. The bound
    // only keeps a broken request from hanging the test.
    void wait_for_end() {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < give_up) {
            layer->dispatch_events();
            // Searches everything recorded so far, not only what the last dispatch added. An end
            // event left over from an earlier request would satisfy it at once, so a test that
            // waits twice must clear g_events in between.
            for (const Event& e : g_events)
                if (e.kind == "complete" || e.kind == "error") {
                    // Anything posted after the last event would show up here too.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    // This may append to g_events and so invalidate the iterators of the loop it
                    // stands in. The return directly after it is therefore needed.
                    layer->dispatch_events();
                    return;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the request never ended";
    }
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const Event& e : g_events) n += e.kind == kind;
        return n;
    }

    static HttpTestServer* server;
    http* self = nullptr;
};
HttpTestServer* HttpObject::server = nullptr;

TEST_F(HttpObject, SynchronousNotFoundKeepsThePageLogsTheLineAndPostsNothing) {
    LogCapture log;
    // The return value says only that the request was started. A 404 still gives true, and the
    // outcome is read from state.
    EXPECT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/missing"))));
    EXPECT_EQ(self->state, kHttpError);
    EXPECT_EQ(text_of(self->result), "<html><body>not here</body></html>");
    EXPECT_TRUE(log.contains("404: HTTP error."));
    // Gives a wrongly posted event the chance to arrive; without the dispatch the list would be
    // empty in any case.
    layer->dispatch_events();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(HttpObject, AsynchronousGetPostsProgressThenExactlyOneCompleteOnTheScriptThread) {
    self->async = true;
    ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/big"))));
    EXPECT_FALSE(get__b__PZ4httpPZ6string(self, s(server->http("/text")))) << "one request at a time";
    // The refused second call must leave the running request's members alone, so url still names
    // the first page.
    EXPECT_EQ(text_of(self->url), server->http("/big"));
    wait_for_end();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(count("complete"), 1u);
    EXPECT_EQ(count("error"), 0u);
    EXPECT_EQ(g_events.back().kind, "complete");
    ASSERT_GE(count("progress"), 1u);
    // The entry before the final complete must be the last progress, with done equal to total. The
    // index is in range because at least one progress and one complete were counted above.
    EXPECT_EQ(g_events[g_events.size() - 2].ints, (std::vector<int64_t>{200000, 200000}));
    EXPECT_FALSE(g_off_thread) << "handlers run on the script thread only";
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(text_of(self->result).size(), 200000u);

    g_events.clear();
    // Also switches from plain HTTP to HTTPS on the same object, so nothing of the first request
    // may stand in the way of the second.
    ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->https("/text")))) << "a finished object starts again";
    wait_for_end();
    EXPECT_EQ(count("complete"), 1u);
    EXPECT_EQ(text_of(self->result), "hello from the loopback server");
}

TEST_F(HttpObject, AsynchronousFailuresPostExactlyOneErrorAndNoComplete) {
    struct Case {
        std::string path;
        int32_t timeout_ms;
        std::string text;
    };
    // Two different ways to fail: the first gets a full reply with an error status, the second
    // gets no reply within 300 ms. Both must end in the same single event.
    const Case cases[] = {
        {"/missing", 0, "404: HTTP error."},
        {"/stall", 300, "HTTP error (The operation timed out)"},
    };
    self->async = true;
    for (const Case& c : cases) {
        g_events.clear();
        // Assigned in every round because the object is reused, so one row's limit does not carry
        // over into the next.
        self->receive_timeout = c.timeout_ms;
        ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http(c.path))));
        wait_for_end();
        EXPECT_EQ(count("error"), 1u) << c.path;
        EXPECT_EQ(count("complete"), 0u) << c.path;
        ASSERT_FALSE(g_events.empty());
        EXPECT_EQ(g_events.back().text, c.text);
        EXPECT_EQ(self->state, kHttpError);
    }
}

TEST_F(HttpObject, SynchronousTimeOutLogsTheExactText) {
    LogCapture log;
    self->receive_timeout = 300;
    // True again although the request fails: a synchronous call returns after the time-out, with
    // the failure in state and in the log.
    EXPECT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/stall"))));
    EXPECT_EQ(self->state, kHttpError);
    EXPECT_TRUE(log.contains("HTTP error (The operation timed out)"));
}

TEST_F(HttpObject, GetFileStampsTheServersTimeAndLeavesTheFileOnNotModified) {
    // Far from UTC, so a time read as local time would show.
    ScopedTimeZone zone(ScopedTimeZone::available("Pacific/Kiritimati") ? "Pacific/Kiritimati" : "UTC-14");
    ScratchFolder folder;
    // The test creates none of the folders in this path, so the request has to make them before it
    // can write the file.
    std::string file = folder.file("made/on/demand/page.txt");
    ASSERT_TRUE(get_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/dated")), s(file)));
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(file_text(file), "dated content");
    EXPECT_EQ(mtime_of(file), 1445412480) << "Wed, 21 Oct 2015 07:28:00 GMT, whatever the local zone";

    // The local copy is as new as the server's: the server answers 304 and the file stays.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "local edit";
    // Writing the edit gave the file the present time. The two entries, access and modification
    // time, set it to exactly the server's stamp, so the case of equal times is tested.
    struct timespec times[2] = {{1445412480, 0}, {1445412480, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_TRUE(get_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/dated")), s(file)));
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(file_text(file), "local edit");

    LogCapture log;
    ASSERT_TRUE(get_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/text")), s(folder.path())));
    EXPECT_EQ(self->state, kHttpError) << "a folder cannot be written as a file";
    EXPECT_TRUE(log.contains("Incomplete write."));
}

TEST_F(HttpObject, ResultHoldsTextBodiesOnly) {
    ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/image"))));
    EXPECT_EQ(self->state, kHttpComplete);
    // Compared with nullptr directly, as text_of would show a null and an empty result alike. The
    // request itself still counts as complete.
    EXPECT_EQ(self->result, nullptr);
}

TEST_F(HttpObject, PostDataIsEncodedAndAppendedToTheBody) {
    add_additional_post_data__v__PZ4httpPZ6stringPZ6string(self, s("a"), s("1"));
    add_additional_post_data__v__PZ4httpPZ6stringPZ6string(self, s("b"), s("2"));
    // The second call supplies the "&" between the pairs; the first adds none because nothing
    // precedes it.
    EXPECT_EQ(text_of(self->additional_post_data), "a=1&b=2");
    ASSERT_TRUE(post__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/echo")), s("x=1")));
    EXPECT_EQ(self->state, kHttpComplete);
    // The server returns the content type and the body it received. The post's own data comes
    // first and the stored pairs follow after another "&": "x=1" and "a=1&b=2" become
    // "x=1&a=1&b=2".
    EXPECT_EQ(text_of(self->result), "application/x-www-form-urlencoded\nx=1&a=1&b=2");

    clear_additional_post_data__v__PZ4http(self);
    EXPECT_EQ(self->additional_post_data, nullptr);
    // Unencoded, this value would read as two fields, q=rock and roll=yes please. With "&" as %26,
    // "=" as %3D and the space as %20 it stays one.
    add_additional_post_data__v__PZ4httpPZ6stringPZ6string(self, s("q"), s("rock&roll=yes please"));
    EXPECT_EQ(text_of(self->additional_post_data), "q=rock%26roll%3Dyes%20please");
}

TEST_F(HttpObject, HeadersThatWouldSplitAreRefused) {
    LogCapture log;
    add_additional_header__v__PZ4httpPZ6stringPZ6string(self, s("X-Client"), s("test"));
    // The line break is tried in the value here and in the name on the next call. Either way the
    // whole header is dropped rather than trimmed, so the stored text holds X-Client alone.
    add_additional_header__v__PZ4httpPZ6stringPZ6string(self, s("X-Evil"), s("a\r\nInjected: yes"));
    add_additional_header__v__PZ4httpPZ6stringPZ6string(self, s("X-Evil\r\nInjected"), s("yes"));
    EXPECT_EQ(text_of(self->additional_headers), "X-Client: test\r\n");
    EXPECT_TRUE(log.contains("refused"));
    ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/headers"))));
    // The stored text shows what was kept; this request shows what is really sent, since the
    // server answers with the headers it received.
    EXPECT_NE(text_of(self->result).find("X-Client: test\n"), std::string::npos);
    EXPECT_EQ(text_of(self->result).find("Injected"), std::string::npos);
    clear_additional_headers__v__PZ4http(self);
    EXPECT_EQ(self->additional_headers, nullptr);
}

TEST_F(HttpObject, PostFileSendsAWellFormedMultipartBody) {
    ScratchFolder folder;
    std::ofstream(folder.file("pic.jpg"), std::ios::binary) << "JPEG";
    // The form data "artist=x" becomes a part of its own beside the file. The server's listing
    // shows the file part under the name photo, with pic.jpg as its file name and the folder left
    // out.
    ASSERT_TRUE(post_file__b__PZ4httpPZ6stringPZ6stringPZ6string(self, s(server->http("/multipart")), s("artist=x"),
                                                                 s(folder.file("pic.jpg"))));
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(text_of(self->result), "ok\npart name=artist filename=None value=x\npart name=photo filename=pic.jpg value=JPEG\n");
}

TEST_F(HttpObject, PutFileOfAMissingFileTellsTheScriptEvenWhenSynchronous) {
    ScratchFolder folder;
    // The call returns true and then posts an error event although async is off. This differs from
    // a synchronous 404, which posts nothing.
    ASSERT_TRUE(put_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/upload")), s(folder.file("none.jpg"))));
    EXPECT_EQ(self->state, kHttpError);
    layer->dispatch_events();
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].text, "File doesn't exist");

    std::ofstream(folder.file("cover.jpg"), std::ios::binary) << "12345";
    ASSERT_TRUE(put_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/upload")), s(folder.file("cover.jpg"))));
    EXPECT_EQ(self->state, kHttpComplete);
    // The server reports the content type and the byte count. The type matches the .jpg ending, as
    // the five bytes "12345" are no image.
    EXPECT_EQ(text_of(self->result), "image/jpeg 5");
}

TEST_F(HttpObject, StopAbortsAnUploadWithOneError) {
    ScratchFolder folder;
    // 4 << 20 is 4,194,304 bytes, large enough that, with the slow path on the server, the upload
    // is still under way when stop is called.
    std::ofstream(folder.file("large.jpg"), std::ios::binary) << std::string(4 << 20, 'j');
    self->async = true;
    ASSERT_TRUE(put_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/slow-upload")), s(folder.file("large.jpg"))));
    // Returns without waiting for the worker. The request's end still arrives through the event
    // queue, as an error and not as a complete.
    EXPECT_TRUE(stop__b__PZ4http(self));
    wait_for_end();
    EXPECT_EQ(count("error"), 1u);
    EXPECT_EQ(count("complete"), 0u);
    EXPECT_EQ(self->state, kHttpError);
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back().text, "HTTP error (The operation was canceled)");
}

TEST_F(HttpObject, AStoppedRequestThatStillRunsRefusesAnother) {
    self->async = true;
    // Limits how long the stalled request can last: stop does not cut a get short, so this
    // time-out is what brings the end wait_for_end looks for.
    self->receive_timeout = 1000;
    ASSERT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/stall"))));
    EXPECT_TRUE(stop__b__PZ4http(self));
    // The object is between running and ended here. Only when the worker finishes does the state
    // move on and a new request become possible.
    EXPECT_EQ(self->state, kHttpStopPending);
    EXPECT_FALSE(get__b__PZ4httpPZ6string(self, s(server->http("/text")))) << "the stalled request's worker still runs";
    wait_for_end();
    EXPECT_EQ(count("error"), 1u);
    EXPECT_EQ(self->state, kHttpError) << "a get runs to its end whatever stop asked";
    EXPECT_TRUE(get__b__PZ4httpPZ6string(self, s(server->http("/text"))));
    // Removes the first request's error, which would end the next wait immediately. Clearing after
    // the new get loses nothing, because events are recorded only while dispatch_events runs.
    g_events.clear();
    wait_for_end();
    EXPECT_EQ(count("complete"), 1u);
}

// The chain: each on_complete or on_error of the chained object starts its next request at once, as
// a script that asks for one page after another does.
http* g_chained = nullptr;
std::string g_chain_url;
int g_chain_started = 0;
int g_chain_refused = 0;
int g_chain_ended = 0;
constexpr int kChainLength = 20;

void start_next_in_chain() {
    // Counts the end first, so the 20th end returns without a new request. A full chain is the
    // test's own first get plus 19 started here.
    if (++g_chain_ended >= kChainLength) return;
    // Runs inside the handler of the previous request's last event, so the object must already
    // accept a new request at that moment.
    if (get__b__PZ4httpPZ6string(g_chained, string_from_std_string(g_chain_url)))
        ++g_chain_started;
    else
        ++g_chain_refused;
}
extern "C" void http_chain_on_complete(object*) { start_next_in_chain(); }
extern "C" void http_chain_on_error(object*, const char*) { start_next_in_chain(); }

// Rounds of event delivery on the script thread. A worker that posts an event waits (bounded) until
// a whole round began after its post, so the handler has run before the worker goes on: what the
// worker still does after posting can never hide behind a slow script thread.
std::atomic<unsigned> g_delivery_rounds{0};
void hold_worker_until_delivered() {
    // The script thread is the one that advances the rounds; waiting here would only stall it
    // until the time limit.
    if (std::this_thread::get_id() == g_script_thread) return;
    unsigned posted = g_delivery_rounds.load();
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // One further round is not enough, since the round in progress may have begun before the post.
    // If 5 was read, reaching 6 can mean that round ended, while 7 proves that a later one ran
    // from start to finish.
    while (g_delivery_rounds.load() < posted + 2 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
}

TEST_F(HttpObject, AHandlerOfTheLastEventStartsTheNextRequest) {
    // A class of its own, because the probe's handlers only record events while these start the
    // next request.
    TypeRecord* chain = make_class("http_chain", TYPE_HTTP);
    add_method(chain, "on_complete", reinterpret_cast<void*>(&http_chain_on_complete), {});
    add_method(chain, "on_error", reinterpret_cast<void*>(&http_chain_on_error), {TYPE_CSTR});
    g_chained = make_http(chain, "chain");
    g_chained->async = true;
    // Restores the earlier hook on every way out, including the early return of a failed ASSERT,
    // so later tests do not run with held workers.
    struct HookSwap {
        EventPostedHook earlier = set_event_posted_hook(hold_worker_until_delivered);
        ~HookSwap() { set_event_posted_hook(earlier); }
    } swap;
    const std::string paths[] = {"/text", "/missing"};  // ended by on_complete, then by on_error
    for (const std::string& path : paths) {
        g_chain_url = server->http(path);
        g_chain_started = g_chain_refused = g_chain_ended = 0;
        // Only the first request of each chain is started here; the others start inside
        // dispatch_events, from the handlers.
        ASSERT_TRUE(get__b__PZ4httpPZ6string(g_chained, s(g_chain_url)));
        // The bound only keeps a broken chain from hanging the test.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A refusal also ends the loop, as no request is then left whose end could move the chain
        // forward.
        while (g_chain_ended < kChainLength && g_chain_refused == 0 && std::chrono::steady_clock::now() < give_up) {
            layer->dispatch_events();
            // Raised after the dispatch returns, so each count stands for a finished round. The
            // held worker's wait for two more depends on this order.
            ++g_delivery_rounds;
        }
        EXPECT_EQ(g_chain_refused, 0) << path << ": refused after " << g_chain_started << " requests";
        EXPECT_EQ(g_chain_ended, kChainLength) << path;
    }
}

SYSTEM* g_proxy_system = nullptr;
// Takes no argument, so the test hands its SYSTEM over through the global above.
SYSTEM* proxy_system() { return g_proxy_system; }

TEST_F(HttpObject, RequestsGoThroughTheSystemObjectsProxy) {
    SYSTEM system{};
    system.proxy = s("127.0.0.1");
    // Cuts off the scheme (7 characters), the loopback address (9) and the colon (1), 17 in all,
    // which leaves the port for stoi.
    system.proxy_port = std::stoi(server->http("").substr(17));
    system.proxy_user = s("bob");
    system.proxy_password = s("pw");
    g_proxy_system = &system;
    HttpSystemSource wired = set_http_system_source(proxy_system);
    bool was = runtime_switches().show_http;
    // Turned on so that the request is written to the log; the check further down that no line
    // holds the credentials needs such lines to examine.
    runtime_switches().show_http = 1;
    LogCapture log;
    // Names ending in .example are reserved and belong to no real host, so a proper answer can
    // come only by way of the proxy.
    bool started = get__b__PZ4httpPZ6string(self, s("http://music.example/text?x=1"));
    // Put back before anything is checked, so the switch does not stay on for later tests.
    runtime_switches().show_http = was;
    EXPECT_TRUE(started);
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(text_of(self->result), "proxied http://music.example/text?x=1 Basic Ym9iOnB3") << "bob:pw";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("Ym9iOnB3"), std::string::npos) << line;

    // The same proxy without a user or password must end in the separate authentication state
    // rather than the general error.
    system.proxy_user = system.proxy_password = nullptr;
    bool again = get__b__PZ4httpPZ6string(self, s("http://music.example/text"));
    // Done before the ASSERT, which may return early, and before the local SYSTEM that
    // proxy_system points to goes out of scope.
    set_http_system_source(wired);
    ASSERT_TRUE(again);
    EXPECT_EQ(self->state, kHttpAuthenticationRequired);
    EXPECT_TRUE(log.contains("407: Proxy Authentication Required."));
}

TEST_F(HttpObject, TestFileAndGetLengthAreSynchronousChecks) {
    self->async = true;  // they run on the calling thread all the same
    EXPECT_TRUE(test_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/text")), nullptr));
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_EQ(get_length__i__PZ4httpPZ6string(self, s(server->http("/big"))), 200000);
    EXPECT_EQ(self->state, kHttpComplete);
    EXPECT_FALSE(test_file__b__PZ4httpPZ6stringPZ6string(self, s(server->http("/missing")), nullptr));
    // A failed length check answers -1, which cannot be confused with the length of an empty file.
    EXPECT_EQ(get_length__i__PZ4httpPZ6string(self, s(server->http("/missing"))), -1);
    EXPECT_EQ(self->state, kHttpError);
    layer->dispatch_events();
    EXPECT_EQ(count("complete"), 0u);
    // One error comes from the failed test_file and one from the failed get_length. The two
    // successful checks post no complete, so their result is known only from the return value and
    // state.
    EXPECT_EQ(count("error"), 2u) << "failures are told to an asynchronous object";
}

}  // namespace
