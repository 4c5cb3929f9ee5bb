// The native_browser object: construction, navigation, events, placement and input. The DOM
// queries are in native_browser_dom.cpp.
#include "objects/browser/native_browser_object.h"

#include "host/layer/quorel_layer.h"
#include "objects/browser/browser_object.h"
#include "objects/browser/navigate_error_text.h"
#include "objects/visual/visual_objects.h"
#include "support/core/error_log.h"
#include "support/values/string_arrays.h"

namespace {

NativeBrowserHost* host_of(const native_browser* self) {
    return self ? static_cast<NativeBrowserHost*>(self->TAB) : nullptr;
}

object* as_object(native_browser* self) { return &self->base.base.base.base; }

bool is_native_browser(const object* obj) {
    return obj && obj->LAYER && layer_is_live(obj->LAYER) && obj->LAYER->is_kind_of(TYPE_NATIVE_BROWSER, obj->type);
}

}  // namespace

// ---- Events: each goes to the owner's layer as data ----

bool NativeBrowserHost::owner_alive() const {
    return layer && layer_is_live(layer) && owner && owner->base.base.base.base.LAYER == layer;
}

namespace {

// The owner's layer while both live; events then go nowhere.
Layer* layer_of(const NativeBrowserHost* host) { return host->owner_alive() ? host->layer : nullptr; }

}  // namespace

void NativeBrowserHost::page_complete() {
    if (view && !has_scroll_bars) view->execute("document.documentElement.style.overflow='hidden';");
    if (Layer* layer = layer_of(this)) layer->post_complete(as_object(owner));
}

void NativeBrowserHost::page_error(int32_t code) {
    if (Layer* layer = layer_of(this)) layer->post_error(as_object(owner), "%s", navigate_error_text(code));
}

void NativeBrowserHost::title_changed(const std::string& title) {
    if (Layer* layer = layer_of(this)) layer->post_title_change(as_object(owner), title);
}

void NativeBrowserHost::url_changed(const std::string& url) {
    if (!owner_alive()) return;
    // The address shown is stored without navigating again; link walking starts over.
    string_release(owner->url);
    owner->url = string_from_std_string(url);
    owner->current_link = -1;
}

void NativeBrowserHost::status_changed(const std::string& text) {
    if (Layer* layer = layer_of(this)) layer->post_status_change(as_object(owner), text);
}

void NativeBrowserHost::state_changed() {
    if (Layer* layer = layer_of(this)) layer->post_state_change(as_object(owner));
}

void NativeBrowserHost::progress(int32_t done, int32_t total) {
    if (done == -1 || total == 0) return;
    if (Layer* layer = layer_of(this)) layer->post_progress(as_object(owner), done, total);
}

void NativeBrowserHost::new_window_requested(const std::string& url) {
    if (Layer* layer = layer_of(this)) layer->post_external_url_open(as_object(owner), url);
}

void NativeBrowserHost::scrolled() {
    if (Layer* layer = layer_of(this)) layer->post_scroll(as_object(owner));
}

WebView* native_browser_view(const native_browser* self) {
    NativeBrowserHost* host = host_of(self);
    return host ? host->view.get() : nullptr;
}

// ---- Placement by the render pass ----

void native_browser_place(native_browser* self, int32_t x, int32_t y, int32_t width, int32_t height) {
    WebView* view = native_browser_view(self);
    if (!view) return;
    native_window& w = self->base;
    if (w.OLD_X != x || w.OLD_Y != y || w.OLD_W != width || w.OLD_H != height) {
        view->place(x, y, width, height);
        w.OLD_X = x, w.OLD_Y = y, w.OLD_W = width, w.OLD_H = height;
    }
}

void native_browser_show_at(object* obj, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!is_native_browser(obj)) return;
    auto* self = reinterpret_cast<native_browser*>(obj);
    WebView* view = native_browser_view(self);
    if (!view) return;
    native_browser_place(self, x, y, width, height);
    native_window& w = self->base;
    if (!w.OLD_VISIBLE) {
        view->set_visible(true);
        w.OLD_VISIBLE = true;
    }
}

void native_browser_hide(object* obj) {
    if (!is_native_browser(obj)) return;
    auto* self = reinterpret_cast<native_browser*>(obj);
    WebView* view = native_browser_view(self);
    if (!view || !self->base.OLD_VISIBLE) return;
    view->set_visible(false);
    self->base.OLD_VISIBLE = false;
}

