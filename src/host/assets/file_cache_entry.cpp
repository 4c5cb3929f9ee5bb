#include "host/assets/file_cache_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/assets/asset_caches.h"
#include "platform/files/caseless_path.h"
#include "support/text/path_text.h"
#include "support/core/text_codecs.h"

namespace {

// Opens the file read-only; on a missing name retries with the name matched ignoring case.
// -1 with errno set when neither opens.
int open_ignoring_case(const std::u16string& name) {
    std::u16string forward = path_to_forward_slashes(name);
    int fd = open(wide_to_utf8_string(forward).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
    std::u16string matched = find_path_ignoring_case(forward);
    if (matched.empty()) {
        errno = ENOENT;
        return -1;
    }
    return open(wide_to_utf8_string(matched).c_str(), O_RDONLY | O_CLOEXEC);
}

// Reads exactly the file's size in bytes; false on a read error or a short read. Only regular files
// are read (a pipe or device could block the loader or never end).
bool read_whole(int fd, std::vector<uint8_t>* out) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    out->swap(bytes);
    return true;
}

}  // namespace

FileCacheEntry::FileCacheEntry(const std::u16string& name) : Entry(name) {}

bool FileCacheEntry::load() {
    MutexGuard hold(lock());
    if (is_ready()) return true;
    if (name().empty()) {
        set_state(kStateEmptyName);
        return false;
    }
    int fd = open_ignoring_case(name());
    if (fd < 0) {
        set_state(errno == ENOENT || errno == ENOTDIR ? kStateNotFound : kStateReadFailed);
        return false;
    }
    bool read = read_whole(fd, &bytes_);
    close(fd);
    set_state(read ? AssetCacheBase::kStateLoaded : kStateReadFailed);
    return read;
}

const uint8_t* FileCacheEntry::data() const { return is_ready() && !bytes_.empty() ? bytes_.data() : nullptr; }

size_t FileCacheEntry::size() const { return is_ready() ? bytes_.size() : 0; }

std::shared_ptr<FileCacheEntry> file_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? caches->file_cache.create(path) : nullptr;
}
