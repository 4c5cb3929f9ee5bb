// The package reader and the process-wide list of open packages.
#include "support/packages/qrl.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <mutex>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"
#include "support/text/compression.h"
#include "support/text/path_text.h"

namespace {

const char kGetResource[] = "Qrl::getResource";

// The list of open packages, oldest first, with its lock. Built on first use and never destroyed, so
// packages that outlive static destruction can still leave it.
struct OpenList {
    std::mutex lock;
    std::vector<std::shared_ptr<Qrl>> packages;
};
OpenList& open_list() {
    static OpenList* list = new OpenList;
    return *list;
}

// Atomic, so a reader can be installed on one thread while another loads it. It is null until
// set_qrl_file_reader is called.
std::atomic<QrlFileReader> file_reader{nullptr};

// The parent folder of a key-form name: the text before the last "/", or "." when there is no "/" or
// the only one is the first character.
std::u16string parent_folder(const std::u16string& name) {
    // "a/b/c.txt" gives "a/b", then "a", then "."; "/c.txt" gives "." at once. Every answer other
    // than "." is shorter than its input, which is what ends the loop in add_folders.
    size_t slash = name.rfind(u'/');
    if (slash == std::u16string::npos || slash == 0) return u".";
    return name.substr(0, slash);
}

// bzip2-decompresses bytes into a buffer of expected bytes (0: unknown). False on failure.
bool bunzip(std::vector<uint8_t>* bytes, int64_t expected) {
    // The lengths are narrowed to 32 bits below, so larger ones are refused first. A stored size
    // of 2^63 or more has become negative in read_entry and is refused here too.
    if (expected < 0 || expected > INT32_MAX || bytes->size() > UINT32_MAX) return false;
    // The extra byte keeps the request non-zero when there is no input.
    char* buffer = static_cast<char*>(tracked_malloc(bytes->size() + 1, __FILE__, __LINE__));
    if (!buffer) return false;
    if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
    uint32_t length = static_cast<uint32_t>(bytes->size());
    // Buffer and length go in by address and are used afterwards as the call leaves them: length
    // enters as the compressed size and comes back as the decompressed one. The caller's bytes
    // change only on success.
    bool ok = bzip_decompress_buffer(&buffer, &length, static_cast<uint32_t>(expected)) == 0;
    if (ok) bytes->assign(buffer, buffer + length);
    tracked_free(buffer, __FILE__);
    return ok;
}

}  // namespace

std::u16string normalize_resource_path(const std::u16string& name) {
    std::u16string key = path_to_forward_slashes(name);  // keeps a leading pair of backslashes
    // Only A to Z are folded, so "Art\Hero.PNG" and "art/hero.png" give one key, while names that
    // differ in the case of an accented letter stay distinct.
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return key;
}

Qrl::Qrl(const std::u16string& name) : name_(name) {}

Qrl::~Qrl() {
    // A listed package is held by the list, so it cannot be destroyed while listed.
    assert(!listed_);
}

// Walks up from the name, so "ui/icons/a.png" adds "ui/icons" and then "ui", each once and in the
// order first met. It takes no lock itself: the caller must hold the package's lock.
void Qrl::add_folders(const std::u16string& name) {
    for (std::u16string folder = parent_folder(name); folder != u"."; folder = parent_folder(folder)) {
        if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
    }
}

