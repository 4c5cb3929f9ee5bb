// The package writer: building a manifest in memory and writing the package file.
//
// A package opened from a file keeps its names prefixed with the package name; entries added to it get
// the same prefix, so that one name is one entry. The file is written with every name unprefixed, and
// resources that were read from the file and hold no bytes in memory are read from it again for the
// write, so writing an opened package loses none of its resources.
#include <cstdio>
#include <cstring>
#include <map>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"
#include "support/text/compression.h"
#include "support/text/path_text.h"

namespace {

// bzip2 at block size 9; true with the compressed bytes when that saves at least 2 bytes.
bool bzip(const std::vector<uint8_t>& bytes, std::string* out) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) return false;
    char* buffer = static_cast<char*>(tracked_malloc(bytes.size() + 1, __FILE__, __LINE__));
    if (!buffer) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    uint32_t length = static_cast<uint32_t>(bytes.size());
    bool ok = bzip_compress_buffer(&buffer, &length, 9) == 0;
    if (ok) out->assign(buffer, length);
    tracked_free(buffer, __FILE__);
    return ok;
}

// The bytes of a Resource element holding s stored bytes.
int64_t resource_element_size(uint64_t s) {
    uint64_t n = 2 + static_cast<uint64_t>(ebml_size_length(s)) + s;
    return static_cast<int64_t>(2 + static_cast<uint64_t>(ebml_size_length(n)) + n);
}

}  // namespace

void Qrl::add_resource_data(int32_t flags, const std::u16string& name, const uint8_t* bytes, size_t count,
                            int64_t time) {
    MutexGuard hold(lock_);
    ManifestEntry entry;
    entry.name = prefix_ + normalize_resource_path(name);
    entry.flags = flags;
    entry.time_stamp = time;
    entry.uncompressed_size = static_cast<int64_t>(count);
    entry.has_data = true;
    if (count) entry.data.assign(bytes, bytes + count);
    auto [it, added] = manifest_.emplace(entry.name, std::move(entry));
    current_ = added ? &it->second : nullptr;
    modified_ = true;
}

void Qrl::add_resource_from_file(int32_t flags, const std::u16string& name) {
    std::u16string key = normalize_resource_path(name);
    if (!(flags & (kLoadOnDemand | kLoadAlwaysOnDemand))) {
        std::vector<uint8_t> bytes;
        int64_t time = -1;
        QrlFileReader reader = qrl_file_reader();
        if (reader && reader(key, &bytes, &time)) {
            add_resource_data(flags, name, bytes.data(), bytes.size(), time);
            return;
        }
        log_printf(LOG_WARN, "resource '%s' not found.", wide_to_utf8_string(key).c_str());
    }
    MutexGuard hold(lock_);
    ManifestEntry entry;
    entry.name = prefix_ + key;
    entry.flags = flags;
    auto [it, added] = manifest_.emplace(entry.name, std::move(entry));
    current_ = added ? &it->second : nullptr;
    modified_ = true;
}

void Qrl::set_thumbnail(const std::u16string& name) {
    MutexGuard hold(lock_);
    if (current_) current_->thumbnail = name;
}

void Qrl::add_keyword(const std::u16string& keyword) {
    MutexGuard hold(lock_);
    if (current_) current_->keywords.push_back(keyword);
}

void Qrl::remove_resource(const std::u16string& name) {
    MutexGuard hold(lock_);
    auto found = manifest_.find(prefix_ + normalize_resource_path(name));
    if (found != manifest_.end()) {
        if (current_ == &found->second) current_ = nullptr;
        manifest_.erase(found);
    }
    modified_ = true;
}

void Qrl::add_file_source(const std::u16string& name) {
    MutexGuard hold(lock_);
    sources_.push_back(name);
    modified_ = true;
}

