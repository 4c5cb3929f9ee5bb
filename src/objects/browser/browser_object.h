// The browser script class: a web page drawn off screen and shown on a textured quad of the object's
// size in the 2D scene. Scripts feed it mouse and keyboard input; no page notification reaches them.
//
// Invariants:
// - TAB is the object's BrowserHost (its own off-screen page) from construction to destruction.
// - TEXTURE_CACHE_ENTRY is null or the object's region of exactly OLD_SIZE (truncated) pixels; the
//   page is laid out at that size and an upload never writes more than the region holds.
// - The destructor deletes the page and gives the region back.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/browser/page_records.h"
#include "platform/window/web_view.h"

// What TAB holds: the page and whether its top-level document has completed once.
struct BrowserHost : WebViewListener {
    std::unique_ptr<WebView> view;
    bool document_ready = false;
    std::vector<uint8_t> pixels;  // the last picture grabbed, region-sized

    void page_complete() override { document_ready = true; }
};

// The address as written to the log: without its query and fragment, which may carry secrets.
std::string loggable_address(const std::string& url);

extern "C" {
// visobj_2d defaults, members cleared, RENDER_CALLBACK = browser_render; the page is made at
// 800 x 600 (without a web engine TAB stays null and the object never draws).
void C1__v__PZ7browser(browser* self);
// Deletes the page and gives the region back, then the visobj_2d destructor.
void D1__v__PZ7browser(browser* self);
// Loads url.
void on_set_url__v__PZ7browser(browser* self);
// The shared body of the agent setter, stop, navigate_forward and navigate_back: nothing.
void on_set_agent__v__PZ7browser(browser* self);
void stop__v__PZ7browserii(browser* self, int32_t a, int32_t b);
void navigate_forward__v__PZ7browser(browser* self);
void navigate_back__v__PZ7browser(browser* self);
// False: the object keeps no history for scripts.
bool can_navigate_forward__b__PZ7browser(browser* self);
bool can_navigate_back__b__PZ7browser(browser* self);
// Mouse input in the page's pixels: mouse_down is a whole left click, mouse_up a release,
// mouse_move a move; the button is ignored.
void mouse_down__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t button);
void mouse_up__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t button);
void mouse_move__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t button);
// While the object is its layer's focus object: HAS_FOCUS = true; nothing reaches the page.
void key_down__v__PZ7browserii(browser* self, int32_t key, int32_t state);
void key_up__v__PZ7browserii(browser* self, int32_t key, int32_t state);
// While the object is its layer's focus object: HAS_FOCUS = true and the character is typed into
// the page; otherwise nothing.
void key_press__v__PZ7browserii(browser* self, int32_t character, int32_t state);
// The draw step: page size follows size, the quad, the picture uploaded when the page painted. 0 to
// draw, -1 when there is nothing to show yet.
int32_t browser_render(object* self);
}
