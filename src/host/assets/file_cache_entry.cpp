#include "host/assets/file_cache_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/assets/asset_caches.h"
#include "platform/files/caseless_path.h"
#include "platform/files/system_path.h"
#include "platform/net/http_download.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"
#include "support/text/path_text.h"

namespace {

// Opens the file read-only; on a missing name retries with the name matched ignoring case.
// -1 with errno set when neither opens.
int open_ignoring_case(const std::u16string& name) {
    int fd = open(system_path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
    std::u16string matched = find_path_ignoring_case(name);
    if (matched.empty()) {
        errno = ENOENT;
        return -1;
    }
    return open(system_path(matched).c_str(), O_RDONLY | O_CLOEXEC);
}

// Reads exactly the file's size in bytes with its modification time; false on a read error or a
// short read. Only regular files are read (a pipe or device could block the loader or never end).
bool read_whole(int fd, std::vector<uint8_t>* out, int64_t* time) {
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
    *time = static_cast<int64_t>(info.st_mtime);
    return true;
}

// Logs "<path> ; <ms>ms" at INFO when it goes, if the show-load-times switch is on.
class LoadTimer {
public:
    explicit LoadTimer(const std::u16string& path)
        : on_(runtime_switches().show_load_times != 0), path_(path), start_(std::chrono::steady_clock::now()) {}
    ~LoadTimer() {
        if (!on_) return;
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start_;
        log_printf(LOG_INFO, "%s ; %.3fms", wide_to_utf8_string(path_).c_str(), took.count());
    }

private:
    bool on_;
    std::u16string path_;
    std::chrono::steady_clock::time_point start_;
};

// The package part of a path through a package: the path up to and including the first ".qrl" or
// ".qrb" followed by "/", in lower case (addresses keep their case: servers tell it apart); empty
// when the path runs through no package.
std::u16string package_path_of(const std::u16string& path) {
    std::u16string lower = wstring_to_lower(path);
    size_t qrl = lower.find(u".qrl/");
    size_t qrb = lower.find(u".qrb/");
    size_t at = std::min(qrl, qrb);
    if (at == std::u16string::npos) return {};
    return (is_url(path) ? path : lower).substr(0, at + 4);
}

}  // namespace

FileCacheEntry::FileCacheEntry(const std::u16string& name) : Entry(name) {}

void FileCacheEntry::store(std::vector<uint8_t> bytes, int64_t time) {
    bytes.push_back(0);
    bytes_.swap(bytes);
    time_ = time;
    set_state(AssetCacheBase::kStateLoaded);
}

void FileCacheEntry::set_bytes(std::vector<uint8_t> bytes, int64_t time) {
    MutexGuard hold(lock());
    store(std::move(bytes), time);
}

bool FileCacheEntry::read_file(const std::u16string& path) {
    MutexGuard hold(lock());
    if (path.empty()) {
        set_state(kStateEmptyName);
        return false;
    }
    int fd = open_ignoring_case(path);
    if (fd < 0) {
        set_state(kStateNotFound);
        return false;
    }
    std::vector<uint8_t> bytes;
    int64_t time = -1;
    bool read = read_whole(fd, &bytes, &time);
    close(fd);
    if (!read) {
        bytes_.clear();
        set_state(kStateReadFailed);
        return false;
    }
    store(std::move(bytes), time);
    return true;
}

bool FileCacheEntry::write_file(const std::u16string& path) {
    if (path.empty()) return false;
    std::string name = wide_to_utf8_string(path_to_forward_slashes(path));
    // Private to the user (0600): what a program downloaded is not for other users to read.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0, count = size();
    while (done < count) {
        ssize_t put = ::write(fd, bytes_.data() + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    bool whole = done == count;
    if (whole && time_ >= 0) {
        struct timespec times[2] = {{static_cast<time_t>(time_), 0}, {static_cast<time_t>(time_), 0}};
        futimens(fd, times);
    }
    whole = close(fd) == 0 && whole;
    if (!whole) unlink(name.c_str());
    return whole;
}

void FileCacheEntry::open_package_of_path() {
    std::u16string package_path = package_path_of(name());
    // The cache takes one hold on a package it opens and keeps it; one already open (by the cache or
    // a qrlfile object) is used as it is, and reopened from its pinned entry should it be closed.
    if (package_path.empty() || qrl_is_open(package_path)) return;
    std::shared_ptr<FileCacheEntry> package = file_cache_acquire(package_path);
    if (!package) return;
    package->set_evictable(false);  // the open package reads from its bytes
    if (!package->load()) return;
    // The package holds the entry, so its bytes live while it is open even if the cache drops it.
    qrl_open_memory(package_path, package->data(), package->size(), true, package);
}

bool FileCacheEntry::load_from_disk_cache() {
    AssetCaches* caches = process_asset_caches();
    if (!caches) return false;
    std::u16string cached = caches->disk_cache().find(name());
    if (cached.empty()) return false;
    if (read_file(cached)) return true;
    set_state(AssetCacheBase::kStateNew);  // the copy is gone: download again into the same file
    return false;
}

bool FileCacheEntry::download() {
    HttpDownload got;
    if (!http_download(wide_to_utf8_string(name()), &got)) return false;
    store(std::move(got.body), got.last_modified);
    if (AssetCaches* caches = process_asset_caches()) {
        DiskCache& disk = caches->disk_cache();
        // An address whose cached file went missing keeps its file name, so no orphan is left.
        std::u16string file = disk.find(name());
        if (file.empty()) file = disk.make_file_name();
        if (write_file(file)) disk.add(name(), file);
    }
    return true;
}

bool FileCacheEntry::load() {
    MutexGuard hold(lock());
    if (is_ready()) return true;
    if (state() > AssetCacheBase::kStateLoaded) return false;
    LoadTimer timer(name());
    bool address = is_url(name());
    if (address && load_from_disk_cache()) return true;
    open_package_of_path();
    std::vector<uint8_t> bytes;
    int64_t time = -1;
    if (qrl_find_resource(name(), &bytes, &time) == 0) {
        store(std::move(bytes), time);
        return true;
    }
    if (address && download()) return true;
    return read_file(name());
}

const uint8_t* FileCacheEntry::data() const { return is_ready() ? bytes_.data() : nullptr; }

size_t FileCacheEntry::size() const { return is_ready() && !bytes_.empty() ? bytes_.size() - 1 : 0; }

std::shared_ptr<FileCacheEntry> file_cache_acquire(const std::u16string& path) {
    AssetCaches* caches = process_asset_caches();
    return caches ? caches->file_cache.create(path) : nullptr;
}

std::shared_ptr<FileCacheEntry> file_cache_load(const std::u16string& path, int32_t* failure_state) {
    std::shared_ptr<FileCacheEntry> file = file_cache_acquire(path);
    if (!file) {
        *failure_state = FileCacheEntry::kStateReadFailed;
        return nullptr;
    }
    if (!file->is_ready() && !file->load()) {
        *failure_state = file->state();
        return nullptr;
    }
    return file;
}

bool read_file_for_package(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time) {
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(path);
    if (!entry || !entry->load()) return false;
    bytes->assign(entry->data(), entry->data() + entry->size());
    *time = entry->time();
    return true;
}
