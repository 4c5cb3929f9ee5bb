// Motion cache entries: the file's bytes from the file cache, decoded, linked and put at rest.
#include "host/assets/motion_cache.h"

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "support/core/recursive_mutex.h"
#include "support/motions/motion_files.h"

MotionCacheEntry::MotionCacheEntry(const std::u16string& name) : Entry(name) {}

MotionCacheEntry::~MotionCacheEntry() = default;

bool MotionCacheEntry::load() {
    MutexGuard hold(lock());
    if (state() == AssetCacheBase::kStateLoaded) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;

    int32_t failure = 0;
    std::shared_ptr<FileCacheEntry> file = file_cache_load(name(), &failure);
    if (!file) {
        set_state(failure);
        return false;
    }
    std::unique_ptr<Motion> motion = motion_load(name(), file->data(), file->size());
    if (!motion) {
        set_state(kStateNotDecodable);
        return false;
    }
    motion->link_bones();
    motion->compute_base_matrices();
    motion_ = std::move(motion);
    set_state(AssetCacheBase::kStateLoaded);
    return true;
}

std::shared_ptr<MotionCacheEntry> motion_cache_acquire(MotionCache& cache, const std::u16string& path) {
    return cache.create(path);
}

std::shared_ptr<MotionCacheEntry> motion_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? motion_cache_acquire(caches->motion_cache, path) : nullptr;
}
