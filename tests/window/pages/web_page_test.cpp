// Hosted pages on a real display, against pages served by a loopback server the test starts
// (python3's http.server over tests/data/pages): the top document completes once however many
// frames it holds, titles and failed navigations reach the script as events with their texts, the
// browser object shows its page in its texture, the native_browser navigates and answers questions
// about its document, pages open no windows, and clearing a cache empties that page's own profile
// only. Every wait is bounded and generous; nothing is timed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpers/captured_pixels.h"
#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/script_layer.h"
#include "host/startup/frame_loop.h"
#include "objects/browser/navigate_error_text.h"
#include "objects/browser/native_browser_capture.h"
#include "objects/browser/native_browser_object.h"
#include "objects/system/window_object.h"
#include "platform/posix/webview/web_view_qt.h"
#include "support/core/layers.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"
#include "program_window.h"
#include "window_test_desktop.h"

namespace {

constexpr int kWaitMs = 60000;  // generous: the first page of a process starts the whole engine

// The pages folder served on a free loopback port by python3's http.server, stopped with the test.
class LoopbackPages {
public:
    LoopbackPages() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            close(out[0]);
            execlp("python3", "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
                   QUOREL_TEST_SOURCE_DIR "/data/pages", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        std::string line;
        char c;
        while (line.size() < 512 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const size_t at = line.find(" port ");
        if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 6);
    }
    ~LoopbackPages() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return port_ > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port nothing listens on: one the system just handed out and took back.
int closed_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// Turns frames and the event loop until the condition holds or the wait ran out; its last answer.
bool frames_until(const std::function<bool()>& condition, int limit_ms = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit_ms) return false;
        run_window_frame();
        process_events_for(20);
    }
    return true;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a view reported.
struct Recorder : WebViewListener {
    int completes = 0;
    std::vector<std::string> titles, new_windows;
    std::vector<int32_t> errors;
    void page_complete() override { ++completes; }
    void page_error(int32_t code) override { errors.push_back(code); }
    void title_changed(const std::string& title) override { titles.push_back(title); }
    void new_window_requested(const std::string& url) override { new_windows.push_back(url); }
};

// Cache entry files of a profile folder (the disk cache keeps one file per entry, named by its key's
// hash).
int cache_entries(const std::string& folder) {
    static const QRegularExpression entry(QStringLiteral("^[0-9a-f]{16}_[0-9s]$"));
    int count = 0;
    QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (entry.match(it.next().section('/', -1)).hasMatch()) ++count;
    return count;
}

class WebPages : public LayerFixture {
protected:
    // One program window for the whole suite: a process running the web engine gets its first main
    // window exposed, not a second one.
    static void SetUpTestSuite() {
        if (!desktop_available()) return;
        window_layer = new Layer;
        window_layer->resume();
        window_layer->register_builtins();
        set_current_layer(window_layer);
        auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(static_cast<int32_t>(sizeof(WINDOW))));
        obj->NAMEREF = -1;
        obj->LAYER = window_layer;
        obj->type = TYPE_WINDOW;
        window = reinterpret_cast<WINDOW*>(obj);
        C1__v__PZ6WINDOW(window);
        window_layer->tree_add(nullptr, &window->base);
        window->size = {320, 190};
        window->position = {40, 40};
        window->color = 0xFFFFFFFF;
        layers()->add(window_layer);
        open_program_window(window, &opengl_flag);
        set_current_layer(nullptr);
    }

    static void TearDownTestSuite() {
        if (!window_layer) return;
        stop_windowless_frames();
        layers()->remove_all();
        set_current_layer(window_layer);
        close_program_window();
        set_current_layer(nullptr);
        delete window_layer;
        window_layer = nullptr;
    }

    void SetUp() override {
        LayerFixture::SetUp();
        if (!desktop_available() || !window_layer) GTEST_SKIP() << "no X display (run the window tests under xvfb-run)";
        ASSERT_TRUE(pages.running()) << "python3 -m http.server did not start";
        layers()->add(layer);
    }

    void TearDown() override {
        for (native_browser* b : browsers) D1__v__PZ14native_browser(b);
        browsers.clear();
        layers()->remove_all();
        layers()->add(window_layer);
        script.reset();
        set_current_layer(layer);
        LayerFixture::TearDown();
    }

    // A script layer beside the fixture's, with BASE standing for the server's address; its main run.
    Layer& run_script(std::string text) {
        const std::string base = pages.url("");
        for (size_t at = text.find("BASE/"); at != std::string::npos; at = text.find("BASE/", at + base.size()))
            text.replace(at, 5, base);
        script = std::make_unique<ScriptLayer>(text);
        EXPECT_TRUE(script->loaded());
        Layer& scene = script->layer();
        scene.resume();
        layers()->add(&scene);
        run_main(scene);
        return scene;
    }

