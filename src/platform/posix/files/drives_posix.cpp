// Lettered drives from the mount table (/proc/self/mounts) and the block devices' attributes.
#include <limits.h>
#include <mntent.h>
#include <stdlib.h>

#include <memory>
#include <set>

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

}  // namespace

std::vector<Drive> lettered_drives() {
    std::vector<Drive> drives;
    std::unique_ptr<FILE, int (*)(FILE*)> table(setmntent("/proc/self/mounts", "r"), &endmntent);
    if (!table) return drives;
    std::set<std::string> seen;
    char letter = 'C';
    while (mntent* m = getmntent(table.get())) {
        std::string device = m->mnt_fsname;
        if (device.compare(0, 5, "/dev/") != 0 || !seen.insert(device).second) continue;
        if (letter > 'Z') break;
        std::string disk = disk_folder(device);
        std::string name = disk.substr(disk.rfind('/') + 1);
        bool optical = name.compare(0, 2, "sr") == 0 || read_first_line(disk + "/device/type") == "5";
        drives.push_back({letter++, m->mnt_dir, read_first_line(disk + "/removable") == "1", optical});
    }
    return drives;
}