std::string Qrl::encode() {
    std::string out;
    EbmlStream w;
    w.set_output(&out);

    w.start_master(qrl_ids::kHeader);
    w.write_id(qrl_ids::kDocType);
    w.write_string(reader_.doc_type);
    w.write_id(qrl_ids::kDocTypeVersion);
    w.write_uint(reader_.doc_type_version);
    w.end_master();

    w.start_master(qrl_ids::kSources);
    for (const auto& source : sources_) {
        w.write_id(qrl_ids::kSource);
        w.write_string(wide_to_utf8_string(source));
    }
    w.end_master();

    // The stored form of each entry with bytes, in key order, for the manifest and the data.
    std::vector<std::string> stored;
    int64_t running = 0;
    w.start_master(qrl_ids::kManifest);
    for (auto& [key, entry] : manifest_) {
        std::u16string name = key.compare(0, prefix_.size(), prefix_) == 0 ? key.substr(prefix_.size()) : key;
        w.start_master(qrl_ids::kEntry);
        w.write_id(qrl_ids::kName);
        w.write_string(wide_to_utf8_string(name));
        if (entry.flags & kLoadOnDemand) {
            w.write_id(qrl_ids::kLoadOnDemand);
            w.write_uint(1);
        } else if (entry.flags & kLoadAlwaysOnDemand) {
            w.write_id(qrl_ids::kLoadAlwaysOnDemand);
            w.write_uint(1);
        }
        int32_t flags = entry.flags;
        // Bytes in memory, or those of a resource this package was read with.
        const std::vector<uint8_t>* bytes = entry.has_data ? &entry.data : nullptr;
        std::vector<uint8_t> from_file;
        int64_t stamp = entry.time_stamp;
        if (!bytes && entry.offset >= 0 && reader_.has_input() && getResource(key, &from_file, &stamp)) {
            bytes = &from_file;
        }
        if (bytes) {
            if (!bytes->empty()) {
                w.write_id(qrl_ids::kUncompressedSize);
                w.write_int(static_cast<int64_t>(bytes->size()));
            }
            if (stamp != 0) {
                w.write_id(qrl_ids::kTimeStamp);
                w.write_int(stamp);
            }
            std::string form;
            if (!((flags & kCompressed) && bzip(*bytes, &form))) {
                flags &= ~kCompressed;
                form.assign(bytes->begin(), bytes->end());
            }
            flags &= ~kEncrypted;  // nothing is ever encrypted: the flag is not carried on stored bytes
            w.write_id(qrl_ids::kOffset);
            w.write_int(running);
            running += resource_element_size(form.size());
            stored.push_back(std::move(form));
        }
        if (flags & kCompressed) {
            w.write_id(qrl_ids::kCompressed);
            w.write_uint(1);
        }
        if (flags & kEncrypted) {
            w.write_id(qrl_ids::kEncrypted);
            w.write_uint(1);
        }
        if (!entry.thumbnail.empty()) {
            w.write_id(qrl_ids::kThumbnail);
            w.write_string(wide_to_utf8_string(entry.thumbnail));
        }
        if (!entry.keywords.empty()) {
            w.start_master(qrl_ids::kKeywords);
            for (const auto& keyword : entry.keywords) {
                w.write_id(qrl_ids::kKeyword);
                w.write_string(wide_to_utf8_string(keyword));
            }
            w.end_master();
        }
        w.end_master();
    }
    w.end_master();

    w.start_master(qrl_ids::kData);
    for (const std::string& form : stored) {
        w.start_master(qrl_ids::kResource);
        w.write_id(qrl_ids::kBytes);
        w.write_binary(form.data(), form.size());
        w.end_master();
    }
    w.end_master();
    return out;
}

bool Qrl::write() {
    // Sizes of entries without bytes are learnt from their files first, outside the package's lock:
    // a file load takes file-cache entry locks, which rank before package locks.
    std::vector<std::u16string> unknown;
    size_t prefix_length;
    {
        MutexGuard hold(lock_);
        if (!modified_) return true;
        prefix_length = prefix_.size();
        for (auto& [key, entry] : manifest_)
            if (entry.uncompressed_size == 0 && !entry.has_data && entry.offset < 0) unknown.push_back(key);
    }
    std::map<std::u16string, int64_t> sizes;
    QrlFileReader reader = qrl_file_reader();
    for (const std::u16string& key : unknown) {
        std::u16string file = key.substr(prefix_length);  // the file's own name, without the package's
        std::vector<uint8_t> bytes;
        int64_t time = -1;
        if (reader && reader(file, &bytes, &time))
            sizes[key] = static_cast<int64_t>(bytes.size());
        else
            log_printf(LOG_WARN, "resource '%s' not found.", wide_to_utf8_string(file).c_str());
    }
    MutexGuard hold(lock_);
    for (auto& [key, size] : sizes) {
        auto found = manifest_.find(key);
        if (found != manifest_.end()) found->second.uncompressed_size = size;
    }
    std::string file = encode();
    std::string path = wide_to_utf8_string(path_to_forward_slashes(name_));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
        return false;
    }
    modified_ = false;
    return true;
}
