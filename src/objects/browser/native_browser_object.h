// The native_browser script class: a web page in a child window over the main window, placed at the
// object's bounds by the render pass. The page's notifications become events on the object's layer;
// DOM queries wait for the page's answer for a bounded time.
//
// Invariants:
// - TAB is the object's NativeBrowserHost from construction to destruction; HWND is non-zero while
//   the host has a window. Destroying the object closes its window and nothing else (the program
//   goes on).
// - Input the scripts synthesise goes to this page only.
// - Addresses chosen by pages (new-window requests, links) reach scripts as text only.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/browser/page_records.h"
#include "platform/window/web_view.h"

// What TAB holds: the page in its child window, reporting to the owner's layer.
struct NativeBrowserHost : WebViewListener {
    NativeBrowserHost(native_browser* owner_, Layer* layer_) : owner(owner_), layer(layer_) {}
    // The owner is touched only while its layer lives: the collector finalises (and so deletes this
    // host) before an object of a live layer goes, but not when the whole layer went first.
    bool owner_alive() const;
    native_browser* owner;
    Layer* layer;
    std::unique_ptr<WebView> view;
    bool has_scroll_bars = true;

    void page_complete() override;
    void page_error(int32_t code) override;
    void title_changed(const std::string& title) override;
    void url_changed(const std::string& url) override;
    void status_changed(const std::string& text) override;
    void state_changed() override;
    void progress(int32_t done, int32_t total) override;
    void new_window_requested(const std::string& url) override;
    void scrolled() override;
};

// How long a DOM query waits for the page's answer.
constexpr int32_t kDomAnswerTimeoutMs = 5000;

// The object's page, or null (no object, no web engine).
WebView* native_browser_view(const native_browser* self);

// Moves and sizes the page's window to the rectangle (the main window's client area) when it differs
// from the one last given; visibility is left as it is.
void native_browser_place(native_browser* self, int32_t x, int32_t y, int32_t width, int32_t height);

// The render pass's placement of the child window (layer units, the main window's client area), and
// its hiding when the object was not drawn. Objects of other classes are left alone.
void native_browser_show_at(object* obj, int32_t x, int32_t y, int32_t width, int32_t height);
void native_browser_hide(object* obj);

extern "C" {
// The child-window part's defaults (hidden, no placement yet), the members' defaults (allow_touch
// and allow_mouse true, current_link -1), and the page with an empty document.
void C1__v__PZ14native_browser(native_browser* self);
// Closes the page and its window, HWND 0, then the visual destructor.
void D1__v__PZ14native_browser(native_browser* self);
// Focus gained: the page's active element takes the keyboard. Focus lost: logged only.
void sF__v__PZ14native_browser(native_browser* self);
void cF__v__PZ14native_browser(native_browser* self);
// Navigates to url.
void on_set_url__v__PZ14native_browser(native_browser* self);
// The shared body of the agent setter, reset and print_cancel: nothing.
void on_set_agent__v__PZ14native_browser(native_browser* self);
void reset__v__PZ14native_browser(native_browser* self);
void print_cancel__v__PZ14native_browser(native_browser* self);
// There is no text input panel here: the tip setters keep their values only.
void on_set_tip_visible__v__PZ14native_browser(native_browser* self);
void on_set_tip_default_mode__v__PZ14native_browser(native_browser* self);
void on_set_tip_position__v__PZ14native_browser(native_browser* self);
void on_set_use_gestures__v__PZ14native_browser(native_browser* self);

void html__v__PZ14native_browserPZ6string(native_browser* self, string* text);
void stop__v__PZ14native_browser(native_browser* self);
void navigate_forward__v__PZ14native_browser(native_browser* self);
void navigate_back__v__PZ14native_browser(native_browser* self);
void refresh__v__PZ14native_browser(native_browser* self);
void home__v__PZ14native_browser(native_browser* self);
void search__v__PZ14native_browser(native_browser* self);
bool can_navigate_forward__b__PZ14native_browser(native_browser* self);
bool can_navigate_back__b__PZ14native_browser(native_browser* self);
MAP* history__PA_PA_PZ3var__PZ14native_browser(native_browser* self);
// Empties this page's own cache / history (never another program's); false when that failed.
bool clear_cache__b__PZ14native_browser(native_browser* self);
bool clear_history__b__PZ14native_browser(native_browser* self);

void zoom__v__PZ14native_browseri(native_browser* self, int32_t percent);
void pan__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void scroll__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void scroll_by__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void scroll_to__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void has_scroll_bars__v__PZ14native_browserb(native_browser* self, bool shown);
int32_t get_pan_x__i__PZ14native_browser(native_browser* self);
int32_t get_pan_y__i__PZ14native_browser(native_browser* self);
int32_t get_scroll_x__i__PZ14native_browser(native_browser* self);
int32_t get_scroll_y__i__PZ14native_browser(native_browser* self);
int32_t get_scroll_width__i__PZ14native_browser(native_browser* self);
int32_t get_scroll_height__i__PZ14native_browser(native_browser* self);
string* active_element_inner_html__PZ6string__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
vec2 active_element_position__Z4vec2__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
vec2 active_element_size__Z4vec2__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void active_element_scroll_into_view__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
void set_active__v__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
string* link_at_position__PZ6string__PZ14native_browserii(native_browser* self, int32_t x, int32_t y);
MAP* links__PA_PZ6string__PZ14native_browser(native_browser* self);
void link_first__v__PZ14native_browser(native_browser* self);
void link_last__v__PZ14native_browser(native_browser* self);
void link_next__v__PZ14native_browser(native_browser* self);
void link_previous__v__PZ14native_browser(native_browser* self);
void find__v__PZ14native_browserPZ6string(native_browser* self, string* text);
string* copy__PZ6string__PZ14native_browser(native_browser* self);
void paste__v__PZ14native_browserPZ6string(native_browser* self, string* text);

void print_start__v__PZ14native_browserb(native_browser* self, bool ask);
void print_preview__v__PZ14native_browser(native_browser* self);
void page_setup__v__PZ14native_browser(native_browser* self);
void page_properties__v__PZ14native_browser(native_browser* self);

// Input for this page only, in the window's client pixels; the button argument is ignored.
void mouse_down__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t button);
void mouse_up__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t button);
void mouse_move__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t button);
// A typed character; a virtual key pressed, or released when flags has 2 (key up).
void key_press__v__PZ14native_browseri(native_browser* self, int32_t character);
void key_press__v__PZ14native_browserii(native_browser* self, int32_t virtual_key, int32_t flags);
}
