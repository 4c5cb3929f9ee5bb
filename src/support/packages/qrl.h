// Qrl: one resource package, a set of named resources with a manifest, coded as EBML elements.
//
// A package is read from bytes in memory that it does not copy: whoever opens it hands over a
// keep-alive reference to the owner of those bytes, which the package holds until it is closed, so the
// bytes cannot go while it can still read them. A package opened under a name joins the process-wide
// list of open packages, which the file cache asks, newest first, for every path it loads.
//
// One package may be held by several users at once (the file cache and script objects reuse an open
// package of the same name). Each qrl_open_memory answer and each new_qrl counts one hold; close()
// gives one back and the last one closes the package: it leaves the list and lets its bytes go.
//
// Invariants:
// - Manifest keys are names in key form (normalize_resource_path), prefixed with the key form of the
//   package name and "/" when the package was opened with prefixing.
// - The manifest, the element reader and the current entry are touched only under the package's lock.
// - Lock order: the list of open packages, then a package.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/core/recursive_mutex.h"
#include "support/packages/ebml_stream.h"

// Element ids of the package format.
namespace qrl_ids {
constexpr uint32_t kHeader = 0x1A45DFA3, kDocType = 0x4282, kDocTypeVersion = 0x4287;
constexpr uint32_t kSources = 0x11A2CF79, kSource = 0x328E8B;
constexpr uint32_t kManifest = 0x1911CED7, kEntry = 0x7D16;
constexpr uint32_t kName = 0x83, kLoadOnDemand = 0xBA, kLoadAlwaysOnDemand = 0xBB, kUncompressedSize = 0xF0;
constexpr uint32_t kTimeStamp = 0xF1, kOffset = 0xF2, kCompressed = 0xB8, kEncrypted = 0xB9;
constexpr uint32_t kThumbnail = 0x6305, kKeywords = 0x7D10, kKeyword = 0x84;
constexpr uint32_t kData = 0x155C03FA, kResource = 0x612D, kBytes = 0x546C;
}  // namespace qrl_ids

class Qrl {
public:
    // Manifest entry flags.
    static constexpr int32_t kLoadOnDemand = 0x1;
    static constexpr int32_t kLoadAlwaysOnDemand = 0x2;
    static constexpr int32_t kCompressed = 0x100;
    static constexpr int32_t kEncrypted = 0x200;

    struct ManifestEntry {
        std::u16string name;
        int32_t flags = 0;
        int64_t uncompressed_size = 0;
        int64_t offset = -1;  // of the Resource element from the package's base; -1 when none
        std::u16string thumbnail;
        std::vector<std::u16string> keywords;
        int64_t time_stamp = -1;
        // Writer side only: the bytes to write. has_data distinguishes an empty resource (written with
        // an empty Resource element, so that it reads back) from an entry without bytes.
        bool has_data = false;
        std::vector<uint8_t> data;
    };

    // An empty package named name (not listed); modified clear.
    explicit Qrl(const std::u16string& name);
    // Leaves the list of open packages if still in it.
    ~Qrl();
    Qrl(const Qrl&) = delete;
    Qrl& operator=(const Qrl&) = delete;

    const std::u16string& name() const { return name_; }

    // Reads the package's elements from its input. True when the input ended at an element boundary.
    bool read_manifest(bool prefix);

    // Reads the resource of the name (any case, either slash) under the package's lock: true with its
    // bytes and its entry's time stamp (time may be null). An empty resource gives an empty buffer; an
    // entry whose Resource element has no content answers true and leaves bytes as they were. False
    // when absent (silently) or unreadable (logged).
    bool getResource(const std::u16string& name, std::vector<uint8_t>* bytes, int64_t* time = nullptr);

    // Where the package's resources are placed from: the offset of its Data element's payload in its
    // bytes, 0 when it has none (a single Resource element read as a package).
    int64_t base();

    // Gives back one hold; the last one takes the package off the list and lets go of its bytes.
    void close();