extern "C" {

void C1__v__PZ14native_browser(native_browser* self) {
    if (!self) return;
    C1__v__PZ13NATIVE_WINDOW(&self->base);
    // No placement yet: the first one is always applied, even at the origin with no size.
    native_window& w = self->base;
    w.OLD_X = w.OLD_Y = w.OLD_W = w.OLD_H = -1;
    self->agent = self->url = self->status = nullptr;
    self->state = 0;
    self->OLD_IE_WNDPROC = nullptr;
    self->TAB = nullptr;
    self->allow_touch = self->allow_mouse = true;
    self->current_link = -1;
    self->margin_top = self->margin_bottom = 0;
    self->use_gestures = false;
    self->tip_visible = false;
    self->tip_default_mode = 0;
    self->tip_size = self->tip_position = {0, 0};

    auto host = std::make_unique<NativeBrowserHost>(self, self->base.base.base.base.LAYER);
    host->view = create_web_view(WebViewKind::CHILD_WINDOW, host.get());
    if (!host->view) {
        log_printf(LOG_WARN, "No web engine: the native_browser object shows nothing");
        return;
    }
    host->view->set_visible(false);
    host->view->set_html("");
    static int32_t serial = 0;
    w.HWND = ++serial > 0 ? serial : (serial = 1);
    self->TAB = host.release();
}

void D1__v__PZ14native_browser(native_browser* self) {
    if (!self) return;
    delete host_of(self);
    self->TAB = nullptr;
    self->base.HWND = 0;
    D1__v__PZ9visobj_2d(&self->base.base);
}

void sF__v__PZ14native_browser(native_browser* self) {
    log_printf(LOG_DEBUG2, "sF__v__PZ14native_browser");
    if (WebView* view = native_browser_view(self)) {
        view->focus();
        view->execute("if (document.activeElement) document.activeElement.focus();");
    }
}

void cF__v__PZ14native_browser(native_browser*) { log_printf(LOG_DEBUG2, "cF__v__PZ14native_browser"); }

void on_set_url__v__PZ14native_browser(native_browser* self) {
    WebView* view = native_browser_view(self);
    if (!view) return;
    view->navigate(string_to_utf8(self->url));
}

void on_set_agent__v__PZ14native_browser(native_browser*) {}
void reset__v__PZ14native_browser(native_browser*) {}
void print_cancel__v__PZ14native_browser(native_browser*) {}
void on_set_tip_visible__v__PZ14native_browser(native_browser*) {}
void on_set_tip_default_mode__v__PZ14native_browser(native_browser*) {}
void on_set_tip_position__v__PZ14native_browser(native_browser*) {}
void on_set_use_gestures__v__PZ14native_browser(native_browser*) {}

void html__v__PZ14native_browserPZ6string(native_browser* self, string* text) {
    if (WebView* view = native_browser_view(self)) view->set_html(string_to_utf8(text));
}

void stop__v__PZ14native_browser(native_browser* self) {
    if (WebView* view = native_browser_view(self)) view->stop();
}
void navigate_forward__v__PZ14native_browser(native_browser* self) {
    if (WebView* view = native_browser_view(self)) view->forward();
}
void navigate_back__v__PZ14native_browser(native_browser* self) {
    if (WebView* view = native_browser_view(self)) view->back();
}
void refresh__v__PZ14native_browser(native_browser* self) {
    if (WebView* view = native_browser_view(self)) view->reload();
}
// There is no home page of the user's to go to: home shows the empty page.
void home__v__PZ14native_browser(native_browser* self) {
    if (WebView* view = native_browser_view(self)) view->navigate("about:blank");
}
// There is no search page of the user's: nothing.
void search__v__PZ14native_browser(native_browser*) {}

bool can_navigate_forward__b__PZ14native_browser(native_browser* self) {
    WebView* view = native_browser_view(self);
    return view && view->can_go_forward();
}
bool can_navigate_back__b__PZ14native_browser(native_browser* self) {
    WebView* view = native_browser_view(self);
    return view && view->can_go_back();
}

MAP* history__PA_PA_PZ3var__PZ14native_browser(native_browser*) {
    log_printf(LOG_WARN, "Not implemented.");
    return nullptr;
}

bool clear_cache__b__PZ14native_browser(native_browser* self) {
    WebView* view = native_browser_view(self);
    return view && view->clear_cache();
}
bool clear_history__b__PZ14native_browser(native_browser* self) {
    WebView* view = native_browser_view(self);
    return view && view->clear_history();
}

// Printing would hand the page to the system's printers; it is not offered.
void print_start__v__PZ14native_browserb(native_browser*, bool) {
    log_printf(LOG_INFO, "Printing pages is not available");
}
void print_preview__v__PZ14native_browser(native_browser*) {}
void page_setup__v__PZ14native_browser(native_browser*) {}
void page_properties__v__PZ14native_browser(native_browser*) {}

void mouse_down__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = native_browser_view(self)) view->mouse_press(x, y);
}
void mouse_up__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = native_browser_view(self)) view->mouse_release(x, y);
}
void mouse_move__v__PZ14native_browseriii(native_browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = native_browser_view(self)) view->mouse_move(x, y);
}

void key_press__v__PZ14native_browseri(native_browser* self, int32_t character) {
    if (WebView* view = native_browser_view(self)) {
        view->focus();
        view->type_character(static_cast<uint32_t>(character));
    }
}

void key_press__v__PZ14native_browserii(native_browser* self, int32_t virtual_key, int32_t flags) {
    constexpr int32_t kKeyUp = 2;
    if (WebView* view = native_browser_view(self)) view->key(virtual_key, (flags & kKeyUp) != 0);
}
}
