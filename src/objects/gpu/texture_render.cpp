// render_from, save_as and get_color of texture_2d.
//
// Invariant: render_from leaves the renderer as it found it (viewport, no render target), the
// window's client size and the display scale included, whether or not the pass ran.
#include "objects/gpu/texture_render.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "platform/window/window_manager.h"
#include "renderers/renderer.h"
#include "support/core/error_log.h"
#include "support/images/image_data.h"
#include "support/images/image_files.h"

namespace {

DisplayScaleAccess g_scale{nullptr, nullptr};

using ImagePtr = std::unique_ptr<ImageData, void (*)(ImageData*)>;

// The owned region's page texture, made when the page has none yet; null when there is none.
Texture* page_texture_of(texture_2d* self) {
    TextureRegion* region = self->TEXTURE_CACHE_ENTRY;
    if (!region || !region->page) return nullptr;
    if (!region->page->texture && region_prepare(region) != 0) return nullptr;
    return region->page->texture;
}

// The picture's size: the texture's size truncated, limited to the owned region. False when it
// holds no texel.
bool picture_size(const texture_2d* self, int32_t* width, int32_t* height) {
    const TextureRegion* region = self->TEXTURE_CACHE_ENTRY;
    if (!region) return false;
    *width = std::min(static_cast<int32_t>(self->size.x), region->width);
    *height = std::min(static_cast<int32_t>(self->size.y), region->height);
    return *width > 0 && *height > 0;
}

// Saves the picture's rectangle (all of it when whole) and releases nothing the caller holds.
bool save_picture(texture_2d* self, const string* name, float quality, bool whole, int32_t x, int32_t y,
                  int32_t width, int32_t height) {
    const std::u16string file = name ? string_to_wstring(name) : std::u16string();
    if (file.empty()) return false;
    ImagePtr picture(texture_2d_read_picture(self), image_data_destroy);
    if (!picture) return false;
    if (!whole && !picture->crop(x, y, width, height)) return false;
    return save_image_file(file, *picture, quality) == 0;
}

// Draws into the texture: the object's subtree, or the whole tree of the layer when source is null.
bool render_into(texture_2d* self, object* source, Layer* layer) {
    Renderer* renderer = active_renderer();
    TextureManager* manager = process_texture_manager();
    if (!layer || !renderer || !manager) return false;
    const int32_t w = static_cast<int32_t>(self->size.x), h = static_cast<int32_t>(self->size.y);
    if (w < 1 || h < 1) return false;

    // A page of another size (a rounded-up one included) is never drawn into again.
    TextureRegion* region = self->TEXTURE_CACHE_ENTRY;
    if (region && (region->width != w || region->height != h)) {
        texture_2d_release(self);
        region = nullptr;
    }
    self->base.TEXTURE = nullptr;
    if (!region) {
        int32_t page_w = w, page_h = h;
        if (!renderer->supports_npot_textures()) {
            page_w = static_cast<int32_t>(next_power_of_two(static_cast<uint32_t>(w)));
            page_h = static_cast<int32_t>(next_power_of_two(static_cast<uint32_t>(h)));
        }
        region = manager->allocate_dedicated_region(TEXTURE_RGBA, kTextureRenderTarget, page_w, page_h, nullptr,
                                                    nullptr);
        if (!region) return false;
        self->TEXTURE_CACHE_ENTRY = region;
    }
    Texture* target = page_texture_of(self);
    if (!target) return false;

    const ViewportRect saved_viewport = renderer->viewport;
    WindowManager* window = renderer->window;
    const int32_t saved_client_w = window ? window->client_width : 0;
    const int32_t saved_client_h = window ? window->client_height : 0;
    const bool has_scale = g_scale.get && g_scale.set;
    const vec2 saved_scale = has_scale ? g_scale.get() : vec2{1.0f, 1.0f};

    renderer->set_viewport(0, 0, w, h);
    if (window) {
        window->client_width = w;
        window->client_height = h;
    }
    if (has_scale) g_scale.set(1.0f, 1.0f);
    // A renderer that cannot draw into textures would draw into the window instead: no pass then.
    const bool drawn = renderer->set_render_target(target) == 0;
    if (drawn) {
        renderer->begin_frame();
        layer->draw_frame(source, true, true);
        renderer->end_frame();
    }
    renderer->set_viewport_rect(saved_viewport);
    if (window) {
        window->client_width = saved_client_w;
        window->client_height = saved_client_h;
    }
    if (has_scale) g_scale.set(saved_scale.x, saved_scale.y);
    renderer->set_render_target(nullptr);
    if (!drawn) return false;
    self->base.TEXTURE = target;
    return true;
}

}  // namespace