    // A native_browser of the fixture's layer, placed over the window's client area.
    native_browser* make_native_browser() {
        auto* b = reinterpret_cast<native_browser*>(make_object(TYPE_NATIVE_BROWSER, nullptr, sizeof(native_browser)));
        C1__v__PZ14native_browser(b);
        b->base.base.base.base.type = TYPE_NATIVE_BROWSER;  // as the runtime stores it after construction
        browsers.push_back(b);
        native_browser_show_at(&b->base.base.base.base, 0, 0, 320, 190);
        return b;
    }

    void go(native_browser* b, const std::string& page) {
        string_release(b->url);
        b->url = string_from_std_string(pages.url(page));
        on_set_url__v__PZ14native_browser(b);
    }

    std::string title(native_browser* b) {
        return native_browser_view(b)->evaluate("document.title", 2000).text;
    }

    LoopbackPages pages;
    std::unique_ptr<ScriptLayer> script;
    std::vector<native_browser*> browsers;
    static inline Layer* window_layer = nullptr;
    static inline WINDOW* window = nullptr;
    static inline uint8_t opengl_flag = 0;
};

TEST_F(WebPages, TheTopDocumentCompletesOnceAndFailuresCarryTheirTexts) {
    Recorder seen;
    std::unique_ptr<WebView> view = make_qt_web_view(WebViewKind::OFFSCREEN, &seen);
    ASSERT_TRUE(view);
    view->navigate(pages.url("framed.html"));
    ASSERT_TRUE(frames_until([&] { return seen.completes > 0; }));
    // Both frames load inside the page; give them time to report anything they would.
    process_events_for(1000);
    EXPECT_EQ(seen.completes, 1);
    EXPECT_NE(std::find(seen.titles.begin(), seen.titles.end(), "Framed page"), seen.titles.end());
    EXPECT_EQ(std::find(seen.titles.begin(), seen.titles.end(), "Inner frame"), seen.titles.end());
    EXPECT_TRUE(seen.errors.empty());

    struct Failure {
        std::string url;
        const char* text;
    };
    const Failure failures[] = {
        {pages.url("no-such-page.html"), "404 The server has not found anything matching the requested URI."},
        // A loopback port that was just free: nothing listens there.
        {"http://127.0.0.1:" + std::to_string(closed_port()) + "/", "The attempt to connect to the Internet has failed."},
    };
    for (const Failure& f : failures) {
        seen.errors.clear();
        view->navigate(f.url);
        ASSERT_TRUE(frames_until([&] { return !seen.errors.empty(); })) << f.url;
        EXPECT_EQ(seen.errors.size(), 1u) << f.url << " " << seen.errors.back();
        EXPECT_STREQ(navigate_error_text(seen.errors.front()), f.text) << f.url;
    }
}

TEST_F(WebPages, ScriptsReceiveCompleteTitleAndErrorEvents) {
    LogCapture log;
    run_script(R"(
int completes = 0
define native_browser page
  method on_complete()
    completes++
    print "complete ", completes, " ", .url
    if completes == 1
      .url = "BASE/no-such-page.html"
    end
  end
  method on_title_change(string title)
    print "title ", title
  end
  method on_error(string text)
    print "error ", text
  end
end
instance page p
  .x = 10
  .y = 10
  .width = 200
  .height = 120
end
p.url = "BASE/framed.html"
)");
    auto has = [&](const std::string& wanted) {
        for (const std::string& line : log.lines())
            if (line == "USER\t" + wanted) return true;
        return false;
    };
    const std::string missing = pages.url("no-such-page.html");
    ASSERT_TRUE(frames_until([&] { return has("complete 2 " + missing); })) << [&] {
        std::string all;
        for (const std::string& line : log.lines())
            if (line.rfind("DEBUG", 0) != 0) all += line + "\n";
        return all;
    }();
    EXPECT_TRUE(has("title Framed page"));
    EXPECT_TRUE(has("complete 1 " + pages.url("framed.html")));
    EXPECT_TRUE(has("error 404 The server has not found anything matching the requested URI."));
    EXPECT_FALSE(has("title Inner frame"));
}

