// DiskCache: the folder where downloaded files are kept, with the index that maps each address to
// the file holding its bytes, so that an address is fetched once and not again after a restart.
//
// Index file: the folder followed by ".index"; all numbers 32-bit unsigned big-endian: the record
// count, then per record the key (the address) and the value (the cached file's full path), each as
// a length and one byte per UTF-16 code unit, then two words that are read and ignored (written 0).
//
// Invariants:
// - Every value in the index names a file directly inside the folder called "quorel_" and 15 letters
//   or digits; records read from the index file that do not are dropped, so an edited index cannot
//   point an address at any other file.
// - The index is read when the cache is made and written back (whole, through a temporary file and a
//   rename) after every mapping added, so the cache survives a restart.
// - The folder ends in "/". The index is touched only under the lock.
#pragma once

#include <map>
#include <string>

#include "support/core/recursive_mutex.h"

class DiskCache {
public:
    // The folder's name under the user's application-data folder.
    static constexpr const char16_t* kDefaultName = u"Vosk Tidewell/.quorel_cache";

    // The cache in the folder (a "/" is added when missing): creates the folder and every missing
    // folder on its way, then reads the index.
    explicit DiskCache(const std::u16string& folder);
    // The cache named name under the user's application-data folder.
    static std::u16string folder_for(const std::u16string& name);

    // The cached file of the address, or empty.
    std::u16string find(const std::u16string& key);
    // Maps the address to the file when the address has no mapping yet (an existing one stays), then
    // writes the index back. A value that is not one of the cache's own file names is refused.
    void add(const std::u16string& key, const std::u16string& value);
    // A fresh name in the folder ("quorel_" and 15 random letters or digits) that no file has yet.
    std::u16string make_file_name();
    // Reads the index file into the index: 0, or -1 when there is none or it cannot be read (logged
    // at WARN, except a missing file). Records read before a cut in the file are kept.
    int read_index();
    // Writes the index file; false (logged at WARN) when it cannot be written.
    bool write_index();
    // Whether the path names one of the cache's own files (see the invariants).
    bool owns_file(const std::u16string& path) const;

    const std::u16string& folder() const { return folder_; }
    std::u16string index_path() const { return folder_ + u".index"; }

private:
    std::u16string folder_;
    std::map<std::u16string, std::u16string> index_;
    RecursiveMutex lock_;
};
