// DecodedFileEntry: the base of cache entries whose asset is decoded from one file's bytes (models,
// motions): the file comes through the file cache, the subclass decodes it.
//
// Invariant: the asset is written only under the entry's lock, before the state becomes 2; states
// above 2 are final (3 to 5 the file cache's failures, 6 bytes no decoder accepted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/assets/asset_cache.h"

class DecodedFileEntry : public AssetCacheBase::Entry {
public:
    static constexpr int32_t kStateNotDecodable = 6;

    using Entry::Entry;

    // Reads the named file through the file cache and decodes it. True and state 2 when the asset is
    // there; false with the file's failure state (3 to 5) or 6 otherwise, at once for an entry that
    // failed before. Holds the entry's lock throughout, so concurrent loads decode once.
    bool load() override;
    bool is_loaded() const { return is_ready(); }

protected:
    // Makes and keeps the asset from the file's bytes; false when they cannot be decoded. Runs under
    // the entry's lock.
    virtual bool decode(const uint8_t* bytes, size_t size) = 0;
};