TEST_F(WebPages, TheBrowserObjectShowsItsPageInItsTexture) {
    run_script(R"(
instance browser b
  .x = 20
  .y = 20
  .width = 160
  .height = 100
end
b.url = "BASE/green.html"
)");
    // The page: a blue band 40 pixels high at its top, green below; the window around it white.
    const auto near = [](uint32_t rgb, uint32_t wanted) {
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
            if (std::abs(a - b) > 24) return false;
        }
        return true;
    };
    const bool shown = frames_until(
            [&] { return near(shown_rgb_at(100, 100), 0x00FF00) && near(shown_rgb_at(100, 30), 0x0000FF); });
    ASSERT_TRUE(shown) << [] {
        std::string column;
        for (int y = 0; y < 190; y += 6) column += std::to_string(y) + ":" + std::to_string(shown_rgb_at(100, y)) + " ";
        return column;
    }();
    EXPECT_TRUE(near(shown_rgb_at(5, 5), 0xFFFFFF)) << std::hex << shown_rgb_at(5, 5);
}

TEST_F(WebPages, TheNativeBrowserNavigatesAndAnswersAboutItsDocument) {
    native_browser* b = make_native_browser();
    ASSERT_NE(native_browser_view(b), nullptr);
    go(b, "links.html");
    ASSERT_TRUE(frames_until([&] { return title(b) == "Links page"; }));

    // Links, in document order, as full addresses; an anchor's own text is it, a span inside is not.
    MAP* links = links__PA_PZ6string__PZ14native_browser(b);
    ASSERT_NE(links, nullptr);
    const std::vector<std::u16string> texts = string_array_texts(links);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], utf8_string_to_wide(pages.url("second.html")));
    EXPECT_EQ(texts[2], utf8_string_to_wide(pages.url("inner.html")));
    EXPECT_EQ(string_to_utf8(link_at_position__PZ6string__PZ14native_browserii(b, 5, 10)), pages.url("second.html"));
    EXPECT_EQ(link_at_position__PZ6string__PZ14native_browserii(b, 5, 30), nullptr);

    EXPECT_EQ(native_browser_view(b)->evaluate("window.innerWidth + ',' + window.innerHeight", 2000).text, "320,190");
    // The element at a point: its offsets summed up through its positioned containers, its size and
    // its inner HTML.
    const vec2 at = active_element_position__Z4vec2__PZ14native_browserii(b, 170, 130);
    EXPECT_EQ(at.x, 130);
    EXPECT_EQ(at.y, 100);
    const vec2 size = active_element_size__Z4vec2__PZ14native_browserii(b, 170, 130);
    EXPECT_EQ(size.x, 50);
    EXPECT_EQ(size.y, 40);
    EXPECT_EQ(string_to_utf8(active_element_inner_html__PZ6string__PZ14native_browserii(b, 170, 130)),
              "<b>boxed</b>");
    EXPECT_GT(get_scroll_width__i__PZ14native_browser(b), 0);

    // Link walking wraps at both ends.
    struct Walk {
        void (*step)(native_browser*);
        int32_t from, to;
    };
    for (const Walk& w : {Walk{link_next__v__PZ14native_browser, -1, 0}, Walk{link_next__v__PZ14native_browser, 2, 0},
                          Walk{link_previous__v__PZ14native_browser, -1, 2},
                          Walk{link_previous__v__PZ14native_browser, 0, 2}, Walk{link_last__v__PZ14native_browser, 0, 2},
                          Walk{link_first__v__PZ14native_browser, 2, 0}}) {
        b->current_link = w.from;
        w.step(b);
        EXPECT_EQ(b->current_link, w.to) << w.from;
    }

    zoom__v__PZ14native_browseri(b, 150);
    EXPECT_EQ(native_browser_view(b)->zoom_percent(), 150);
    zoom__v__PZ14native_browseri(b, 100);

    // Forward and back through the history; the url member follows each committed page.
    go(b, "second.html");
    ASSERT_TRUE(frames_until([&] { return title(b) == "Second page"; }));
    EXPECT_TRUE(can_navigate_back__b__PZ14native_browser(b));
    EXPECT_EQ(string_to_utf8(b->url), pages.url("second.html"));
    EXPECT_EQ(b->current_link, -1);
    navigate_back__v__PZ14native_browser(b);
    ASSERT_TRUE(frames_until([&] { return title(b) == "Links page"; }));
    EXPECT_TRUE(can_navigate_forward__b__PZ14native_browser(b));
    navigate_forward__v__PZ14native_browser(b);
    ASSERT_TRUE(frames_until([&] { return title(b) == "Second page"; }));
    refresh__v__PZ14native_browser(b);
    stop__v__PZ14native_browser(b);
    ASSERT_TRUE(frames_until([&] { return title(b) == "Second page"; }));

    // HTML text written into the document.
    string* text = string_from_utf8("<title>Written</title><p id='w'>written here</p>");
    html__v__PZ14native_browserPZ6string(b, text);
    ASSERT_TRUE(frames_until([&] { return title(b) == "Written"; }));
    EXPECT_EQ(native_browser_view(b)->evaluate("document.getElementById('w').textContent", 2000).text, "written here");
}

