// The display_2d draw step: picture to texture region, region to quad.
#include "objects/effects/display_2d_object.h"

#include <algorithm>

#include "objects/visual/picture_quad.h"
#include "renderers/mesh_records.h"

namespace {

// Nothing to show this frame.
int32_t show_nothing(display_2d* self) {
    self->base.native = {0, 0};
    visobj_2d_size_default_to_native(&self->base);
    return -1;
}

void give_back_region(display_2d* self) {
    if (!self->TEXTURE_CACHE_ENTRY) return;
    if (TextureManager* manager = process_texture_manager()) manager->free_region(self->TEXTURE_CACHE_ENTRY);
    self->TEXTURE_CACHE_ENTRY = nullptr;
}

// Whether the region was made for a picture of this kind and size.
bool region_fits(const TextureRegion& region, const ImageData& picture) {
    const int32_t border = (region.flags & kRegionBordered) ? 2 * kRegionBorder : 0;
    return static_cast<uint32_t>(region.kind) == picture.kind && region.width - border == picture.width &&
           region.height - border == picture.height;
}

// The object's region for the picture: kept when it fits, else given back and a new one allocated;
// native follows the picture. Null when none can be had.
TextureRegion* ensure_region(display_2d* self, const ImageData& picture, uint32_t flags) {
    if (self->TEXTURE_CACHE_ENTRY && !region_fits(*self->TEXTURE_CACHE_ENTRY, picture)) give_back_region(self);
    if (!self->TEXTURE_CACHE_ENTRY) {
        TextureManager* manager = process_texture_manager();
        if (manager)
            self->TEXTURE_CACHE_ENTRY =
                    manager->allocate_region(picture.kind, flags, picture.width, picture.height, nullptr, nullptr);
        if (!self->TEXTURE_CACHE_ENTRY) return nullptr;
    }
    self->base.native = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    visobj_2d_size_default_to_native(&self->base);
    return self->TEXTURE_CACHE_ENTRY;
}

// The quad over (0, 0)-(width, height) with the region's picture corners (the lower edge at y =
// height) and its material: unlit, no depth test or writes, white.
bool write_quad(display_2d* self, const TextureRegion& region) {
    visobj& v = self->base.base;
    if (!visobj_set_single_mesh_component(&v, kPrimitiveTriangleList, 4, 6)) return false;
    mesh_component& c = *v.mesh_components[0];
    if (!c.vertices || !c.indices) return false;
    const float u_lo = region.uv[0], v_lo = region.uv[1], u_hi = region.uv[6], v_hi = region.uv[7];
    write_picture_quad(c, self->base.size, u_lo, v_lo, u_hi, v_hi);
    use_region_material(c.material, region, u_lo, v_lo, u_hi, v_hi);
    return true;
}

}  // namespace

uint32_t display_2d_region_flags(const image_buffer* buffer) {
    uint32_t flags = kRegionMipmaps | kRegionBordered;
    if (buffer->FLIP_VERICAL) flags |= kRegionFlipV;
    if (buffer->FLIP_HORIZONTAL) flags |= kRegionFlipH;
    return flags;
}

extern "C" {

void C1__v__PZ10display_2d(display_2d* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->image_in = nullptr;
    self->TEXTURE_CACHE_ENTRY = nullptr;
    self->UPDATED = 0;
    self->base.base.RENDER_CALLBACK = display_2d_build_quad;
}

void D1__v__PZ10display_2d(display_2d* self) {
    if (!self) return;
    give_back_region(self);
    D1__v__PZ9visobj_2d(&self->base);
}

int32_t display_2d_build_quad(object* obj) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<display_2d*>(obj);
    image_buffer* buffer = self->image_in;
    if (!buffer) return show_nothing(self);
    if (!buffer->IMAGE_OUT && buffer->UPDATE_CALLBACK) buffer->UPDATE_CALLBACK(buffer->PARAM);
    const ImageData* picture = buffer->IMAGE_OUT;
    if (!picture) return show_nothing(self);

    TextureRegion* region = ensure_region(self, *picture, display_2d_region_flags(buffer));
    if (!region) return show_nothing(self);

    // Every frame: a source that produces pictures over time brings this one up to date. A picture
    // of another shape gets its own region now, so the upload always fits.
    if (buffer->UPDATE_CALLBACK) buffer->UPDATE_CALLBACK(buffer->PARAM);
    picture = buffer->IMAGE_OUT;
    if (!picture || !picture->pixels) return show_nothing(self);
    region = ensure_region(self, *picture, display_2d_region_flags(buffer));
    if (!region) return show_nothing(self);

    const bool page_without_texture = !region->page || !region->page->texture;
    if (page_without_texture || self->UPDATED < buffer->UPDATED || self->base.base.dirty) {
        self->UPDATED = buffer->UPDATED;
        self->base.base.dirty = false;
        TextureManager* manager = process_texture_manager();
        if (manager && manager->fill_region(region, picture->pixels) == 0) region->needs_fill = false;
    }
    return write_quad(self, *region) ? 0 : -1;
}
}
