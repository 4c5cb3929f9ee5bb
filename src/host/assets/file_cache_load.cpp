// The loaded file cache entry of a path, or its failure state.
#include "host/assets/file_cache_load.h"

std::shared_ptr<FileCacheEntry> file_cache_load(const std::u16string& path, int32_t* failure) {
    std::shared_ptr<FileCacheEntry> file = file_cache_acquire(path);
    if (!file) {
        *failure = FileCacheEntry::kStateReadFailed;
        return nullptr;
    }
    if (!file->is_ready() && !file->load()) {
        *failure = file->state();
        return nullptr;
    }
    return file;
}
