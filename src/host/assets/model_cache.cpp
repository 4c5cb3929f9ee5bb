// Model cache entries: the file's bytes from the file cache, then the model reader by extension.
#include "host/assets/model_cache.h"

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "support/core/recursive_mutex.h"
#include "support/models/model_files.h"

ModelCacheEntry::ModelCacheEntry(const std::u16string& name) : Entry(name) {}

ModelCacheEntry::~ModelCacheEntry() = default;

bool ModelCacheEntry::load() {
    MutexGuard hold(lock());
    if (state() == AssetCacheBase::kStateLoaded) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;

    int32_t failure = 0;
    std::shared_ptr<FileCacheEntry> file = file_cache_load(name(), &failure);
    if (!file) {
        set_state(failure);
        return false;
    }
    std::unique_ptr<Model> model = load_model_by_extension(name(), file->data(), file->size());
    if (!model) {
        set_state(kStateNotDecodable);
        return false;
    }
    model_ = std::move(model);
    set_state(AssetCacheBase::kStateLoaded);
    return true;
}

std::shared_ptr<ModelCacheEntry> model_cache_acquire(ModelCache& cache, const std::u16string& path) {
    return cache.create(path);
}

std::shared_ptr<ModelCacheEntry> model_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? model_cache_acquire(caches->model_cache, path) : nullptr;
}
