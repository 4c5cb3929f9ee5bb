// The texture cache: image files turned into texture-manager regions, kept by file name, maximum
// size and mipmaps, so that every user of one file in one form shares one region.
//
// Keys are the file name, then U+0001 and "<width>x<height>" when a maximum width or height is given,
// then U+0001 and "M" when mipmaps are asked; the cache ignores letter case and removing a name
// removes every variant. An entry is named by the plain file name; its pixels come from the image
// cache and its region from the process's texture manager.
//
// Invariants:
// - An entry's region is set only under the entry's lock, before its state becomes 2 (loaded), and
//   stays until the entry is destroyed, which gives it back to the texture manager.
// - States above 2 are final failures copied from the image entry.
// - Loads upload to the device: they run where the renderer may be used (the main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/assets/asset_cache.h"
#include "renderers/texture_manager.h"

class TextureCacheEntry : public AssetCacheBase::Entry {
public:
    // Not loaded, no limits, no mipmaps, bordered, no region.
    explicit TextureCacheEntry(const std::u16string& name);
    // Gives the region back to the process's texture manager.
    ~TextureCacheEntry() override;

    // Loads the image (through the image cache, on this thread) and packs it into a region filled
    // with its pixels. Images beyond 1024 pixels (border included) are logged, and so are images
    // beyond the device's maximum texture size; both are still packed. True and state 2 when the
    // region is there; false with the image entry's failure state, or false and state unchanged
    // when there is no texture manager.
    bool load() override;
    // True once the region is there (state 2).
    bool is_loaded() const { return is_ready(); }

    // The region once loaded; null before. Owned by the texture manager, given back by the entry.
    TextureRegion* region() const { return region_; }

    // The request; set before the entry is shared.
    int32_t max_width = 0;
    int32_t max_height = 0;
    bool mipmaps = false;
    bool bordered = true;

private:
    TextureRegion* region_ = nullptr;
};

// The caseless cache of texture entries; removing a name removes all of its variants.
class TextureCache : public CaselessAssetCache<TextureCacheEntry> {
public:
    using CaselessAssetCache::CaselessAssetCache;
    // True when at least one variant of the name was removed.
    bool remove(const std::u16string& name) override;
};

// The cache key of a file at a maximum size, with or without mipmaps.
std::u16string texture_cache_key(const std::u16string& name, int32_t max_width, int32_t max_height, bool mipmaps);

// The cache's entry for the file in that form: the stored one, or a new one (not loaded) stored under
// the key; when another thread stores one first, that one. Null when the process has no caches.
std::shared_ptr<TextureCacheEntry> texture_cache_get(const std::u16string& name, int32_t max_width,
                                                     int32_t max_height, bool mipmaps);
// The same on a given cache.
std::shared_ptr<TextureCacheEntry> texture_cache_get(TextureCache& cache, const std::u16string& name,
                                                     int32_t max_width, int32_t max_height, bool mipmaps);
