// Drives as the original platform names them: a letter for each mounted volume.
//
// "C" is the root folder, whatever it is mounted from (a container's root is no block device). The
// next letters go to the mount table's other block-device mounts on folders, in mount order, so a
// letter stays with its volume while the mounts do not change. Pseudo file systems (proc, tmpfs and
// the like), single files mounted over others and a device mounted twice get no letter.
#pragma once

#include <string>
#include <vector>

struct Drive {
    char letter;              // 'C' .. 'Z'
    std::string mount_point;  // where the volume is mounted
    bool removable;           // the disk says it is removable (/sys/block/<disk>/removable)
    bool optical;             // a CD/DVD drive
};

// The lettered drives, in letter order; at most 24 (C to Z).
std::vector<Drive> lettered_drives();

// A path that begins with a drive letter, a colon and a slash (either kind) or nothing more, with
// the letter's mount point in place of "X:"; any other path, or a letter no drive has, unchanged.
std::string path_with_drive_mapped(const std::string& path);
