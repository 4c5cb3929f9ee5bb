#include "platform/files/file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "support/text/path_text.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

// The path as the system takes it: UTF-8 with forward slashes.
std::string system_path(const std::u16string& path) {
    std::u16string forward = path;
    for (auto& unit : forward)
        if (unit == u'\\') unit = u'/';
    return wide_to_utf8_string(forward);
}

bool mode_bit_set(const std::u16string& path, mode_t bit, bool whole_type) {
    if (path.empty()) return false;
    std::string native = system_path(path_without_trailing_slash(path));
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

std::u16string full_path(const std::u16string& path) {
    std::error_code error;
    std::filesystem::path absolute;
    if (!path.empty()) absolute = std::filesystem::absolute(std::filesystem::path(system_path(path)), error);
    if (path.empty() || error) {
        log_printf(LOG_WARN, "conversion to a fullpath failed.");
        return {};
    }
    return path_to_forward_slashes(utf8_string_to_wide(absolute.lexically_normal().string()));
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
