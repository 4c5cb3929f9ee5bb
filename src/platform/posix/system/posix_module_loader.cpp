/*
 * Opens shared libraries from one fixed folder and looks up their functions by name, and
 * separately opens module files just to hold a descriptor on them. Neither load returns a result:
 * failure leaves the handle null or the descriptor at -1. Function lookup needs a successful load
 * first and gives null otherwise.
 */
#include "platform/posix/system/posix_module_loader.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/files/caseless_path.h"
#include "platform/system/registry_file.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

bool library_name_acceptable(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // The explicit length 3 keeps the NUL in the set; an embedded NUL would otherwise cut the path
    // short at c_str().
    return name.find_first_of(std::u16string(u"/\\\0", 3)) == std::u16string::npos;
}

PosixLibraryLoader::PosixLibraryLoader(std::u16string folder) : folder_(std::move(folder)) {}

void PosixLibraryLoader::load(const std::u16string& name) {
    handle_ = nullptr;
    // The folder must be absolute and end in a slash, because the name is appended directly:
    // "/opt/app/" and "libx.so" give "/opt/app/libx.so".
    bool folder_ok = !folder_.empty() && folder_.front() == u'/' && folder_.back() == u'/';
    if (!folder_ok || !library_name_acceptable(name)) return;
    // A path holding a '/' is opened as given: dlopen consults no search path for it.
    std::string path = wide_to_utf8_string(folder_ + name);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void PosixLibraryLoader::unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* PosixLibraryLoader::resolve(const std::u16string& function_name) {
    if (!handle_ || function_name.empty()) return nullptr;
    return dlsym(handle_, wide_to_utf8_string(function_name).c_str());
}

PosixResourceFileLoader::~PosixResourceFileLoader() { unload(); }

void PosixResourceFileLoader::load(const std::u16string& path) {
    unload();
    // When no match is found the path is tried as given, so that open sets the errno that gets
    // logged.
    std::u16string found = find_path_ignoring_case(path);
    std::u16string forward = found.empty() ? path : found;
    for (char16_t& unit : forward)
        if (unit == u'\\') unit = u'/';
    // Non-blocking so that a FIFO cannot hold the caller; only a regular file counts as a module.
    fd_ = open(wide_to_utf8_string(forward).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        // The reason is saved before unload, whose close could change errno: a directory gives
        // EISDIR, a FIFO or device EINVAL.
        int code = fstat(fd_, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        unload();
        errno = code;
    }
    if (fd_ < 0) log_last_error(LOG_WARN, "LoadLibrary");
}

void PosixResourceFileLoader::unload() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// No lookup succeeds here, whatever file is open; the size is zeroed so callers don't read a stale
// one.
const void* PosixResourceFileLoader::find_resource(const ResourceId&, const ResourceId&, size_t* size) {
    if (size) *size = 0;
    return nullptr;
}

std::unique_ptr<ModuleLoader> make_library_loader() { return make_library_loader_in(program_folder()); }

std::unique_ptr<ModuleLoader> make_library_loader_in(const std::u16string& folder) {
    return std::make_unique<PosixLibraryLoader>(folder);
}

std::unique_ptr<ResourceFileLoader> make_resource_file_loader() {
    return std::make_unique<PosixResourceFileLoader>();
}
