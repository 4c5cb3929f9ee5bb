// Texture cache entries: the image through the image cache, the region through the texture manager.
#include "host/assets/texture_cache.h"

#include <string>

#include "host/assets/asset_caches.h"
#include "host/assets/image_cache.h"
#include "renderers/renderer.h"
#include "support/core/error_log.h"
#include "support/core/recursive_mutex.h"
#include "support/core/text_codecs.h"
#include "support/images/image_data.h"

namespace {

// Beyond this size (border included) an image is logged as larger than graphics cards handle well.
constexpr int32_t kRecommendedTextureSize = 1024;

}  // namespace

TextureCacheEntry::TextureCacheEntry(const std::u16string& name) : Entry(name) {}

TextureCacheEntry::~TextureCacheEntry() {
    // An entry that never loaded, or whose load failed, holds no region and gives nothing back.
    if (region_) region_free(region_);
}

bool TextureCacheEntry::load() {
    // Held for the whole load, so a second caller waits here, then finds the state already set and
    // no second region is allocated.
    MutexGuard hold(lock());
    if (state() == AssetCacheBase::kStateLoaded) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;

    TextureManager* manager = process_texture_manager();
    std::shared_ptr<ImageCacheEntry> image_entry = image_cache_get(name(), max_width, max_height);
    // The state stays as it was, so a later call tries again.
    if (!manager || !image_entry) return false;
    // Once a state above 2 is copied here, the next call stops at the check above without asking
    // the image cache again.
    if (!image_entry->load()) {
        set_state(image_entry->state());
        return false;
    }
    const ImageData& image = *image_entry->image();

    Renderer* renderer = active_renderer();
    // Both edges count, so the border adds twice its width to each dimension. It enters only the
    // size checks below; allocate_region gets the bare image size.
    const int32_t border = bordered ? 2 * kRegionBorder : 0;
    const int32_t width = image.width + border, height = image.height + border;
    if (width > kRecommendedTextureSize || height > kRecommendedTextureSize)
        log_wprintf(LOG_WARN, u"Size of '%ls' exceeds the recommended texture size for graphics card (1024x1024).",
                    name().c_str());
    uint32_t flags = mipmaps ? kRegionMipmaps : 0;
    // Dedicated wins over bordered: the region gets one of the two flags, never both. Without a
    // renderer the entry's own setting decides.
    if (renderer && renderer->prefers_dedicated_textures())
        flags |= kRegionDedicated;
    else if (bordered)
        flags |= kRegionBordered;
    // A device that reports no limit (0 or below) is not compared.
    const int32_t max_size = renderer ? renderer->max_texture_size() : 0;
    if (max_size > 0 && (width > max_size || height > max_size))
        log_wprintf(LOG_WARN, u"Size of '%ls' exceeds the maximum texture size for graphics card (%dx%d).",
                    name().c_str(), max_size, max_size);

    // No pixel callback is passed, unlike for glyph regions; the pixels are handed over by
    // fill_region below.
    TextureRegion* region = manager->allocate_region(image.kind, flags, image.width, image.height, nullptr, nullptr);
    if (!region) {
        set_state(ImageCacheEntry::kStateNotDecodable);
        return false;
    }
    manager->fill_region(region, image.pixels);
    // Stored before the state changes, so whoever sees the loaded state finds a region.
    region_ = region;
    set_state(AssetCacheBase::kStateLoaded);
    return true;
}

bool TextureCache::remove(const std::u16string& name) { return remove_key_variants(name); }

std::u16string texture_cache_key(const std::u16string& name, int32_t max_width, int32_t max_height, bool mipmaps) {
    // For example "a.png" with limits 64 and 0 and mipmaps gives "a.png", U+0001, "64x0", U+0001,
    // "M"; without limits or mipmaps the key is the plain name.
    std::u16string key = name;
    if (max_width != 0 || max_height != 0)
        key += u'\u0001' + utf8_string_to_wide(std::to_string(max_width) + "x" + std::to_string(max_height));
    if (mipmaps) key += u"\u0001M";
    return key;
}

std::shared_ptr<TextureCacheEntry> texture_cache_get(TextureCache& cache, const std::u16string& name,
                                                     int32_t max_width, int32_t max_height, bool mipmaps) {
    std::u16string key = texture_cache_key(name, max_width, max_height, mipmaps);
    if (std::shared_ptr<TextureCacheEntry> found = cache.find(key)) return found;
    // Named by the plain file name, not the key, because load() passes name() to the image cache.
    auto entry = std::make_shared<TextureCacheEntry>(name);
    entry->max_width = max_width;
    entry->max_height = max_height;
    entry->mipmaps = mipmaps;
    // The request fields are filled in by now, since storing the entry lets other threads reach
    // it.
    return cache.insert_as(key, entry);
}

std::shared_ptr<TextureCacheEntry> texture_cache_get(const std::u16string& name, int32_t max_width,
                                                     int32_t max_height, bool mipmaps) {
    AssetCaches* caches = process_asset_caches();
    return caches ? texture_cache_get(caches->texture_cache, name, max_width, max_height, mipmaps) : nullptr;
}
