// The registry store's file under the XDG configuration folder, locked with flock on a lock file
// beside it (the store itself is replaced by rename, so it cannot carry the lock).
#include "platform/system/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files/file_system.h"
#include "support/core/text_codecs.h"

std::string registry_store_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return "";
        folder = std::string(home) + "/.config";
    }
    return folder + "/quorel/registry";
}

std::u16string program_folder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return u"";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return u"";
    return utf8_string_to_wide(path.substr(0, slash + 1));
}

RegistryFileTransaction::RegistryFileTransaction() : path_(registry_store_path()) {
    if (path_.empty() || !make_parent_directories(utf8_string_to_wide(path_))) return;
    int fd = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    int rc;
    do rc = flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        close(fd);
        return;
    }
    lock_fd_ = fd;
}

RegistryFileTransaction::~RegistryFileTransaction() {
    if (lock_fd_ >= 0) close(lock_fd_);  // closing releases the lock
}

bool RegistryFileTransaction::read(std::string* text, bool* exists) {
    text->clear();
    *exists = false;
    if (!locked()) return false;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT) return false;
        return true;
    }
    *exists = true;
    char buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text->append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool RegistryFileTransaction::write(const std::string& text) {
    if (!locked()) return false;
    std::string temporary = path_ + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}
