// FileCacheEntry: the file cache's entry, the whole contents of one file in memory.
//
// Invariant: the bytes are written only by load(), under the entry's lock, before the state becomes
// 2 (loaded); once loaded they never change, so a reader that saw is_ready() may use data() and
// size() without locking for as long as it holds the entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/asset_cache.h"

class FileCacheEntry : public AssetCacheBase::Entry {
public:
    // Failure states load() stores (the cache's own states are 0 to 2).
    static constexpr int32_t kStateNotFound = 3;    // no file of that name, in any letter case
    static constexpr int32_t kStateEmptyName = 4;   // the entry's name is empty
    static constexpr int32_t kStateReadFailed = 5;  // the file could not be opened or read whole

    explicit FileCacheEntry(const std::u16string& name);

    // Reads the whole file named by the entry ('\' or '/' separators). When the exact name is
    // missing, the name is matched component by component without regard to case. True and state 2
    // when every byte was read; false and one of the failure states otherwise. An entry already
    // loaded answers true without reading again (its bytes may be in use).
    bool load() override;

    // The file's bytes once loaded; null before (and for an empty file).
    const uint8_t* data() const;
    // The number of bytes once loaded; 0 before.
    size_t size() const;

    // Whether the caller is content to have the file read in the background. Files are always read
    // synchronously on the thread that calls load() on this platform; the flag is kept for callers.
    bool asynchronous = false;

private:
    std::vector<uint8_t> bytes_;
};

// The file cache's entry for the path, created and stored when the path is not cached yet (the
// process's caseless file cache; null when the process has no caches). Not loaded by this call.
std::shared_ptr<FileCacheEntry> file_cache_acquire(const std::u16string& path);
