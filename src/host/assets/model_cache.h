// The model cache: loaded models kept by file name, so that every visual object showing one model
// file shares one Model.
//
// Keys ignore letter case ("Ship.b3d" and "ship.B3D" are one entry); the entry keeps the name it was
// first asked for and reads the file by that name through the file cache, which finds a disk file
// whatever the case of its name. Users pin their entries (not evictable) and load them on their own
// thread; the cache never queues a model for its loader thread.
//
// Invariants:
// - An entry's model is written only under the entry's lock, before its state becomes 2 (loaded),
//   and is never changed afterwards: users share it read-only and change only clones.
// - States above 2 are final: 3 to 5 are the file cache's failures to read the file, 6 means the
//   bytes gave no model; a failed entry is not loaded again until its name leaves the cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/assets/asset_cache.h"
#include "host/assets/decoded_file_entry.h"
#include "support/models/model.h"

class ModelCacheEntry : public DecodedFileEntry {
public:
    // Not loaded, no model.
    explicit ModelCacheEntry(const std::u16string& name);
    ~ModelCacheEntry() override;


    // The model once loaded; null before and after a failure. Owned by the entry.
    const Model* model() const { return model_.get(); }

private:
    // The file's model by its extension.
    bool decode(const uint8_t* bytes, size_t size) override;

    std::unique_ptr<Model> model_;
};

using ModelCache = CaselessAssetCache<ModelCacheEntry>;

// The cache's entry for the path: the stored one, or a new one (not loaded, not queued) stored under
// it. Null when the process has no caches.
std::shared_ptr<ModelCacheEntry> model_cache_acquire(const std::u16string& path);
// The same on a given cache.
std::shared_ptr<ModelCacheEntry> model_cache_acquire(ModelCache& cache, const std::u16string& path);