    // --- writer (see qrl_writer.cpp) ---
    // Adds an entry with a copy of the bytes (an empty resource when count is 0) unless one of that
    // name exists; the added entry, or none, becomes the current entry. Sets modified.
    void add_resource_data(int32_t flags, const std::u16string& name, const uint8_t* bytes, size_t count, int64_t time);
    // Adds an entry whose bytes come from the file of that name through the file reader hook (load
    // now), or without bytes (load on demand, or the file is missing: logged).
    void add_resource_from_file(int32_t flags, const std::u16string& name);
    // The current entry's thumbnail or one more keyword; nothing without a current entry.
    void set_thumbnail(const std::u16string& name);
    void add_keyword(const std::u16string& keyword);
    // Erases the entry of the name if present; sets modified in any case.
    void remove_resource(const std::u16string& name);
    void add_file_source(const std::u16string& name);
    // Writes the package to the file of its name when modified; true when written or nothing to do.
    bool write();

    // Read-only views, for listing (copies taken under the lock).
    // A copy of the entry of the name (any case, either slash); false when absent.
    bool find_entry(const std::u16string& name, ManifestEntry* out);
    std::vector<std::u16string> resource_names();
    std::vector<std::u16string> folders();
    std::vector<std::u16string> sources();
    bool modified();
    std::string doc_type();

private:
    friend std::shared_ptr<Qrl> qrl_open_memory(const std::u16string&, const uint8_t*, size_t, bool,
                                                std::shared_ptr<const void>);
    friend std::shared_ptr<Qrl> new_qrl(const std::u16string&);

    // Adds the name's parent folders to the folder list.
    void add_folders(const std::u16string& name);
    // Reads one Entry master (its header just read) into the manifest. False on a failed header read.
    bool read_entry(uint64_t size);
    // The bytes of every entry's Resource element under its name without the package prefix, for a
    // package opened from a file that is written again.
    void load_stored_resources();
    // Assembles the whole file in memory; see write().
    std::string encode();

    std::u16string name_;
    EbmlStream reader_;
    std::vector<std::u16string> sources_;
    std::vector<std::u16string> folders_;
    std::map<std::u16string, ManifestEntry> manifest_;
    int64_t base_ = 0;
    bool modified_ = false;
    RecursiveMutex lock_;
    ManifestEntry* current_ = nullptr;
    std::u16string prefix_;                 // key-form name and "/" when opened with prefixing
    std::shared_ptr<const void> keep_alive_;  // owner of the bytes being read
    int holders_ = 0;                          // under the list's lock
    bool listed_ = false;                      // under the list's lock
};

// A name in key form: backslashes become "/" (a leading pair is kept as it is), A to Z lower case.
std::u16string normalize_resource_path(const std::u16string& name);

// The open package of that exact name (one more hold on it), or a package read from the bytes: listed
// under the name when the name is not empty, anonymous otherwise. The bytes must stay as they are
// while the package is open; keep_alive is held until then. Null when the bytes are not a package.
std::shared_ptr<Qrl> qrl_open_memory(const std::u16string& name, const uint8_t* bytes, size_t length, bool prefix,
                                     std::shared_ptr<const void> keep_alive = nullptr);
// A new empty package named name, not listed, with one hold (the writer's start).
std::shared_ptr<Qrl> new_qrl(const std::u16string& name);

// Asks every open package, newest first, for the path: 0 with its bytes and time stamp from the first
// that has it, -1 when none does.
int qrl_find_resource(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time);

// Whether a package of exactly that name is open (no hold is taken).
bool qrl_is_open(const std::u16string& name);

// The open packages, oldest first (for listing files and folders inside them).
std::vector<std::shared_ptr<Qrl>> qrl_open_packages();

// How the writer reads a file (through the file cache, which sits above packages): true with the
// bytes and time of the file. Installed at start-up; without it files are not found.
using QrlFileReader = bool (*)(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time);
void set_qrl_file_reader(QrlFileReader reader);
QrlFileReader qrl_file_reader();
