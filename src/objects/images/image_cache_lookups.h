// The cache entries an image object shows, asked of the image and texture caches once and
// remembered beside the object: while the object names the same file at the same limits and no
// entry has left the cache since, the remembered entry is the one a lookup would answer, so a frame
// does not build, lower and search the key text again. A remembered entry is touched as a lookup
// touches it, so it ages in the cache exactly as before.
//
// Invariants: only weak references are kept (an entry the cache let go of and nobody holds is
// gone, and then looked up again); main thread only, like the draw steps that ask.
#pragma once

#include <memory>

#include "host/assets/image_cache.h"
#include "host/assets/texture_cache.h"

struct image;

// The image cache's entry for the object's file and limits (null for an empty name).
std::shared_ptr<ImageCacheEntry> image_cache_entry_of(image* self, ImageCache& cache);
// The texture cache's entry for the object's file, limits and mipmaps (null for an empty name).
std::shared_ptr<TextureCacheEntry> texture_cache_entry_of(image* self, TextureCache& cache, bool mipmaps);
// Forgets what the object remembered (its destructor).
void image_forget_cache_entries(const image* self);
