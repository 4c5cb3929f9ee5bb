// Image cache entries: where the bytes come from (thumbnail, file cache) and the decode.
#include "host/assets/image_cache.h"

#include <string>

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_load.h"
#include "platform/files/thumbnails.h"
#include "support/core/recursive_mutex.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"
#include "support/text/path_text.h"

namespace {

// Requests this small in both directions are served by the desktop's thumbnail when it has one.
constexpr int32_t kThumbnailLimit = 120;

}  // namespace

ImageCacheEntry::ImageCacheEntry(const std::u16string& name) : Entry(name) {}

ImageCacheEntry::~ImageCacheEntry() = default;

bool ImageCacheEntry::load() {
    MutexGuard hold(lock());
    if (state() == AssetCacheBase::kStateLoaded) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;

    ImageData* image = nullptr;
    if (max_width > 0 && max_height > 0 && max_width <= kThumbnailLimit && max_height <= kThumbnailLimit)
        image = thumbnail_image(name(), max_width, max_height);
    if (!image) {
        if (is_url(name()) || is_image_extension(name())) {
            int32_t failure = 0;
            std::shared_ptr<FileCacheEntry> file = file_cache_load(name(), &failure);
            if (!file) {
                set_state(failure);
                return false;
            }
            image = load_image_from_memory(name(), file->data(), file->size(), max_width, max_height);
        } else {
            image = thumbnail_image(name(), max_width, max_height);
        }
    }
    if (!image) {
        set_state(kStateNotDecodable);
        return false;
    }
    image_.reset(image);
    set_state(AssetCacheBase::kStateLoaded);
    return true;
}

std::u16string image_cache_key(const std::u16string& name, int32_t max_width, int32_t max_height) {
    if (max_width == 0 && max_height == 0) return name;
    std::string size = std::to_string(max_width) + "x" + std::to_string(max_height);
    return name + u'\u0001' + utf8_string_to_wide(size);
}

std::shared_ptr<ImageCacheEntry> image_cache_get(ImageCache& cache, const std::u16string& name, int32_t max_width,
                                                 int32_t max_height) {
    std::u16string key = image_cache_key(name, max_width, max_height);
    if (std::shared_ptr<ImageCacheEntry> found = cache.find(key)) return found;
    auto entry = std::make_shared<ImageCacheEntry>(name);
    entry->max_width = max_width;
    entry->max_height = max_height;
    return cache.insert_as(key, entry);
}

std::shared_ptr<ImageCacheEntry> image_cache_get(const std::u16string& name, int32_t max_width, int32_t max_height) {
    AssetCaches* caches = process_asset_caches();
    return caches ? image_cache_get(caches->image_cache, name, max_width, max_height) : nullptr;
}
