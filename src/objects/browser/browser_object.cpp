// The browser object: construction, input, and the draw step that brings the page into the texture.
#include "objects/browser/browser_object.h"

#include <algorithm>
#include <cstring>

#include "host/layer/quorel_layer.h"
#include "objects/visual/picture_quad.h"
#include "objects/visual/visual_objects.h"
#include "renderers/mesh_records.h"
#include "support/images/image_data.h"
#include "support/core/error_log.h"

namespace {

// The page has this size from construction until browser_render sees a size other than (0, 0); an
// object that never gets a size keeps its page at 800 x 600.
constexpr int32_t kInitialWidth = 800, kInitialHeight = 600;

// TAB is a void pointer made from a BrowserHost pointer, so it has to be cast back to exactly that
// type, not to its WebViewListener base. Null passes through for a null object and for one built
// without a web engine.
BrowserHost* host_of(const browser* self) { return self ? static_cast<BrowserHost*>(self->TAB) : nullptr; }

// The input functions and on_set_url reach the page through here, so one null test in each covers
// a null object, a missing host and a missing page.
WebView* view_of(const browser* self) {
    BrowserHost* host = host_of(self);
    return host ? host->view.get() : nullptr;
}

// The layer is asked for its focus only after layer_is_live accepted it. self must not be null:
// the callers test that first.
bool is_focus_object(const browser* self) {
    const object* obj = &self->base.base.base;
    return obj->LAYER && layer_is_live(obj->LAYER) && obj->LAYER->focus() == obj;
}

// The pointer is cleared even when there is no texture manager any more, so a second call does
// nothing and browser_render sees that there is no region.
void give_back_region(browser* self) {
    if (!self->TEXTURE_CACHE_ENTRY) return;
    if (TextureManager* manager = process_texture_manager()) manager->free_region(self->TEXTURE_CACHE_ENTRY);
    self->TEXTURE_CACHE_ENTRY = nullptr;
}

// The page takes the object's size and the region is made anew at that size (none for an empty size).
void resize_texture(browser* self, int32_t width, int32_t height) {
    // The page is told the new size even when it is empty; only the region is left out then.
    if (WebView* view = view_of(self)) view->resize(width, height);
    give_back_region(self);
    if (width <= 0 || height <= 0) return;
    if (TextureManager* manager = process_texture_manager())
        self->TEXTURE_CACHE_ENTRY = manager->allocate_region(IMAGE_RGBA, 0, width, height, nullptr, nullptr);
}

// The quad over (0, 0)-(width, height) with the page's top row (the region's first) at y = 0, the
// top of the object as the scene shows it; white, unlit, no depth.
bool write_quad(browser* self, const TextureRegion& region) {
    visobj& v = self->base.base;
    // Four corners and six indices make the two triangles of the quad. browser_render calls this
    // on each draw that has a region, so the mesh follows the object's size.
    if (!visobj_set_single_mesh_component(&v, kPrimitiveTriangleList, 4, 6)) return false;
    mesh_component& c = *v.mesh_components[0];
    if (!c.vertices || !c.indices) return false;
    // uv holds the corners as u, v pairs: entries 0 and 1 are the first corner, 6 and 7 the
    // opposite one. The quad takes the two v values in swapped order, the material in the region's
    // own order; swapping just one of the calls would turn the page upside down.
    const float u_lo = region.uv[0], v_top = region.uv[1], u_hi = region.uv[6], v_bottom = region.uv[7];
    write_picture_quad(c, self->base.size, u_lo, v_bottom, u_hi, v_top);
    use_region_material(c.material, region, u_lo, v_top, u_hi, v_bottom);
    return true;
}

// Copies the grabbed picture into the region-sized buffer: rows and columns beyond either size are
// dropped, missing ones stay white; alpha is made opaque.
void fit_picture(const std::vector<uint8_t>& grabbed, int32_t gw, int32_t gh, int32_t w, int32_t h,
                 std::vector<uint8_t>* out) {
    // The buffer starts all white. With a 3 x 3 grab and a 4 x 2 region it has 4 * 2 * 4 = 32
    // bytes; two rows of three pixels are copied, the third row is dropped and the fourth column
    // stays white. Source rows are then 12 bytes apart and target rows 16, so the rows cannot be
    // copied as one block.
    out->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
    const int32_t rows = std::min(gh, h), cols = std::min(gw, w);
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(out->data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                    grabbed.data() + static_cast<size_t>(y) * static_cast<size_t>(gw) * 4,
                    static_cast<size_t>(cols) * 4);
    // Byte 3 of each four is the alpha, so the loop starts there and steps by whole pixels.
    for (size_t i = 3; i < out->size(); i += 4) (*out)[i] = 0xFF;
}

}  // namespace

std::string loggable_address(const std::string& url) {
    // The cut is at whichever mark comes first: "page?id=7#top" and "page#top" both become "page".
    const size_t cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut);
}

