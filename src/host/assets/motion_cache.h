// The motion cache: motions decoded once per file and shared by the animation and 3D model objects.
//
// Keys are file names compared without regard to case; an entry keeps the name as given and reads
// the file under that name through the file cache (disk, package paths, addresses). It loads on the
// thread that asks (load) or on the cache's loader thread (request_load).
//
// Invariants:
// - An entry's motion is made only under the entry's lock, linked and given its rest matrices before
//   the state becomes 2 (loaded); it is never replaced afterwards and is destroyed with the entry.
//   Posing writes its bones' matrices, which only the main thread does.
// - States above 2 are final: 3 to 5 are the file cache's failures to read the file, 6 means the bytes
//   gave no motion; a failed entry is never loaded again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/assets/asset_cache.h"
#include "host/assets/decoded_file_entry.h"
#include "support/motions/motion.h"

class MotionCacheEntry : public DecodedFileEntry {
public:
    // Not loaded, no motion.
    explicit MotionCacheEntry(const std::u16string& name);
    ~MotionCacheEntry() override;


    // The motion once loaded; null before and after a failure. Owned by the entry.
    Motion* motion() const { return is_ready() ? motion_.get() : nullptr; }

private:
    // The file's motion by its extension, its bones linked and at rest.
    bool decode(const uint8_t* bytes, size_t size) override;

    std::unique_ptr<Motion> motion_;
};

// The caseless cache of motion entries.
using MotionCache = CaselessAssetCache<MotionCacheEntry>;

// The cache's entry for the path: the stored one, or a new one (state 0, not loaded) stored under the
// path. Null when the process has no caches.
std::shared_ptr<MotionCacheEntry> motion_cache_acquire(const std::u16string& path);
// The same on a given cache.
std::shared_ptr<MotionCacheEntry> motion_cache_acquire(MotionCache& cache, const std::u16string& path);
