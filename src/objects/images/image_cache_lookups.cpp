// The remembered cache lookups of the image objects.
#include "objects/images/image_cache_lookups.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "objects/images/image_objects.h"

namespace {

// One remembered lookup: what was asked, of which cache, when, and the answer.
template <class Entry>
struct Lookup {
    const AssetCacheBase* cache = nullptr;
    uint64_t removals = 0;
    std::u16string name;
    int32_t max_width = 0, max_height = 0;
    bool mipmaps = false;
    std::weak_ptr<Entry> entry;
};

struct ImageLookups {
    Lookup<ImageCacheEntry> image;
    Lookup<TextureCacheEntry> texture;
};

// By object; the objects' own records cannot grow (compiled classes extend them).
std::unordered_map<const image*, ImageLookups>& lookups() {
    static auto* made = new std::unordered_map<const image*, ImageLookups>();
    return *made;
}

bool same_name(const std::u16string& remembered, const string* name) {
    const size_t size = name ? name->size() : 0;
    return remembered.size() == size && (size == 0 || std::equal(remembered.begin(), remembered.end(), name->data()));
}

// The remembered entry when it still answers the request, else null.
template <class Entry>
std::shared_ptr<Entry> remembered(const Lookup<Entry>& lookup, const AssetCacheBase& cache, const image* self,
                                  bool mipmaps) {
    if (lookup.cache != &cache || lookup.removals != cache.removal_count() || lookup.max_width != self->max_width ||
        lookup.max_height != self->max_height || lookup.mipmaps != mipmaps || !same_name(lookup.name, self->filename))
        return nullptr;
    std::shared_ptr<Entry> entry = lookup.entry.lock();
    if (entry) entry->touch();
    return entry;
}

// Asks the cache (through get) and remembers the answer. The removal count is read before the
// lookup, so a removal during it makes the next frame ask again.
template <class Entry, class Get>
std::shared_ptr<Entry> ask(Lookup<Entry>& lookup, const AssetCacheBase& cache, const image* self, bool mipmaps,
                           Get get) {
    const uint64_t removals = cache.removal_count();
    std::u16string name = string_to_wstring(self->filename);
    if (name.empty()) return nullptr;
    std::shared_ptr<Entry> entry = get(name);
    lookup = Lookup<Entry>{&cache, removals, std::move(name), self->max_width, self->max_height, mipmaps, entry};
    return entry;
}

}  // namespace

std::shared_ptr<ImageCacheEntry> image_cache_entry_of(image* self, ImageCache& cache) {
    Lookup<ImageCacheEntry>& lookup = lookups()[self].image;
    if (auto entry = remembered(lookup, cache, self, false)) return entry;
    return ask(lookup, cache, self, false, [&](const std::u16string& name) {
        return image_cache_get(cache, name, self->max_width, self->max_height);
    });
}

std::shared_ptr<TextureCacheEntry> texture_cache_entry_of(image* self, TextureCache& cache, bool mipmaps) {
    Lookup<TextureCacheEntry>& lookup = lookups()[self].texture;
    if (auto entry = remembered(lookup, cache, self, mipmaps)) return entry;
    return ask(lookup, cache, self, mipmaps, [&](const std::u16string& name) {
        return texture_cache_get(cache, name, self->max_width, self->max_height, mipmaps);
    });
}

void image_forget_cache_entries(const image* self) { lookups().erase(self); }