// Runs under the lock taken by read_manifest, with the reader just past the entry's header. Child
// elements may come in any order. A false return leaves frames open in the reader, which
// read_manifest passes on as a failed open.
bool Qrl::read_entry(uint64_t size) {
    ManifestEntry entry;
    reader_.enter_master(qrl_ids::kEntry, size);
    uint32_t id;
    uint64_t length;
    while (!reader_.master_ended()) {
        if (ebml_read_element(reader_, &id, &length) != 0) return false;
        switch (id) {
        case qrl_ids::kName:
            // With the prefix "pack.qrl/", a stored "Hero.PNG" becomes "pack.qrl/hero.png". The
            // folders are taken from this prefixed name, so the package itself shows up as a
            // folder.
            entry.name = prefix_ + normalize_resource_path(utf8_string_to_wide(reader_.read_string(length)));
            add_folders(entry.name);
            break;
        case qrl_ids::kLoadOnDemand:
            if (reader_.read_uint(length)) entry.flags |= kLoadOnDemand;
            break;
        case qrl_ids::kLoadAlwaysOnDemand:
            if (reader_.read_uint(length)) entry.flags |= kLoadAlwaysOnDemand;
            break;
        case qrl_ids::kUncompressedSize:
            entry.uncompressed_size = static_cast<int64_t>(reader_.read_uint(length));
            break;
        case qrl_ids::kTimeStamp:
            entry.time_stamp = reader_.read_int(length);
            break;
        case qrl_ids::kOffset:
            entry.offset = reader_.read_int(length);
            // Read as signed: an offset of 200 needs the two bytes 00 C8, because the single byte
            // C8 reads as -56, and getResource refuses negative offsets.
            break;
        case qrl_ids::kCompressed:
            if (reader_.read_uint(length)) entry.flags |= kCompressed;
            break;
        case qrl_ids::kEncrypted:
            if (reader_.read_uint(length)) entry.flags |= kEncrypted;
            break;
        case qrl_ids::kThumbnail:
            entry.thumbnail = normalize_resource_path(utf8_string_to_wide(reader_.read_string(length)));
            break;
        case qrl_ids::kKeywords:
            // The inner loop reuses id and length, which is harmless because the outer loop reads
            // both afresh before using them again.
            reader_.enter_master(id, length);
            while (!reader_.master_ended()) {
                if (ebml_read_element(reader_, &id, &length) != 0) return false;
                if (id == qrl_ids::kKeyword)
                    entry.keywords.push_back(utf8_string_to_wide(reader_.read_string(length)));
                else
                    reader_.skip(length);
            }
            break;
        default:
            // The payload has to be passed over, or the next header would be read from the middle
            // of it.
            reader_.skip(length);
        }
    }
    std::u16string key = entry.name;
    // Names are compared in key form, so "A.txt" and "a.txt" count as the same name and the later
    // entry is dropped.
    manifest_.emplace(key, std::move(entry));  // the first entry of a name stays
    return true;
}

bool Qrl::read_manifest(bool prefix) {
    MutexGuard hold(lock_);
    // Must be set before any entry is read, since read_entry puts it in front of each name.
    prefix_ = prefix ? normalize_resource_path(name_) + u"/" : u"";
    uint32_t id;
    uint64_t size;
    while (ebml_read_element(reader_, &id, &size) == 0) {
        switch (id) {
        case qrl_ids::kHeader:
            reader_.enter_master(id, size);
            while (!reader_.master_ended()) {
                // Input that runs out inside a master fails here directly. Left to the final
                // status check, a cut that falls exactly between two children would look like a
                // normal end.
                if (ebml_read_element(reader_, &id, &size) != 0) return false;
                if (id == qrl_ids::kDocType)
                    reader_.doc_type = reader_.read_string(size);
                else if (id == qrl_ids::kDocTypeVersion)
                    reader_.doc_type_version = static_cast<uint32_t>(reader_.read_uint(size));
                else
                    reader_.skip(size);
            }
            break;
        case qrl_ids::kSources:
            reader_.enter_master(id, size);
            while (!reader_.master_ended()) {
                if (ebml_read_element(reader_, &id, &size) != 0) return false;
                if (id == qrl_ids::kSource)
                    sources_.push_back(utf8_string_to_wide(reader_.read_string(size)));
                else
                    reader_.skip(size);
            }
            break;
        case qrl_ids::kManifest:
            reader_.enter_master(id, size);
            while (!reader_.master_ended()) {
                if (ebml_read_element(reader_, &id, &size) != 0) return false;
                if (id == qrl_ids::kEntry) {
                    if (!read_entry(size)) return false;
                } else {
                    reader_.skip(size);
                }
            }
            break;
        case qrl_ids::kData:
            // The header has just been read, so this is the first payload byte, from which entry
            // offsets count. Resources are not read now; getResource seeks to them on demand.
            base_ = reader_.tell();
            reader_.skip(size);
            break;
        default:
            reader_.skip(size);
        }
    }
    // The loop stops on any failed header read, and only the status tells a finished input from a
    // malformed one. An input of no bytes also ends this way and gives an empty manifest.
    return reader_.status() == EbmlStream::kStatusEnd;
}

