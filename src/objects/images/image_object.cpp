// The image family's construction, setters, picture loading, the draw-step frame shared by the five
// kinds, and save_as.
//
// Loading goes through the image cache (decoding, on the cache's loader thread when async) and the
// texture cache (packing and upload, always on the calling thread, which is the draw pass's main
// thread). The events of the load are posted to the object's layer queue.
#include <cassert>

#include "host/assets/asset_caches.h"
#include "objects/images/image_cache_lookups.h"
#include "objects/images/image_objects.h"
#include "support/core/clock.h"
#include "support/images/image_files.h"

namespace {

// Turns a file name into something drawable, one frame at a time. Each render callback runs
// draw_step, which asks image_follow_loading for the picture, image_texture_region for its place
// on a texture page, and image_write_geometry for the mesh; a stage that is not ready ends the
// step with -1, and the next call starts again from the top. The setters do little themselves:
// state and hit_mask_dirty tell the next draw step and hit test what has become stale.
// Constructors run image_init first and then overwrite what differs for their kind.
constexpr uint32_t kLoadingEventIntervalMs = 250;

uint32_t (*g_clock)() = nullptr;

void image_init(image* self) {
    C1__v__PZ9visobj_2d(&self->base);
    self->filename = nullptr;
    self->state = 0;
    // With zero here the first on_loading is normally due at once: at clock 10000 the difference
    // is 10000, well over 250.
    self->LOADING_TICKS = 0;
    self->max_width = 0;
    self->max_height = 0;
    self->defer_loading = false;
    self->async = false;
    self->is_alpha_tested = true;
    self->has_mipmaps = true;
    self->hit_mask_dirty = false;
    self->hit_mask = nullptr;
    self->base.base.RENDER_CALLBACK = _image_2d_render_callback;
    self->base.base.HIT_CALLBACK = image_hit_test;
}

// Serves all five kinds, since what the derived ones add is plain numbers with nothing to release.
void image_destroy(image* self) {
    image_hit_mask_free(self->hit_mask);
    self->hit_mask = nullptr;
    image_forget_cache_entries(self);
    visobj_destroy(&self->base.base);
}

// An event for an object without a live layer is dropped, not kept: callers have already moved
// state on, so joining a layer later does not bring it back.
void post_to_layer(image* self, bool loaded) {
    object* obj = &self->base.base.base;
    Layer* layer = obj->LAYER;
    if (!layer || !layer_is_live(layer)) return;
    if (loaded)
        layer->post_load(obj);
    else
        layer->post_loading(obj);
}

// The draw-step frame: loads the picture, follows its state with the events and, once it and its
// texture region are there, has the kind's geometry written. 0 to draw, -1 not to.
int32_t draw_step(image* self, ImageGeometry kind) {
    if (!image_follow_loading(self)) return -1;
    // The slicer is excluded by kind as well as by its constructor's has_mipmaps = false, so
    // setting that field later has no effect on it.
    const bool mipmaps = kind != ImageGeometry::SLICER && self->has_mipmaps;
    TextureRegion* region = image_texture_region(self, mipmaps);
    if (!region) return -1;
    const bool page_mipmaps = kind != ImageGeometry::SLICER && (region->page->flags & kRegionMipmaps) != 0;
    return image_write_geometry(self, kind, region->uv, region->page->texture, page_mipmaps) ? 0 : -1;
}

// Valid only while the object base sits at the very start of image; a member placed before base
// would break every callback.
image* as_image(object* obj) { return reinterpret_cast<image*>(obj); }

// In order: gap, min_alpha, max_alpha, scale. A picture 100 high gets a mirror from y = 100 to
// 200, opaque where it touches the picture and fully transparent at the far edge.
void reflection_defaults(ImageReflection& reflection) { reflection = {0, 0, 255, 1.0f}; }
void alignment_defaults(ImageAlignment& alignment) { alignment = {IMAGE_VALIGN_CENTRE, IMAGE_ALIGN_CENTRE}; }

}  // namespace

bool image_follow_loading(image* self) {
    // The first draw ends the deferral, so a filename assigned after it is asked for straight from
    // the setter.
    self->defer_loading = false;
    std::shared_ptr<ImageCacheEntry> entry = image_load_entry(self);
    if (!entry) return false;
    const int32_t loading = entry->state();
    if (loading == AssetCacheBase::kStateNew || loading == AssetCacheBase::kStateQueued) {
        self->state = 1;
        const uint32_t now = image_clock();
        // Unsigned subtraction stays right when the clock wraps: last 4294967200 and now 154 give
        // 250, so the event is due.
        if (now - self->LOADING_TICKS >= kLoadingEventIntervalMs) {
            self->LOADING_TICKS = now;
            post_to_layer(self, false);
        }
        return false;
    }
    // An entry that is neither waiting nor loaded ends here with state unchanged and no event
    // posted.
    if (!entry->is_loaded()) return false;
    // Posts on the change only. Assigning filename resets state to 0, so a picture that was
    // already cached still gets its on_load; an async entry that has to be loaded again passes
    // through state 1 and posts once more.
    if (self->state != 2) {
        self->state = 2;
        post_to_layer(self, true);
    }
    return true;
}

TextureRegion* image_texture_region(image* self, bool mipmaps) {
    AssetCaches* caches = process_asset_caches();
    if (!caches) return nullptr;
    auto texture_entry = texture_cache_entry_of(self, caches->texture_cache, mipmaps);
    if (!texture_entry || !caches->texture_cache.load_now(texture_entry)) return nullptr;
    TextureRegion* region = texture_entry->region();
    // draw_step reads region->page without a check and relies on this line to refuse a region that
    // has none.
    if (!region || !region->page || region_prepare(region) != 0) return nullptr;
    return region;
}

