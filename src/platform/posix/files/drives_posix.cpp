// Lettered drives from the mount table (/proc/self/mounts) and the block devices' attributes.
#include <limits.h>
#include <mntent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>

#include <memory>
#include <set>
#include <utility>

#include "platform/files/drives.h"
#include "platform/posix/files/first_line.h"

namespace {


// The /sys/block folder of the disk a device node belongs to (a partition's parent disk); empty
// when the device is not a block device the kernel lists.
std::string disk_folder(const std::string& device) {
    char resolved[PATH_MAX];
    if (!realpath(device.c_str(), resolved)) return {};
    std::string name = resolved;
    name = name.substr(name.rfind('/') + 1);
    std::string own = "/sys/class/block/" + name;
    if (!read_first_line(own + "/partition").empty()) {
        char parent[PATH_MAX];
        if (realpath((own + "/..").c_str(), parent)) return parent;
        return {};
    }
    return own;
}

// The drive of a volume mounted from a device, with the device's attributes.
Drive drive_of(char letter, const std::string& device, const std::string& mount_point) {
    std::string disk = device.compare(0, 5, "/dev/") == 0 ? disk_folder(device) : std::string();
    if (disk.empty()) return {letter, mount_point, false, false};
    std::string name = disk.substr(disk.rfind('/') + 1);
    bool optical = name.compare(0, 2, "sr") == 0 || read_first_line(disk + "/device/type") == "5";
    return {letter, mount_point, read_first_line(disk + "/removable") == "1", optical};
}

bool is_folder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<Drive> lettered_drives() {
    std::vector<Drive> drives;
    std::unique_ptr<FILE, int (*)(FILE*)> table(setmntent("/proc/self/mounts", "r"), &endmntent);
    std::string root_device;
    std::vector<std::pair<std::string, std::string>> others;  // device, mount point
    std::set<std::string> seen;
    mntent* m = nullptr;
    while (table && (m = getmntent(table.get()))) {
        std::string device = m->mnt_fsname, folder = m->mnt_dir;
        if (folder == "/") {
            root_device = device;  // the last mount on the root is the one seen
            continue;
        }
        if (device.compare(0, 5, "/dev/") != 0 || !is_folder(m->mnt_dir)) continue;
        others.emplace_back(device, folder);
    }
    drives.push_back(drive_of('C', root_device, "/"));
    seen.insert(root_device);
    char letter = 'D';
    for (const auto& [device, folder] : others) {
        if (letter > 'Z') break;
        if (!seen.insert(device).second) continue;
        drives.push_back(drive_of(letter++, device, folder));
    }
    return drives;
}

std::string path_with_drive_mapped(const std::string& path) {
    bool lettered = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) &&
                    (path.size() == 2 || path[2] == '/' || path[2] == '\\');
    if (!lettered) return path;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    for (const Drive& d : lettered_drives()) {
        if (d.letter != letter) continue;
        // "X:" alone is the mount point; "X:/rest" (or "X:\\rest") the rest below it.
        if (path.size() == 2) return d.mount_point;
        std::string folder = d.mount_point == "/" ? std::string() : d.mount_point;
        return folder + "/" + path.substr(3);
    }
    return path;
}