int64_t Qrl::base() {
    MutexGuard hold(lock_);
    return base_;
}

bool Qrl::getResource(const std::u16string& name, std::vector<uint8_t>* bytes, int64_t* time) {
    // Held for the whole read, because the reader's position, status and open frames are shared by
    // all callers. The lock is recursive, so encode can call this while write already holds it.
    MutexGuard hold(lock_);
    // The prefix is not added here: in a package opened with prefixing, the caller's path must
    // already start with the package name.
    auto found = manifest_.find(normalize_resource_path(name));
    if (found == manifest_.end()) return false;
    const ManifestEntry& entry = found->second;
    // The status is sticky and read_manifest finishes with it at end, so without this every header
    // read below would fail. It also drops frames left open by an earlier call that returned
    // early.
    reader_.reset();
    // An offset outside the input (none, or damaged) reads like one at its end.
    bool placed = entry.offset >= 0 && entry.offset <= INT32_MAX;
    reader_.seek(placed ? base_ + entry.offset : INT32_MAX);
    uint32_t id;
    uint64_t size;
    if (!placed || ebml_read_element(reader_, &id, &size) != 0) {
        log_printf(LOG_WARN, "%s, ebml_read_element failed", kGetResource);
        return false;
    }
    if (id != qrl_ids::kResource) {
        log_printf(LOG_WARN, "%s, id incorrect", kGetResource);
        return false;
    }
    // Set before the payload is read, so a caller may find it changed even when the answer is
    // false.
    if (time) *time = entry.time_stamp;
    reader_.enter_master(id, size);
    // The loop below reads a header before it tests for the end, so an empty master has to leave
    // here. Its frame stays open until the next reset.
    if (size == 0) return true;
    do {
        if (ebml_read_element(reader_, &id, &size) != 0) {
            log_printf(LOG_WARN, "%s, ebml_read_element (2) failed", kGetResource);
            return false;
        }
        if (id != qrl_ids::kBytes) {
            reader_.skip(size);
            // In a do-while loop this jumps to the condition, so master_ended is still asked
            // before another header is read.
            continue;
        }
        // Checked before the buffer is allocated, so a damaged size cannot ask for more memory
        // than the input has bytes left.
        if (size > reader_.remaining()) {  // cut inside the payload: a short read
            log_printf(LOG_WARN, "%s, ebml_read_element (2) failed", kGetResource);
            return false;
        }
        std::vector<uint8_t> payload(static_cast<size_t>(size));
        reader_.read_bytes(payload.data(), payload.size());
        if ((entry.flags & kCompressed) && !bunzip(&payload, entry.uncompressed_size)) {
            log_printf(LOG_WARN, "Unable to uncompress Qrl");
            return false;
        }
        // The caller's buffer is replaced only after a complete read and decompression. If the
        // element holds several payloads, the last one wins.
        bytes->swap(payload);
    } while (!reader_.master_ended());
    return true;
}

std::vector<std::u16string> Qrl::resource_names() {
    MutexGuard hold(lock_);
    std::vector<std::u16string> names;
    // The map yields keys in sorted order, with the package prefix included.
    for (auto& [key, entry] : manifest_) names.push_back(key);
    return names;
}

bool Qrl::find_entry(const std::u16string& name, ManifestEntry* out) {
    MutexGuard hold(lock_);
    auto found = manifest_.find(normalize_resource_path(name));
    if (found == manifest_.end()) return false;
    *out = found->second;
    return true;
}

std::vector<std::u16string> Qrl::folders() {
    MutexGuard hold(lock_);
    return folders_;
}

std::vector<std::u16string> Qrl::sources() {
    MutexGuard hold(lock_);
    return sources_;
}

bool Qrl::modified() {
    MutexGuard hold(lock_);
    return modified_;
}

std::string Qrl::doc_type() {
    MutexGuard hold(lock_);
    return reader_.doc_type;
}