void set_texture_render_display_scale(const DisplayScaleAccess& access) { g_scale = access; }

ImageData* texture_2d_read_picture(texture_2d* self) {
    Renderer* renderer = active_renderer();
    Texture* page = page_texture_of(self);
    int32_t w = 0, h = 0;
    if (!renderer || !page || !picture_size(self, &w, &h)) return nullptr;
    const int32_t bpp = page->bytes_per_pixel;
    if (bpp <= 0 || page->width <= 0 || page->height <= 0) return nullptr;
    // The renderer writes the whole level in the page's own layout, whatever rectangle is asked for;
    // four bytes a texel hold any kind.
    std::vector<uint8_t> texels(static_cast<size_t>(page->width) * page->height * 4);
    if (renderer->read_texture(page, 0, 0, page->width, page->height, texels.data()) != 0) return nullptr;

    auto* picture = new ImageData;
    if (!picture->init(page->kind, w, h) || !picture->pixels) {
        image_data_destroy(picture);
        return nullptr;
    }
    const TextureRegion* region = self->TEXTURE_CACHE_ENTRY;
    assert(region->x + w <= page->width && region->y + h <= page->height);
    // The page and the image record both store the bottom row first: the region's first h rows are
    // the picture's rows in the same order.
    const size_t row_bytes = static_cast<size_t>(w) * bpp;
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* from = &texels[(static_cast<size_t>(region->y + row) * page->width + region->x) * bpp];
        std::copy(from, from + row_bytes, picture->pixels + row_bytes * row);
    }
    return picture;
}

extern "C" {

bool render_from__b__PZ10texture_2dPZ6objectiiii(texture_2d* self, object* source, int32_t, int32_t, int32_t,
                                                 int32_t) {
    if (!self || !source) return false;
    return render_into(self, source, source->LAYER);
}

bool render_from__b__PZ10texture_2diiii(texture_2d* self, int32_t, int32_t, int32_t, int32_t) {
    if (!self) return false;
    return render_into(self, nullptr, self->base.base.LAYER);
}

bool save_as__b__PZ10texture_2dPZ6stringf(texture_2d* self, const string* name, float quality) {
    return self && save_picture(self, name, quality, true, 0, 0, 0, 0);
}

bool save_as__b__PZ10texture_2dPZ6stringiiii(texture_2d* self, const string* name, int32_t x, int32_t y,
                                             int32_t width, int32_t height) {
    return self && save_picture(self, name, 1.0f, false, x, y, width, height);
}

uint32_t get_color__j__PZ10texture_2dii(texture_2d* self, int32_t x, int32_t y) {
    if (!self || !self->TEXTURE_CACHE_ENTRY || !self->TEXTURE_CACHE_ENTRY->page ||
        !self->TEXTURE_CACHE_ENTRY->page->texture)
        return 0;
    int32_t w = 0, h = 0;
    picture_size(self, &w, &h);
    if (x < 0 || x >= w) {
        log_printf(LOG_WARN, "Get color x value out of bounds");
        return 0;
    }
    if (y < 0 || y >= h) {
        log_printf(LOG_WARN, "Get color y value out of bounds");
        return 0;
    }
    ImagePtr picture(texture_2d_read_picture(self), image_data_destroy);
    if (!picture) return 0;
    const int32_t stored_row = picture->height - 1 - y;  // y counts from the top
    const uint8_t* p =
            picture->pixels + (static_cast<size_t>(stored_row) * picture->width + x) * picture->bytes_per_pixel;
    uint32_t r = p[0], g = p[0], b = p[0];  // a grey (alpha) texture: its level in all three
    if (picture->kind == TEXTURE_RGB || picture->kind == TEXTURE_RGBA) {
        g = p[1];
        b = p[2];
    } else if (picture->kind == TEXTURE_BGR) {
        r = p[2];
        g = p[1];
        b = p[0];
    }
    return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

}  // extern "C"