// An image source takes the native browser's page as drawn, at the object's own size; a browser of
// no size gives no picture.
TEST_F(WebPages, AnImageSourceTakesTheNativeBrowsersPage) {
    native_browser* b = make_native_browser();
    ASSERT_NE(native_browser_view(b), nullptr);
    string* text = string_from_utf8(
        "<title>Halves</title><body style='margin:0'><div style='position:absolute;left:0;top:0;width:50%;"
        "height:100%;background:#ff0000'></div><div style='position:absolute;right:0;top:0;width:50%;"
        "height:100%;background:#0000ff'></div></body>");
    html__v__PZ14native_browserPZ6string(b, text);
    ASSERT_TRUE(frames_until([&] { return title(b) == "Halves"; }));
    b->base.base.position = {0, 0};
    b->base.base.size = {200, 100};

    auto* shot = reinterpret_cast<image_source*>(make_object(TYPE_IMAGE_SOURCE, nullptr, sizeof(image_source)));
    C1__v__PZ12image_source(shot);
    auto pixel = [&](int x, int y) { return captured_rgb(shot, x, y); };
    // The page lays itself out at the new size before it draws it.
    ASSERT_TRUE(frames_until([&] {
        return from_native_browser__b__PZ12image_sourcePZ14native_browser(shot, b) && shot->base.IMAGE_OUT->width == 200 &&
               pixel(150, 50) == 0x0000FFu;
    }));
    EXPECT_EQ(shot->base.IMAGE_OUT->height, 100);
    EXPECT_EQ(pixel(20, 50), 0xFF0000u);

    b->base.base.size = {0, 0};
    EXPECT_FALSE(from_native_browser__b__PZ12image_sourcePZ14native_browser(shot, b));
    EXPECT_EQ(shot->base.IMAGE_OUT, nullptr);
    D1__v__PZ12image_source(shot);
}

TEST_F(WebPages, PagesOpenNoWindowsAndTheirAddressesArriveAsData) {
    Recorder seen;
    std::unique_ptr<WebView> view = make_qt_web_view(WebViewKind::OFFSCREEN, &seen);
    ASSERT_TRUE(view);
    view->resize(300, 200);
    view->set_html("<body style='margin:0'><a target='_blank' href='" + pages.url("second.html") +
                   "' style='display:block;width:300px;height:200px'>open</a></body>");
    ASSERT_TRUE(frames_until([&] { return seen.completes > 0; }));
    const int windows_before = static_cast<int>(QApplication::topLevelWidgets().size());
    // A click on the link (delivered to the page only) asks for a new window.
    view->mouse_press(50, 50);
    view->mouse_release(50, 50);
    ASSERT_TRUE(frames_until([&] { return !seen.new_windows.empty(); }));
    EXPECT_EQ(seen.new_windows.front(), pages.url("second.html"));
    process_events_for(500);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windows_before);
}

TEST_F(WebPages, ClearingTheCacheEmptiesOnlyThatPagesProfile) {
    native_browser* a = make_native_browser();
    native_browser* b = make_native_browser();
    for (native_browser* each : {a, b}) go(each, "links.html");
    const std::string a_folder = native_browser_view(a)->storage_path(), b_folder = native_browser_view(b)->storage_path();
    ASSERT_NE(a_folder, b_folder);
    // The engine writes its cache entries in the background.
    ASSERT_TRUE(frames_until([&] { return cache_entries(a_folder) > 0 && cache_entries(b_folder) > 0; }));
    const int b_before = cache_entries(b_folder);

    EXPECT_TRUE(clear_cache__b__PZ14native_browser(a));
    EXPECT_EQ(cache_entries(a_folder), 0);
    // The other page's engine may still be adding entries; none of its own may go.
    EXPECT_GE(cache_entries(b_folder), b_before);
    EXPECT_TRUE(clear_history__b__PZ14native_browser(a));
    EXPECT_FALSE(can_navigate_back__b__PZ14native_browser(a));

    // Destroying a page removes its profile folder and leaves the program running.
    D1__v__PZ14native_browser(a);
    browsers.erase(browsers.begin());
    EXPECT_TRUE(frames_until([&] { return !QDir(QString::fromStdString(a_folder)).exists(); }));
    EXPECT_TRUE(QDir(QString::fromStdString(b_folder)).exists());
}

}  // namespace
