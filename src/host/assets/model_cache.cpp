// Model cache entries: the file's bytes from the file cache, then the model reader by extension.
#include "host/assets/model_cache.h"

#include "host/assets/asset_caches.h"
#include "support/models/model_files.h"

ModelCacheEntry::ModelCacheEntry(const std::u16string& name) : DecodedFileEntry(name) {}

ModelCacheEntry::~ModelCacheEntry() = default;

bool ModelCacheEntry::decode(const uint8_t* bytes, size_t size) {
    std::unique_ptr<Model> model = load_model_by_extension(name(), bytes, size);
    if (!model) return false;
    model_ = std::move(model);
    return true;
}

std::shared_ptr<ModelCacheEntry> model_cache_acquire(ModelCache& cache, const std::u16string& path) {
    return cache.create(path);
}

std::shared_ptr<ModelCacheEntry> model_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? model_cache_acquire(caches->model_cache, path) : nullptr;
}
