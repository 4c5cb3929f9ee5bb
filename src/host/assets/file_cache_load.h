// Reading a path's bytes through the file cache for the caches that decode them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/assets/file_cache_entry.h"

// The file cache's entry for the path, loaded (read now when it was not yet). Null when the bytes
// cannot be had, with *failure set to the entry's failure state (5 when the process has no caches).
std::shared_ptr<FileCacheEntry> file_cache_load(const std::u16string& path, int32_t* failure);