void Qrl::close() {
    // Being declared first, it is also destroyed after the guard on lock_ below, so the package's
    // mutex is never destroyed while held.
    std::shared_ptr<Qrl> last;  // destroyed after the list's lock is given back
    {
        OpenList& list = open_list();
        std::lock_guard<std::mutex> hold(list.lock);
        // The count stops at 0: a surplus close falls through, finds the package unlisted and
        // repeats the release.
        if (holders_ > 0) --holders_;
        if (holders_ > 0) return;
        if (listed_) {
            auto it = std::find_if(list.packages.begin(), list.packages.end(),
                                   [this](const std::shared_ptr<Qrl>& p) { return p.get() == this; });
            assert(it != list.packages.end());
            // Taken before the erase, which drops the list's own reference; if that were the last
            // one, the object would be destroyed while this method still runs.
            last = *it;
            list.packages.erase(it);
            listed_ = false;
        }
    }
    // Waits for a read in progress on another thread. The reader forgets the bytes before their
    // owner is released, so it never points at freed memory, and later reads find an empty input.
    MutexGuard hold(lock_);
    reader_.release_input();
    keep_alive_.reset();
}

std::shared_ptr<Qrl> qrl_open_memory(const std::u16string& name, const uint8_t* bytes, size_t length, bool prefix,
                                     std::shared_ptr<const void> keep_alive) {
    OpenList& list = open_list();
    if (!name.empty()) {
        std::lock_guard<std::mutex> hold(list.lock);
        for (auto& package : list.packages) {
            // Names are compared exactly, without key form. On a match the bytes, prefix choice
            // and keep_alive passed in are not used.
            if (package->name_ == name) {
                ++package->holders_;
                return package;
            }
        }
    }
    auto package = std::make_shared<Qrl>(name);
    // Parsed without the list's lock, so a large manifest does not hold up other opens and
    // lookups.
    if (!package->reader_.set_input(bytes, length) || !package->read_manifest(prefix)) return nullptr;
    package->keep_alive_ = std::move(keep_alive);
    if (name.empty()) {
        package->holders_ = 1;
        return package;
    }
    std::lock_guard<std::mutex> hold(list.lock);
    // Another thread may have opened the same name meanwhile: the first one listed is kept.
    for (auto& open : list.packages) {
        if (open->name_ == name) {
            ++open->holders_;
            return open;
        }
    }
    package->holders_ = 1;
    package->listed_ = true;
    // Added at the back, which is why qrl_find_resource walks the list in reverse.
    list.packages.push_back(package);
    return package;
}

std::shared_ptr<Qrl> new_qrl(const std::u16string& name) {
    auto package = std::make_shared<Qrl>(name);
    package->holders_ = 1;
    return package;
}

int qrl_find_resource(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time) {
    OpenList& list = open_list();
    // Held across every getResource call, which takes each package's lock in turn; code holding a
    // package's lock must therefore not call this.
    std::lock_guard<std::mutex> hold(list.lock);
    for (auto it = list.packages.rbegin(); it != list.packages.rend(); ++it) {
        int64_t stamp = -1;
        std::vector<uint8_t> found;
        // A package whose copy is unreadable counts as not having it, so older packages are still
        // asked. The locals keep a failed attempt from touching the caller's bytes or time.
        if ((*it)->getResource(path, &found, &stamp)) {
            bytes->swap(found);
            if (time) *time = stamp;
            return 0;
        }
    }
    return -1;
}

bool qrl_is_open(const std::u16string& name) {
    OpenList& list = open_list();
    std::lock_guard<std::mutex> hold(list.lock);
    for (auto& package : list.packages)
        if (package->name() == name) return true;
    return false;
}

std::vector<std::shared_ptr<Qrl>> qrl_open_packages() {
    OpenList& list = open_list();
    std::lock_guard<std::mutex> hold(list.lock);
    // The copied references keep the packages alive but are not holds, so any of them may still be
    // closed while the caller uses the list.
    return list.packages;
}

void set_qrl_file_reader(QrlFileReader reader) { file_reader.store(reader); }

QrlFileReader qrl_file_reader() { return file_reader.load(); }
