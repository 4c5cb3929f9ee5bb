// Drives as the original platform names them: a letter for each mounted volume.
//
// The letters are given to the mount table's block-device mounts in mount order, "C" first (the
// root), so a letter stays with its volume while the mounts do not change. Pseudo file systems
// (proc, tmpfs and the like) and a device mounted twice get no letter.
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
