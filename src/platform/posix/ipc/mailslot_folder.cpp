#include "platform/posix/ipc/mailslot_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

const char* const kDebuggingSlotName = "debugger";

namespace {

std::atomic<bool> g_debugging_slot{false};

// A directory of the effective user that nobody else may enter.
bool is_private_directory(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string folder_base() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat info;
        if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid())
            return std::string(runtime) + "/moorquill";
    }
    return "/tmp/moorquill-" + std::to_string(geteuid());
}

bool is_socket_of_user(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::string mailslot_folder() {
    std::string folder = folder_base();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        log_last_error(LOG_ERROR, "mkdir");
        return {};
    }
    if (!is_private_directory(folder)) {
        log_printf(LOG_ERROR, "Mailslot folder %s is not a private folder of this user, no IPC available.", folder.c_str());
        return {};
    }
    return folder;
}

bool make_mailslot_address(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        log_printf(LOG_ERROR, "Mailslot path is too long for a socket address: %s", path.c_str());
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool mailslot_is_live(const std::string& path) {
    sockaddr_un address;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return true;  // cannot tell: keep it
    bool live = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 || errno != ECONNREFUSED;
    close(probe);
    return live;
}

void remove_stale_mailslot(const std::string& path) {
    if (is_socket_of_user(path)) unlink(path.c_str());
}

std::vector<std::u16string> list_mailslots(const std::string& folder) {
    std::vector<std::u16string> names;
    bool debugging_slot = false;
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir) {
        if (!folder.empty()) log_last_error(LOG_ERROR, "opendir");
        g_debugging_slot.store(false);
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        if (!is_socket_of_user(path)) continue;
        if (!mailslot_is_live(path)) {
            remove_stale_mailslot(path);
            continue;
        }
        if (name.compare(0, std::strlen(kDebuggingSlotName), kDebuggingSlotName) == 0) {
            debugging_slot = true;
            continue;
        }
        names.push_back(utf8_string_to_wide(name));
    }
    closedir(dir);
    g_debugging_slot.store(debugging_slot);
    std::sort(names.begin(), names.end());
    return names;
}

bool debugging_slot_present() { return g_debugging_slot.load(); }
