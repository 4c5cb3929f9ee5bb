// FileCacheEntry: the file cache's entry, the whole contents of one path in memory.
//
// A path names a file on disk, a resource inside a resource package ("games/app.qrl/images/a.png",
// or any open package that lists it), or an http(s) address, which is downloaded once and then kept
// in the disk cache of downloads.
//
// Invariants:
// - The bytes are written only under the entry's lock, before the state becomes 2 (loaded); once
//   loaded they never change, so a reader that saw is_ready() may use data() and size() without
//   locking for as long as it holds the entry.
// - Loaded bytes are always followed by one 0 byte that size() does not count (text parses in place);
//   an empty file has a one-byte buffer holding that 0.
// - States 3 to 6 are final: load() answers false at once without touching the disk or the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/asset_cache.h"

class FileCacheEntry : public AssetCacheBase::Entry {
public:
    // Failure states (the cache's own states are 0 to 2).
    static constexpr int32_t kStateNotFound = 3;      // no file of that name, in any letter case
    static constexpr int32_t kStateEmptyName = 4;     // the path is empty
    static constexpr int32_t kStateReadFailed = 5;    // the file could not be read whole
    static constexpr int32_t kStateNotDecodable = 6;  // set by entries that decode the bytes

    explicit FileCacheEntry(const std::u16string& name);

    // The bytes of the entry's path, tried in this order: an address's copy in the disk cache; the
    // package a path runs through (".qrl/" or ".qrb/"), loaded and opened; the open packages, newest
    // first; an address's download (then kept in the disk cache); the file on disk. True and state 2
    // when loaded. Holds the entry's lock throughout, so two threads loading one entry load it once.
    bool load() override;

    // Reads the disk file at path (any letter case when the exact name is missing) into the entry:
    // true and state 2, or false with state 3 (missing), 4 (empty path) or 5 (short read).
    bool read_file(const std::u16string& path);
    // Writes the entry's bytes to the disk file at path (created 0600 or truncated; the case given
    // is kept), with the entry's time as its modification time when known. False (and no file left)
    // when it cannot be written whole.
    bool write_file(const std::u16string& path);
    // For producers that make the bytes themselves (album art): stores them with state 2.
    void set_bytes(std::vector<uint8_t> bytes, int64_t time);

    // The bytes once loaded (followed by a 0 byte); null before.
    const uint8_t* data() const;
    // The number of bytes once loaded; 0 before.
    size_t size() const;
    // Seconds since 1970: the file's modification time, the resource's stamp or the download's
    // Last-Modified time; -1 when unknown.
    int64_t time() const { return time_; }

    // Whether the caller is content to have the file read in the background. Files are always read
    // synchronously on the thread that calls load(); the flag is kept for callers.
    bool asynchronous = false;

private:
    // Takes the bytes (without the 0 byte) and publishes state 2.
    void store(std::vector<uint8_t> bytes, int64_t time);
    // Steps of load() for a path through a package and for an address.
    void open_package_of_path();
    bool load_from_disk_cache();
    bool download();

    std::vector<uint8_t> bytes_;  // the bytes and one 0 byte
    int64_t time_ = -1;
};

// The file cache's entry for the path, created and stored when the path is not cached yet (the
// process's caseless file cache; null when the process has no caches). Not loaded by this call.
std::shared_ptr<FileCacheEntry> file_cache_acquire(const std::u16string& path);

// The file cache's entry for the path, loaded: for the caches that decode a file's bytes. Null when
// it cannot be loaded, with *failure_state its failure state (3 to 5; 5 when the process has no
// caches).
std::shared_ptr<FileCacheEntry> file_cache_load(const std::u16string& path, int32_t* failure_state);

// Reads a file through the file cache for the package writer: true with its bytes and time.
bool read_file_for_package(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time);
