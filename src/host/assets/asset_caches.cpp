/*
 * Applies each group operation to the five caches in turn and gives access to the disk cache and
 * to the process-wide cache set. The caches share no lock, so a group operation is not atomic
 * across them. The disk cache is built under its own mutex on first use, and the process pointer
 * is a plain atomic that owns nothing.
 */
#include "host/assets/asset_caches.h"

#include <atomic>


void AssetCaches::set_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms) {
    file_cache.set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
    motion_cache.set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
    model_cache.set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
    texture_cache.set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
    image_cache.set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
}

void AssetCaches::purge(int32_t max_age) {
    file_cache.purge(max_age);
    model_cache.purge(max_age);
    motion_cache.purge(max_age);
    image_cache.purge(max_age);
    texture_cache.purge(max_age);
}

bool AssetCaches::remove(const std::u16string& name) {
    // Every cache is asked, whatever the earlier ones answered.
    bool removed = file_cache.remove(name);
    // The call stands left of ||, so an earlier true cannot skip it.
    removed = model_cache.remove(name) || removed;
    removed = motion_cache.remove(name) || removed;
    removed = texture_cache.remove(name) || removed;
    removed = image_cache.remove(name) || removed;
    return removed;
}

bool AssetCaches::stop() {
    bool stopped = file_cache.stop();
    // The call comes before && so that a cache that failed to stop does not keep the others
    // running; one false still makes the result false.
    stopped = motion_cache.stop() && stopped;
    stopped = model_cache.stop() && stopped;
    stopped = texture_cache.stop() && stopped;
    stopped = image_cache.stop() && stopped;
    return stopped;
}

DiskCache& AssetCaches::disk_cache() {
    std::lock_guard<std::mutex> hold(disk_cache_lock_);
    if (!disk_cache_) disk_cache_ = std::make_unique<DiskCache>(DiskCache::folder_for(DiskCache::kDefaultName));
    // The mutex covers only the creation: the reference is used after it is released and is valid
    // until set_disk_cache replaces the object.
    return *disk_cache_;
}

void AssetCaches::set_disk_cache(std::unique_ptr<DiskCache> cache) {
    std::lock_guard<std::mutex> hold(disk_cache_lock_);
    disk_cache_ = std::move(cache);
}

namespace {
std::atomic<AssetCaches*> g_process_caches{nullptr};
}  // namespace

AssetCaches* process_asset_caches() { return g_process_caches.load(); }

void set_process_asset_caches(AssetCaches* caches) { g_process_caches.store(caches); }

void apply_asset_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms) {
    // The pointer is read once, so the null test and the call use the same value.
    if (AssetCaches* caches = process_asset_caches())
        caches->set_loader_delays(delay_when_empty_ms, delay_between_requests_ms);
}
