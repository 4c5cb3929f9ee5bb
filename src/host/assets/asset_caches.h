// AssetCaches: the runtime's five asset caches, one per kind of asset, owned by the runtime context.
//
// File, motion and model caches key by file name without regard to case; the texture and image
// caches do too and keep several variants of one file. The group operations below act on all five.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "host/assets/asset_cache.h"
#include "host/assets/disk_cache.h"
#include "host/assets/file_cache_entry.h"
#include "host/assets/image_cache.h"
#include "host/assets/model_cache.h"
#include "host/assets/motion_cache.h"
#include "host/assets/texture_cache.h"

struct AssetCaches {
    CaselessAssetCache<FileCacheEntry> file_cache{kLockTimeoutMs, "file cache"};
    MotionCache motion_cache{kLockTimeoutMs, "motion cache"};
    ModelCache model_cache{kLockTimeoutMs, "model cache"};
    TextureCache texture_cache{kLockTimeoutMs, "texture cache"};
    ImageCache image_cache{kLockTimeoutMs, "image cache"};

    // Copies the two loader delays into every cache's loader thread.
    void set_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms);
    // The per-frame eviction: purges the file, model, motion, image and texture caches with max_age.
    void purge(int32_t max_age);
    // Removes the name from the file, model, motion, texture and image caches (every variant from the
    // last two); true when any of them held it.
    bool remove(const std::u16string& name);
    // Stops every cache's loader thread (at shutdown); true when all stopped.
    bool stop();

    // The disk cache of downloads, made on first use in the user's application-data folder (so a
    // run that downloads nothing creates no folder), or the one set_disk_cache gave.
    DiskCache& disk_cache();
    // Replaces the disk cache (tests point it at a folder of their own); null: the default again.
    void set_disk_cache(std::unique_ptr<DiskCache> cache);

private:
    std::mutex disk_cache_lock_;
    std::unique_ptr<DiskCache> disk_cache_;
};

// The process's caches: those of the runtime context, registered when the library starts (see
// host/startup/runtime_wiring.cpp); null before that and after the context is gone.
AssetCaches* process_asset_caches();
void set_process_asset_caches(AssetCaches* caches);

// The handler the TUNING object calls when a script assigns a loader delay: applies both values to
// the process's caches (nothing without them).
void apply_asset_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms);
