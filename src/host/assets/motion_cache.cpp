// Motion cache entries: the file's bytes from the file cache, decoded, linked and put at rest.
#include "host/assets/motion_cache.h"

#include "host/assets/asset_caches.h"
#include "support/motions/motion_files.h"

MotionCacheEntry::MotionCacheEntry(const std::u16string& name) : DecodedFileEntry(name) {}

MotionCacheEntry::~MotionCacheEntry() = default;

bool MotionCacheEntry::decode(const uint8_t* bytes, size_t size) {
    std::unique_ptr<Motion> motion = motion_load(name(), bytes, size);
    if (!motion) return false;
    motion->link_bones();
    motion->compute_base_matrices();
    motion_ = std::move(motion);
    return true;
}

std::shared_ptr<MotionCacheEntry> motion_cache_acquire(MotionCache& cache, const std::u16string& path) {
    return cache.create(path);
}

std::shared_ptr<MotionCacheEntry> motion_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? motion_cache_acquire(caches->motion_cache, path) : nullptr;
}