void set_image_clock_for_tests(uint32_t (*clock)()) { g_clock = clock; }

uint32_t image_clock() { return g_clock ? g_clock() : milliseconds(); }

// A non-null result does not mean the picture is there: an async entry may still be queued and a
// load may have failed, so callers check the entry's state.
std::shared_ptr<ImageCacheEntry> image_load_entry(image* self) {
    if (!self->filename || self->filename->empty()) return nullptr;
    AssetCaches* caches = process_asset_caches();
    if (!caches) return nullptr;
    auto entry = image_cache_entry_of(self, caches->image_cache);
    if (!entry) return nullptr;
    if (self->async)
        caches->image_cache.request_load(entry);
    else
        caches->image_cache.load_now(entry);
    if (entry->is_loaded()) {
        const ImageData* picture = entry->image();
        assert(picture);
        // Set before the size default, which is taken from native. This runs on every call that
        // finds the picture loaded, so an async object gets its native size on a later frame.
        self->base.native = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
        visobj_2d_size_default_to_native(&self->base);
    }
    return entry;
}

extern "C" {

void C1__v__PZ5image(image* self) {
    if (self) image_init(self);
}

void C1__v__PZ15image_reflected(image_reflected* self) {
    if (!self) return;
    image_init(&self->base);
    reflection_defaults(self->reflection);
    // Must follow image_init, which installs the plain callback.
    self->base.base.base.RENDER_CALLBACK = _image_2d_reflected_render_callback;
}

void C1__v__PZ10image_rect(image_rect* self) {
    if (!self) return;
    image_init(&self->base);
    alignment_defaults(self->alignment);
    self->base.base.base.RENDER_CALLBACK = _image_rect_render_callback;
}

void C1__v__PZ20image_rect_reflected(image_rect_reflected* self) {
    if (!self) return;
    image_init(&self->base);
    reflection_defaults(self->reflection);
    alignment_defaults(self->alignment);
    self->base.base.base.RENDER_CALLBACK = _image_rect_reflected_render_callback;
}

void C1__v__PZ12image_slicer(image_slicer* self) {
    if (!self) return;
    image_init(&self->base);
    self->slice_left = self->slice_right = self->slice_top = self->slice_bottom = 0;
    // Results rather than settings: write_slices fills both from the centre cell, so they stay
    // zero until the first draw.
    self->contents_position = {0, 0};
    self->contents_size = {0, 0};
    self->base.has_mipmaps = false;
    self->base.base.base.RENDER_CALLBACK = _image_slicer_render_callback;
}

void D1__v__PZ5image(image* self) {
    if (self) image_destroy(self);
}
void D1__v__PZ15image_reflected(image_reflected* self) {
    if (self) image_destroy(&self->base);
}
void D1__v__PZ10image_rect(image_rect* self) {
    if (self) image_destroy(&self->base);
}
void D1__v__PZ20image_rect_reflected(image_rect_reflected* self) {
    if (self) image_destroy(&self->base);
}
void D1__v__PZ12image_slicer(image_slicer* self) {
    if (self) image_destroy(&self->base);
}

// Posts no event, even when the picture loads right here: state stays 0 and the next draw step
// reports it.
void on_set_filename__v__PZ5image(image* self) {
    if (!self) return;
    self->hit_mask_dirty = true;
    self->state = 0;
    if (self->defer_loading) {
        self->base.native = {0, 0};
        visobj_2d_size_default_to_native(&self->base);
        return;
    }
    image_load_entry(self);
}

void on_set_is_alpha_tested__v__PZ5image(image* self) {
    // Only marks the mask; several changes before the next precise hit test cost one rebuild.
    if (self) self->hit_mask_dirty = true;
}

bool save_as__b__PZ5imagePZ6stringf(image* self, const string* name, float quality) {
    if (!self) return false;
    std::u16string file = string_to_wstring(name);
    std::u16string picture_name = string_to_wstring(self->filename);
    if (file.empty() || picture_name.empty()) return false;
    AssetCaches* caches = process_asset_caches();
    if (!caches) return false;
    auto entry = image_cache_get(caches->image_cache, picture_name, self->max_width, self->max_height);
    // Loads on the calling thread even for an async object, because the pixels are needed before
    // returning.
    if (!entry || !caches->image_cache.load_now(entry) || !entry->image()) return false;
    return save_image_file(file, *entry->image(), quality) == 0;
}

string* get_tag__PZ6string__PZ5imagePZ6string(image*, const string*) { return nullptr; }

int32_t _image_2d_render_callback(object* self) {
    return self ? draw_step(as_image(self), ImageGeometry::PLAIN) : -1;
}
int32_t _image_2d_reflected_render_callback(object* self) {
    return self ? draw_step(as_image(self), ImageGeometry::REFLECTED) : -1;
}
int32_t _image_rect_render_callback(object* self) {
    return self ? draw_step(as_image(self), ImageGeometry::RECT) : -1;
}
int32_t _image_rect_reflected_render_callback(object* self) {
    return self ? draw_step(as_image(self), ImageGeometry::RECT_REFLECTED) : -1;
}
int32_t _image_slicer_render_callback(object* self) {
    return self ? draw_step(as_image(self), ImageGeometry::SLICER) : -1;
}

}  // extern "C"
