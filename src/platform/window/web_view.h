// A hosted web page: either drawn off screen for the scene to show as a texture, or shown in a child
// window over the main window. The toolkit side (platform/posix/webview) makes the views through the
// factory installed here; without a factory no view can be made and every page object stays empty.
//
// Invariants:
// - A view belongs to one owner; it reports to its listener only, on the main thread, from the event
//   loop (never from inside one of its own calls). Destroying the view ends the reports.
// - Each view has its own profile: its cache, history and cookies are the program's own and are not
//   shared with other views or with any other program.
// - Pages never open windows of their own: a page's request for a new window reaches the listener
//   as an address, and nothing else happens.
// - Synthesised input goes to the view's page only, never to the system.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a view tells its owner. Addresses and texts come from the page and are only data.
class WebViewListener {
public:
    virtual ~WebViewListener() = default;
    // The top-level document finished loading (frames inside it do not count).
    virtual void page_complete() {}
    // A top-level navigation failed or the server answered with an HTTP error; the code is the HTTP
    // status (400 and up) or one of the WebNavigationError values.
    virtual void page_error(int32_t code) { (void)code; }
    virtual void title_changed(const std::string& title) { (void)title; }
    // The address shown changed (a navigation was committed).
    virtual void url_changed(const std::string& url) { (void)url; }
    virtual void status_changed(const std::string& text) { (void)text; }
    // Back or forward availability may have changed.
    virtual void state_changed() {}
    virtual void progress(int32_t done, int32_t total) { (void)done, (void)total; }
    // The page asked for a new window at this address; no window was opened.
    virtual void new_window_requested(const std::string& url) { (void)url; }
    virtual void scrolled() {}
};

// Navigation failures that are not HTTP answers.
enum WebNavigationError : int32_t {
    WEB_ERROR_UNKNOWN = -1,
    WEB_ERROR_BAD_URL = -2,           // the address could not be parsed
    WEB_ERROR_HOST_NOT_FOUND = -3,    // the name did not resolve
    WEB_ERROR_CONNECT_FAILED = -4,    // nobody answered at the address
    WEB_ERROR_CONNECTION_LOST = -5,   // the transfer broke off
    WEB_ERROR_TIMED_OUT = -6,
    WEB_ERROR_CERTIFICATE = -7,
    WEB_ERROR_UNKNOWN_PROTOCOL = -8,
    WEB_ERROR_ABORTED = -9,           // stopped before it completed
};

// A DOM answer: what a page script returned, reduced to the shapes the page objects use.
struct WebValue {
    bool ok = false;                    // an answer arrived in time and was not undefined/null
    double number = 0;
    std::string text;
    std::vector<std::string> list;      // arrays of texts
    std::vector<double> numbers;        // arrays of numbers
};

enum class WebViewKind { OFFSCREEN, CHILD_WINDOW };

class WebView {
public:
    virtual ~WebView() = default;

    virtual void navigate(const std::string& url) = 0;
    // Shows the HTML text as the document (relative addresses resolve against about:blank).
    virtual void set_html(const std::string& html) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool can_go_back() const = 0;
    virtual bool can_go_forward() const = 0;
    virtual std::string url() const = 0;
    // Page zoom in percent (100 is the page's own size); values are clamped to what the view offers.
    virtual void set_zoom_percent(int32_t percent) = 0;
    virtual int32_t zoom_percent() const = 0;

    // Runs the script in the page and waits for its answer in a local event loop for at most
    // timeout_ms; ok false when none came (no page, a script error, the wait ran out).
    virtual WebValue evaluate(const std::string& script, int32_t timeout_ms) = 0;
    // Runs the script in the page without waiting for it.
    virtual void execute(const std::string& script) = 0;
    // Selects the first match of the text; false when there is none.
    virtual bool find(const std::string& text, int32_t timeout_ms) = 0;

    // The page's layout size in pixels.
    virtual void resize(int32_t width, int32_t height) = 0;
    // The page as drawn now at its layout size, RGBA rows top down; false with nothing written when
    // no picture is ready.
    virtual bool grab(std::vector<uint8_t>* rgba, int32_t* width, int32_t* height) = 0;
    // Whether the page may have changed since the last grab (it painted, or the picture is old).
    virtual bool painted_since_grab() const = 0;

    // Child windows: the rectangle in the main window's client area, and visibility.
    virtual void place(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void set_visible(bool visible) = 0;
    virtual bool visible() const = 0;
    virtual void focus() = 0;

    // Input for the page (page pixels): a left press, release, move; a typed character; a key.
    virtual void mouse_press(int32_t x, int32_t y) = 0;
    virtual void mouse_release(int32_t x, int32_t y) = 0;
    virtual void mouse_move(int32_t x, int32_t y) = 0;
    virtual void type_character(uint32_t character) = 0;
    // A key by its Windows virtual-key code, pressed or released.
    virtual void key(int32_t virtual_key, bool release) = 0;

    // Empties this view's own cache / history; false when that failed or could not be confirmed.
    virtual bool clear_cache() = 0;
    virtual bool clear_history() = 0;
    // The folder holding this view's own profile.
    virtual std::string storage_path() const = 0;
};

using WebViewFactory = std::unique_ptr<WebView> (*)(WebViewKind kind, WebViewListener* listener);

// Installs (or, with null, removes) the toolkit's factory.
void set_web_view_factory(WebViewFactory factory);
// A new view reporting to the listener, or null when no factory is installed or it failed.
std::unique_ptr<WebView> create_web_view(WebViewKind kind, WebViewListener* listener);

// The toolkit window of the main window that child views sit in (null when there is none). The
// main window registers itself while it exists.
void set_web_view_parent(void* toolkit_window);
void* web_view_parent();
