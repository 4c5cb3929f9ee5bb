// IO exports on single files and folders: existence, removal, digests, copies, renames, times,
// sizes, kinds and folder creation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/assets/asset_caches.h"
#include "objects/io/io_object.h"
#include "objects/io/io_paths.h"
#include "platform/files/file_system.h"
#include "platform/files/system_path.h"
#include "support/core/code_positions.h"
#include "support/core/error_log.h"
#include "support/packages/qrl.h"
#include "support/core/text_codecs.h"
#include "support/text/md5.h"
#include "support/text/path_text.h"
#include "support/time/datetime.h"

namespace {

bool stat_of(const string* name, struct stat* info) {
    std::string path = existing_native_path(name);
    return !path.empty() && stat(path.c_str(), info) == 0;
}

enum class FileTime { ACCESS, CREATION, MODIFICATION };

// The chosen time as a local datetime; 0 when the file cannot be examined. Creation is the birth
// time where the file system records one and the last status change otherwise.
int64_t file_time(const string* name, FileTime which) {
    std::string path = existing_native_path(name);
    struct statx info;
    if (path.empty() || statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return 0;
    int64_t seconds = info.stx_mtime.tv_sec;
    if (which == FileTime::ACCESS) seconds = info.stx_atime.tv_sec;
    if (which == FileTime::CREATION) seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_ctime.tv_sec;
    return to__Z8datetime__Z9time_unix(seconds);
}

// The existing path of a name as the path helpers take it (UTF-16, forward slashes, the bytes of the
// system's name kept as file_name_from_system keeps them).
std::u16string existing_wide_path(const string* name) { return file_name_from_system(existing_native_path(name)); }

// A path to be created, with its drive letter mapped like every other name: "C:/x" made unmapped
// would be a folder "C:" in the current folder.
std::u16string wide_target_path(const string* name) {
    return file_name_from_system(native_path(string_to_wstring(name)));
}

bool make_folder(const string* path) {
    if (string_is_empty(path)) return false;
    return make_directory_path(wide_target_path(path));
}

bool remove_folder(const string* path) {
    std::string native = existing_native_path(path);
    return !native.empty() && rmdir(native.c_str()) == 0;
}

}  // namespace

extern "C" {

bool file_exists__b__PZ2IOPZ6string(IO*, string* name) {
    if (string_is_empty(name)) {
        // Asking for no file is the caller's mistake: the warning names the script line that asked.
        log_printf(LOG_WARN, "io.file_exists failed, filename is empty or null%s.",
                   caller_position_text(__builtin_return_address(0)).c_str());
        return false;
    }
    // An entry of an open package exists without touching the disk (names compare as the packages
    // store them: any case, either slash).
    std::u16string wide = string_to_wstring(name);
    Qrl::ManifestEntry entry;
    for (const std::shared_ptr<Qrl>& package : qrl_open_packages())
        if (package->find_entry(wide, &entry)) return true;
    struct stat info;
    if (stat_of(name, &info)) return true;
    log_printf(LOG_WARN, "io.file_exists failed, filename '%ls' not found.", string_to_wstring(name).c_str());
    return false;
}

bool file_delete__b__PZ2IOPZ6string(IO*, string* name) {
    if (string_is_empty(name)) {
        log_printf(LOG_WARN, "io.file_delete failed, filename is empty or null.");
        return false;
    }
    if (unlink(existing_native_path(name).c_str()) == 0) return true;
    log_printf(LOG_WARN, "io.file_delete failed, %s", std::strerror(errno));
    return false;
}

string* file_md5__PZ6string__PZ2IOPZ6string(IO*, string* name) {
    if (string_is_empty(name)) {
        log_printf(LOG_WARN, "io.file_md5 failed, filename is empty or null.");
        return nullptr;
    }
    std::u16string wide = string_to_wstring(name);
    if (AssetCaches* caches = process_asset_caches()) caches->file_cache.remove(wide);
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(wide);
    if (!entry || !entry->load()) {
        log_printf(LOG_WARN, "io.file_md5 failed, file not found.");
        return nullptr;
    }
    return string_from_std_string(md5_hex_upper(entry->data(), entry->size()));
}

bool file_copy__b__PZ2IOPZ6stringPZ6string(IO*, string* from, string* to) {
    if (string_is_empty(from) || string_is_empty(to)) return false;
    std::u16string target = wide_target_path(to);
    if (!make_parent_directories(target)) return false;
    std::string source = existing_native_path(from);
    return !source.empty() && copy_file_keeping_mode(file_name_from_system(source), target);
}

bool file_rename__b__PZ2IOPZ6stringPZ6string(IO*, string* from, string* to) {
    if (string_is_empty(from) || string_is_empty(to)) return false;
    std::u16string target = wide_target_path(to);
    if (!make_parent_directories(target)) return false;
    return std::rename(existing_native_path(from).c_str(), system_path(target).c_str()) == 0;
}

int64_t file_atime__Z8datetime__PZ2IOPZ6string(IO*, string* name) { return file_time(name, FileTime::ACCESS); }
int64_t file_ctime__Z8datetime__PZ2IOPZ6string(IO*, string* name) { return file_time(name, FileTime::CREATION); }
int64_t file_mtime__Z8datetime__PZ2IOPZ6string(IO*, string* name) { return file_time(name, FileTime::MODIFICATION); }

int64_t file_size__x__PZ2IOPZ6string(IO*, string* name) {
    struct stat info;
    return stat_of(name, &info) ? static_cast<int64_t>(info.st_size) : -1;
}

bool is_dir__b__PZ2IOPZ6string(IO*, string* name) { return path_is_directory(existing_wide_path(name)); }
bool is_file__b__PZ2IOPZ6string(IO*, string* name) { return path_is_regular_file(existing_wide_path(name)); }
bool is_executable__b__PZ2IOPZ6string(IO*, string* name) { return path_is_executable(existing_wide_path(name)); }
bool is_readable__b__PZ2IOPZ6string(IO*, string* name) { return path_is_readable(existing_wide_path(name)); }
bool is_writable__b__PZ2IOPZ6string(IO*, string* name) { return path_is_writable(existing_wide_path(name)); }
bool is_writeable__b__PZ2IOPZ6string(IO*, string* name) { return path_is_writable(existing_wide_path(name)); }
bool is_url__b__PZ2IOPZ6string(IO*, string* text) { return !string_is_empty(text) && is_url(string_to_wstring(text)); }

bool is_link__b__PZ2IOPZ6string(IO*, string* name) {
    std::string path = existing_native_path(name);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info;
    return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool mkdir__b__PZ2IOPZ6string(IO*, string* path) { return make_folder(path); }
bool make_directory__b__PZ2IOPZ6string(IO*, string* path) { return make_folder(path); }
bool rmdir__b__PZ2IOPZ6string(IO*, string* path) { return remove_folder(path); }
bool directory_delete__b__PZ2IOPZ6string(IO*, string* path) { return remove_folder(path); }
bool remove_directory__b__PZ2IOPZ6string(IO*, string* path) { return remove_folder(path); }

void file_cache_remove__v__PZ2IOPZ6string(IO*, string* name) {
    if (AssetCaches* caches = process_asset_caches()) caches->remove(string_to_wstring(name));
}

}  // extern "C"