extern "C" {

void C1__v__PZ7browser(browser* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->agent = self->url = self->status = nullptr;
    self->state = 0;
    self->TAB = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
    self->OLD_SIZE = {0, 0};
    self->HAS_FOCUS = false;
    self->base.base.RENDER_CALLBACK = browser_render;

    // The host lives on the heap because the view is given its address as listener and TAB keeps
    // it later. Until release() the unique_ptr owns it, so the early return below frees it and
    // leaves TAB null.
    auto host = std::make_unique<BrowserHost>();
    host->view = create_web_view(WebViewKind::OFFSCREEN, host.get());
    if (!host->view) {
        log_printf(LOG_WARN, "No web engine: the browser object shows nothing");
        return;
    }
    host->view->resize(kInitialWidth, kInitialHeight);
    self->TAB = host.release();
}

void D1__v__PZ7browser(browser* self) {
    if (!self) return;
    // Deleting through the BrowserHost type also destroys the view it owns; deleting the void
    // pointer itself would run no destructor. A null host is fine here.
    delete host_of(self);
    self->TAB = nullptr;
    give_back_region(self);
    D1__v__PZ9visobj_2d(&self->base);
}

void on_set_url__v__PZ7browser(browser* self) {
    WebView* view = view_of(self);
    if (!view) return;
    const std::string address = string_to_utf8(self->url);
    // Only the shortened address goes to the log; the page loads the full one.
    log_printf(LOG_INFO, "load('%s')", loggable_address(address).c_str());
    view->navigate(address);
}

void on_set_agent__v__PZ7browser(browser*) {}
void stop__v__PZ7browserii(browser*, int32_t, int32_t) {}
void navigate_forward__v__PZ7browser(browser*) {}
void navigate_back__v__PZ7browser(browser*) {}
bool can_navigate_forward__b__PZ7browser(browser*) { return false; }
bool can_navigate_back__b__PZ7browser(browser*) { return false; }

void mouse_down__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = view_of(self)) {
        // Press and release go out together, so the page has its whole click at once, and moves
        // that follow reach it with the button already up.
        view->mouse_press(x, y);
        view->mouse_release(x, y);
    }
}

void mouse_up__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = view_of(self)) view->mouse_release(x, y);
}

void mouse_move__v__PZ7browseriii(browser* self, int32_t x, int32_t y, int32_t) {
    if (WebView* view = view_of(self)) view->mouse_move(x, y);
}

void key_down__v__PZ7browserii(browser* self, int32_t, int32_t) {
    if (self && is_focus_object(self)) self->HAS_FOCUS = true;
}

void key_up__v__PZ7browserii(browser* self, int32_t, int32_t) {
    if (self && is_focus_object(self)) self->HAS_FOCUS = true;
}

void key_press__v__PZ7browserii(browser* self, int32_t character, int32_t) {
    if (!self || !is_focus_object(self)) return;
    self->HAS_FOCUS = true;
    if (WebView* view = view_of(self)) {
        // key_down and key_up may have set HAS_FOCUS without giving the page the keyboard, so
        // focus is asked for before each character and does not depend on the flag.
        view->focus();
        view->type_character(static_cast<uint32_t>(character));
    }
}

int32_t browser_render(object* obj) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<browser*>(obj);

    // The focus object, when it is a browser that has not yet had the keyboard, gets it now.
    if (Layer* layer = obj->LAYER; layer && layer_is_live(layer)) {
        object* focus = layer->focus();
        // The focus object may be of some other class, so its type is tested before the cast. It
        // may also be a browser other than the one being drawn: the draw of one browser can hand
        // the keyboard to another in the same layer.
        if (focus && layer->is_kind_of(TYPE_BROWSER, focus->type)) {
            auto* focused = reinterpret_cast<browser*>(focus);
            if (!focused->HAS_FOCUS) {
                if (WebView* view = view_of(focused)) view->focus();
                focused->HAS_FOCUS = true;
            }
        }
    }

    const vec2 size = self->base.size;
    // The float sizes are compared, not the truncated ones: going from 300.5 to 300.7 makes the
    // region anew although both give 300 pixels. The copy in OLD_SIZE keeps this from happening on
    // every draw.
    if (size.x != self->OLD_SIZE.x || size.y != self->OLD_SIZE.y) {
        resize_texture(self, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
        self->OLD_SIZE = size;
    }
    TextureRegion* region = self->TEXTURE_CACHE_ENTRY;
    if (!region) return -1;  // no size yet: nothing to show
    if (!write_quad(self, *region)) return -1;

    BrowserHost* host = host_of(self);
    // Nothing is shown before the first document has completed. The flag is not reset when another
    // address is loaded, so drawing goes on during later loads.
    if (!host || !host->view || !host->document_ready) return -1;
    // Without a texture no picture can be on show yet, so the page is grabbed even when it has not
    // painted since the last grab.
    const bool page_without_texture = !region->page || !region->page->texture;
    if (!page_without_texture && !host->view->painted_since_grab()) return 0;

    std::vector<uint8_t> grabbed;
    int32_t gw = 0, gh = 0;
    // When a grab fails, a picture uploaded earlier stays on show (0); without one there is
    // nothing to draw (-1).
    if (!host->view->grab(&grabbed, &gw, &gh)) return page_without_texture ? -1 : 0;
    const int32_t w = static_cast<int32_t>(size.x), h = static_cast<int32_t>(size.y);
    std::vector<uint8_t> picture;
    fit_picture(grabbed, gw, gh, w, h, &picture);
    // Equal pixels prove that the texture is up to date only when there is a texture, hence the
    // first test.
    if (!page_without_texture && picture == host->pixels) return 0;  // unchanged: no upload
    host->pixels.swap(picture);
    TextureManager* manager = process_texture_manager();
    if (!manager || manager->fill_region(region, host->pixels.data()) != 0) return -1;
    region->needs_fill = false;
    // The page texture may have been made by this upload: the quad names it now.
    write_quad(self, *region);
    return 0;
}
}
