// Construction and destruction of the texture classes, and loading a texture_2d from a picture file.
//
// Invariant: after any routine here a texture_2d's TEXTURE is null or the page texture of the region
// it owns.
#include "objects/gpu/texture_objects.h"

#include <cassert>
#include <memory>

#include "host/assets/file_cache_entry.h"
#include "objects/core/object_exports.h"
#include "renderers/renderer.h"
#include "support/core/error_log.h"
#include "support/images/image_files.h"

namespace {

// The texture record defaults after the header, with the kind of texture.
void init_texture_part(texture* base, int32_t type) {
    // The defaults go in first so that they cannot overwrite the kind stored after them.
    texture_object_init(base);
    base->TEXTURE_TYPE = type;
}

// Frees the owned region and clears what pointed into it.
void drop_region(texture_2d* self) {
    texture_2d_release(self);
    // texture_2d_release leaves TEXTURE alone, and it would otherwise still point at the page of
    // the freed region.
    self->base.TEXTURE = nullptr;
    self->base.has_mipmaps = false;
}

}  // namespace

void texture_2d_init(texture_2d* self) {
    // The object header is not constructed here; C1__v__PZ10texture_2d does that beforehand.
    // Calling this on a record that owns a region would lose the region, as the pointer is
    // overwritten without a free.
    init_texture_part(&self->base, 2);
    self->size = {0.0f, 0.0f};
    self->filename = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
}

void texture_2d_release(texture_2d* self) {
    // Together with the reset below, this makes a second release do nothing, so the destructor may
    // follow an earlier release.
    if (!self->TEXTURE_CACHE_ENTRY) return;
    region_free(self->TEXTURE_CACHE_ENTRY);
    self->TEXTURE_CACHE_ENTRY = nullptr;
}

void texture_2d_load(texture_2d* self) {
    // A null filename becomes an empty name, which drops the old picture and loads nothing.
    texture_2d_load_file(self, self->filename ? string_to_wstring(self->filename) : std::u16string());
}

void texture_2d_load_file(texture_2d* self, const std::u16string& name) {
    // The old region goes before the new name is even looked at, so a failed load never keeps
    // showing the previous picture. size is not reset here and changes only on success.
    drop_region(self);
    assert(!self->TEXTURE_CACHE_ENTRY && !self->base.TEXTURE);
    if (name.empty()) return;
    int32_t failure = 0;
    std::shared_ptr<FileCacheEntry> file = file_cache_load(name, &failure);
    if (!file) return;
    // The smart pointer destroys the decoded image on every return below; its pixels are needed
    // only until fill_region has run.
    std::unique_ptr<ImageData, void (*)(ImageData*)> image(
            load_image_from_memory(name, file->data(), file->size(), 0, 0), image_data_destroy);
    if (!image || !image->pixels) return;
    TextureManager* manager = process_texture_manager();
    if (!manager) return;
    TextureRegion* region = manager->allocate_dedicated_region(image->kind, kRegionMipmaps, image->width,
                                                               image->height, nullptr, nullptr);
    if (!region) return;
    // Without a page texture the pixels could not be drawn later either: the texture stays empty.
    if (manager->fill_region(region, image->pixels) != 0 || !region->page || !region->page->texture) {
        // The record does not hold the region yet, so the destructor would not find it and it has
        // to be given back here.
        manager->free_region(region);
        return;
    }
    region->needs_fill = false;
    Texture* page_texture = region->page->texture;
    // Ownership passes to the record only after the last check that can fail, so every earlier
    // return leaves both the entry and TEXTURE null.
    self->TEXTURE_CACHE_ENTRY = region;
    self->size = {static_cast<float>(region->width), static_cast<float>(region->height)};
    page_texture->name = name;
    self->base.TEXTURE = page_texture;
    self->base.has_mipmaps = page_texture->mipmaps;
}

bool texture_2d_from_image_source(texture_2d* self, const void* pixels, int32_t x, int32_t y, int32_t width,
                                  int32_t height) {
    Texture* device = self->base.TEXTURE;
    if (!device) {
        log_printf(LOG_ERROR, "Texture not yet created");
        return false;
    }
    // The size must match the whole device texture: with a 256 x 256 one, a 64 x 64 block is
    // refused even at (0, 0).
    if (width != device->width || height != device->height) {
        log_printf(LOG_WARN, "Texture does not yet support different sizes");
        return false;
    }
    Renderer* renderer = active_renderer();
    // A missing renderer or null pixels gives false before the upload is tried; update_texture
    // reports success as 0.
    return renderer && pixels && renderer->update_texture(device, x, y, width, height, pixels) == 0;
}

extern "C" {

void C1__v__PZ10texture_1d(texture_1d* self) {
    if (!self) return;
    object_construct(&self->base.base);
    init_texture_part(&self->base, 1);
    self->size = 0.0f;
    self->filename = nullptr;
}

void C1__v__PZ10texture_2d(texture_2d* self) {
    if (!self) return;
    object_construct(&self->base.base);
    // The shared routine fills everything after the header, so script textures and those embedded
    // in other records start out alike.
    texture_2d_init(self);
}

void C1__v__PZ10texture_3d(texture_3d* self) {
    if (!self) return;
    object_construct(&self->base.base);
    init_texture_part(&self->base, 3);
    self->size = {0.0f, 0.0f, 0.0f};
    self->filename = nullptr;
}

void D1__v__PZ10texture_2d(texture_2d* self) {
    if (!self) return;
    texture_2d_release(self);
    self->base.TEXTURE = nullptr;
}

void on_set_filename__v__PZ10texture_2d(texture_2d* self) {
    // The load runs at once and reads the filename member, so the new name must already be stored
    // when this is called.
    if (self) texture_2d_load(self);
}

void D1__v__PZ10texture_1d(texture_1d*) {}
void D1__v__PZ10texture_3d(texture_3d*) {}

}  // extern "C"
