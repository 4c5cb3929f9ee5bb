#include "platform/files/file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <system_error>

#include "platform/files/system_path.h"
#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

bool mode_bit_set(const std::u16string& path, mode_t bit, bool whole_type) {
    if (path.empty()) return false;
    std::string native = system_path(path);
    if (!native.empty() && native.back() == '/') native.pop_back();
    if (native.empty()) native = "/";
    struct stat info;
    if (stat(native.c_str(), &info) != 0) return false;
    return whole_type ? (info.st_mode & S_IFMT) == bit : (info.st_mode & bit) != 0;
}

}  // namespace

bool path_is_directory(const std::u16string& path) { return mode_bit_set(path, S_IFDIR, true); }
bool path_is_regular_file(const std::u16string& path) { return mode_bit_set(path, S_IFREG, true); }
bool path_is_executable(const std::u16string& path) { return mode_bit_set(path, S_IXUSR, false); }
bool path_is_readable(const std::u16string& path) { return mode_bit_set(path, S_IRUSR, false); }
bool path_is_writable(const std::u16string& path) { return mode_bit_set(path, S_IWUSR, false); }

int64_t file_modification_time(const std::u16string& path) {
    struct stat info {};
    if (path.empty() || stat(system_path(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec);
}

bool set_file_times(const std::u16string& path, int64_t seconds) {
    if (path.empty()) return false;
    struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return utimensat(AT_FDCWD, system_path(path).c_str(), times, 0) == 0;
}

bool make_parent_directories(const std::u16string& path) {
    if (path.empty()) return false;
    std::string native = system_path(path);
    for (size_t slash = native.find('/'); slash != std::string::npos; slash = native.find('/', slash + 1)) {
        if (slash == 0) continue;
        std::string prefix = native.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool make_directory_path(const std::u16string& path) {
    if (path.empty() || !make_parent_directories(path)) return false;
    // The last step is checked too: a file in the way, or a folder that could not be made, is a
    // failure, not a success.
    mkdir(system_path(path).c_str(), 0777);
    return path_is_directory(path);
}

namespace {

// Writes every byte to the open file, going on after interruptions; false at a failed write.
bool write_all(int fd, const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t put = ::write(fd, next, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        next += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

// Creates a new file beside the path (its folder, a hidden name with a random suffix) for writing;
// -1 when none can be made. The mode is what the creation mask leaves of the given bits.
int create_sibling(const std::string& path, std::string* made, mode_t mode = 0666) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t drawn = static_cast<uint32_t>(random());
        *made = folder + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(drawn);
        int fd = open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The link at the path becomes a regular file holding the bytes: written under a new name, then
// renamed over the link in one step; nothing is left behind on failure.
bool replace_link(const std::string& path, const void* bytes, size_t count) {
    std::string temporary;
    int fd = create_sibling(path, &temporary);
    if (fd < 0) return false;
    bool written = write_all(fd, bytes, count);
    written = close(fd) == 0 && written;
    if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace

bool write_whole_file(const std::u16string& path, const void* bytes, size_t count) {
    if (path.empty()) return false;
    std::string native = system_path(path);
    struct stat info;
    if (lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return replace_link(native, bytes, count);
    int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = write_all(fd, bytes, count);
    return close(fd) == 0 && written;
}

bool create_private_file(const std::u16string& path, const void* bytes, size_t count) {
    if (path.empty()) return false;
    const std::string native = system_path(path);
    std::string temporary;
    int fd = create_sibling(native, &temporary, 0600);
    if (fd < 0) return false;
    bool written = write_all(fd, bytes, count) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    // A hard link fails with EEXIST when the name is taken, whatever is there; a file system
    // without hard links still offers a rename that refuses to replace.
    if (link(temporary.c_str(), native.c_str()) == 0) {
        unlink(temporary.c_str());
        return true;
    }
    if (errno != EEXIST &&
        renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, native.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool copy_file_keeping_mode(const std::u16string& from, const std::u16string& to) {
    if (from.empty() || to.empty()) return false;
    int source = open(system_path(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    struct stat info;
    if (fstat(source, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(source);
        return false;
    }
    // Made with the source's bits from the start, so the copy is never readable by more users
    // than the source, even while it is written.
    mode_t mode = info.st_mode & 0777;
    int target = open(system_path(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (target < 0) {
        close(source);
        return false;
    }
    bool copied = fchmod(target, mode) == 0;  // an existing file, or bits the creation mask took
    char block[8192];
    while (copied) {
        ssize_t got = read(source, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = write_all(target, block, static_cast<size_t>(got));
    }
    close(source);
    return close(target) == 0 && copied;
}

void set_private_file_creation(bool on) {
    // The mask before the first switch to private, given back when switched off.
    static mode_t before = 0;
    static bool is_private = false;
    if (on == is_private) return;
    if (on)
        before = umask(077);
    else
        umask(before);
    is_private = on;
}

std::u16string full_path(const std::u16string& path) {
    std::error_code error;
    std::filesystem::path absolute;
    if (!path.empty()) absolute = std::filesystem::absolute(std::filesystem::path(system_path(path)), error);
    if (path.empty() || error) {
        log_printf(LOG_WARN, "conversion to a fullpath failed.");
        return {};
    }
    // Back in the form listings give, so that a name holding '\' or bytes that are not UTF-8 is
    // found again.
    return file_name_from_system(absolute.lexically_normal().string());
}

std::u16string short_path(const std::u16string& path) { return path; }

int set_current_directory(const std::u16string& path) {
    if (path.empty()) return -1;
    return chdir(system_path(path).c_str()) == 0 ? 0 : -1;
}

bool volume_is_mounted(const char* root) {
    if (!root || !root[0]) return false;
    std::string mount = root;
    while (mount.size() > 1 && mount.back() == '/') mount.pop_back();
    struct stat here, parent;
    if (stat(mount.c_str(), &here) != 0 || !S_ISDIR(here.st_mode)) return false;
    if (stat((mount + "/..").c_str(), &parent) != 0) return false;
    bool mount_point = here.st_dev != parent.st_dev || here.st_ino == parent.st_ino;
    struct statvfs volume;
    return mount_point && statvfs(mount.c_str(), &volume) == 0;
}

int drive_eject(const char* drive) {
    if (!drive || !drive[0]) return -1;
    char letter = static_cast<char>(drive[0] & 0xDF);
    if (letter < 'A' || letter > 'Z') return -1;
    return -1;  // no lettered drives on this platform
}

uint32_t removable_device_number_matches(uint32_t, uint32_t, const char*) { return 0; }
