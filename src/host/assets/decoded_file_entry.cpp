// The shared load of file-decoding cache entries.
#include "host/assets/decoded_file_entry.h"

#include <memory>

#include "host/assets/file_cache_entry.h"
#include "support/core/recursive_mutex.h"

bool DecodedFileEntry::load() {
    MutexGuard hold(lock());
    // These tests come after the lock is taken: a thread that waited out another's load finds its
    // result here instead of decoding again. States 0 and 1 both pass on to the load.
    if (state() == AssetCacheBase::kStateLoaded) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;

    int32_t failure = 0;
    std::shared_ptr<FileCacheEntry> file = file_cache_load(name(), &failure);
    if (!file) {
        set_state(failure);
        return false;
    }
    if (!decode(file->data(), file->size())) {
        set_state(kStateNotDecodable);
        return false;
    }
    set_state(AssetCacheBase::kStateLoaded);
    return true;
}
