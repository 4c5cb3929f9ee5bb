// The image cache: decoded images kept by file name and requested size, so that every user of one
// file at one size shares one decode.
//
// Keys are the file name, followed, when a maximum width or height is given, by U+0001 and
// "<width>x<height>"; the cache ignores letter case. An entry is named by the plain file name and
// loads on the thread that asks (load) or on the cache's loader thread (request_load).
//
// Invariants:
// - An entry's image is written only under the entry's lock, before its state becomes 2 (loaded),
//   and never changes afterwards; a reader that saw is_loaded() may use image() while it holds the
//   entry.
// - States above 2 are final: 3 to 5 are the file cache's failures to read the file, 6 means no
//   decoder accepted the bytes; a failed entry is never loaded again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/assets/asset_cache.h"
#include "support/images/image_data.h"

class ImageCacheEntry : public AssetCacheBase::Entry {
public:
    static constexpr int32_t kStateNotDecodable = 6;

    // Not loaded, no limits, no image.
    explicit ImageCacheEntry(const std::u16string& name);
    ~ImageCacheEntry() override;

    // Decodes the named file shrunk to the limits. Requests of at most 120 x 120 (both limits given)
    // take the desktop's thumbnail when there is one; addresses and image files are read through the
    // file cache and decoded; any other name is asked for its thumbnail. True and state 2 when an
    // image is there; false with the failure state otherwise. Holds the entry's lock throughout, so
    // concurrent loads of one entry decode once.
    bool load() override;
    // True once the image is there (state 2).
    bool is_loaded() const;

    // The decoded image once loaded; null before and after a failure. Owned by the entry.
    const ImageData* image() const { return image_.get(); }

    // Limits of the request (0: none); set before the entry is shared.
    int32_t max_width = 0;
    int32_t max_height = 0;

private:
    struct ImageDeleter {
        void operator()(ImageData* image) const { image_data_destroy(image); }
    };
    std::unique_ptr<ImageData, ImageDeleter> image_;
};

// The caseless cache of image entries; removing a name removes every size of it.
class ImageCache : public CaselessAssetCache<ImageCacheEntry> {
public:
    using CaselessAssetCache::CaselessAssetCache;
    // Removes every entry of the file, whatever its size suffix; true when one was removed. Without
    // the map's write lock (its wait ran out) nothing is removed and the answer is false.
    bool remove_all_sizes(const std::u16string& name);
    bool remove(const std::u16string& name) override;
};

// The cache key of a file at a requested size.
std::u16string image_cache_key(const std::u16string& name, int32_t max_width, int32_t max_height);

// The cache's entry for the file at the size: the stored one, or a new one (not loaded) stored under
// the key; when another thread stores one first, that one. Null when the process has no caches.
std::shared_ptr<ImageCacheEntry> image_cache_get(const std::u16string& name, int32_t max_width, int32_t max_height);
// The same on a given cache.
std::shared_ptr<ImageCacheEntry> image_cache_get(ImageCache& cache, const std::u16string& name, int32_t max_width,
                                                 int32_t max_height);
