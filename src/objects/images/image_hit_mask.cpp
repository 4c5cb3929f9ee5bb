// The image family's alpha-tested hit mask and its precise hit test.
//
// The mask is built from the picture exactly as it is drawn (the image cache entry with the object's
// size limits), so its size is the object's native size and a point scaled by native always indexes
// inside it. It is built lazily, on the first precise test after filename or is_alpha_tested changed.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/assets/asset_caches.h"
#include "objects/images/image_objects.h"
#include "support/geometry/visual_matrix.h"

namespace {

constexpr uint8_t kGreyThreshold = 60;
constexpr uint8_t kAlphaThreshold = 64;

// The mask from the cache's picture; null when there is none (not there, or not alpha tested).
ImageHitMask* build_for(image* self) {
    if (!self->is_alpha_tested) return nullptr;
    std::u16string name = string_to_wstring(self->filename);
    if (name.empty()) return nullptr;
    AssetCaches* caches = process_asset_caches();
    if (!caches) return nullptr;
    auto entry = image_cache_get(caches->image_cache, name, self->max_width, self->max_height);
    if (!entry || !caches->image_cache.load_now(entry) || !entry->image()) return nullptr;
    return image_hit_mask_build(*entry->image());
}

}  // namespace

ImageHitMask* image_hit_mask_build(const ImageData& picture) {
    int32_t channels = picture.bytes_per_pixel;
    if (channels != 1 && channels != 4) return nullptr;
    if (picture.width <= 0 || picture.height <= 0 || !picture.pixels) return nullptr;
    const int64_t pixels = static_cast<int64_t>(picture.width) * picture.height;
    const size_t words = static_cast<size_t>((pixels + 31) / 32);
    const size_t bytes = offsetof(ImageHitMask, words) + words * sizeof(uint32_t);
    auto* mask = static_cast<ImageHitMask*>(std::calloc(1, bytes));
    if (!mask) return nullptr;
    mask->width = picture.width;
    mask->height = picture.height;
    const int32_t offset = channels == 4 ? 3 : 0;
    const uint8_t threshold = channels == 4 ? kAlphaThreshold : kGreyThreshold;
    for (int32_t row = 0; row < picture.height; ++row) {
        // Mask row 0 is the picture's top row, which is stored last.
        const uint8_t* stored =
                picture.pixels + static_cast<size_t>(picture.height - 1 - row) * picture.width * channels;
        for (int32_t column = 0; column < picture.width; ++column) {
            if (stored[static_cast<size_t>(column) * channels + offset] <= threshold) continue;
            const size_t n = static_cast<size_t>(row) * picture.width + column;
            mask->words[n / 32] |= 1u << (n % 32);
        }
    }
    return mask;
}

void image_hit_mask_free(void* mask) { std::free(mask); }

bool image_hit_mask_test(const ImageHitMask* mask, int32_t x, int32_t y) {
    if (!mask || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return false;
    const size_t n = static_cast<size_t>(y) * mask->width + x;
    return (mask->words[n / 32] >> (n % 32)) & 1u;
}

bool image_hit_test(object* obj, float x, float y) {
    if (!obj) return false;
    auto* self = reinterpret_cast<image*>(obj);
    if (self->hit_mask_dirty) {
        self->hit_mask_dirty = false;
        image_hit_mask_free(self->hit_mask);
        self->hit_mask = build_for(self);
    }
    const vec2 size = self->base.size, native = self->base.native;
    if (size.x == 0 || size.y == 0) return false;
    mat4 inverse;
    mat4_inverse_affine(&self->base.base.world_matrix, &inverse);
    vec3 p{x, y, 0};
    mat4_transform_point(&inverse, &p);
    // Floor rather than truncation: points just left of or above the picture stay outside it.
    const double fx = std::floor(static_cast<double>(native.x) / size.x * p.x);
    const double fy = std::floor(static_cast<double>(native.y) / size.y * p.y);
    if (!(fx >= 0 && fx < native.x && fy >= 0 && fy < native.y)) return false;
    const auto* mask = static_cast<const ImageHitMask*>(self->hit_mask);
    if (!mask) {
        // No mask: hit only when nothing is to be tested against, never for a missing picture.
        if (!self->is_alpha_tested || string_to_wstring(self->filename).empty()) return true;
        AssetCaches* caches = process_asset_caches();
        if (!caches) return false;
        auto entry = image_cache_get(caches->image_cache, string_to_wstring(self->filename), self->max_width,
                                     self->max_height);
        return entry && entry->is_loaded();
    }
    return image_hit_mask_test(mask, static_cast<int32_t>(fx), static_cast<int32_t>(fy));
}
