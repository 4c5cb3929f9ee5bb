// Lettered drives from the mount table: consecutive letters from C, one per volume.
#include <gtest/gtest.h>

#include <set>

#include "platform/files/drives.h"

namespace {

// Checks the lettered drive table against whatever this machine has mounted, so the expectations
// are rules and not a fixed list: letters run from C without gaps, mount points are absolute, and
// C is the root. The second test takes the last drive from the same table and uses its letter to
// try path mapping at the edge of the assigned letters.
TEST(Drives, LettersFollowTheMountTableFromC) {
    std::vector<Drive> drives = lettered_drives();
    // C to Z is 24 letters, so a 25th drive would have none.
    ASSERT_LE(drives.size(), 24u);
    std::set<std::string> mounts;
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, static_cast<char>('C' + i));
        EXPECT_FALSE(drives[i].mount_point.empty());
        EXPECT_EQ(drives[i].mount_point[0], '/');
        mounts.insert(drives[i].mount_point);
    }
    EXPECT_EQ(lettered_drives().size(), drives.size()) << "the same table gives the same letters";
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].mount_point, "/") << "C is the root, even where the root is no block device";
}

TEST(Drives, LetteredPathsMapToTheMountPoint) {
    const std::string last = lettered_drives().back().mount_point;
    const char last_letter = lettered_drives().back().letter;
    struct Case {
        std::string path, mapped;
    } cases[] = {
        {"C:/etc/hostname", "/etc/hostname"},
        {"c:\\etc", "/etc"},
        {"C:/", "/"},
        {"C:", "/"},
        {std::string(1, last_letter) + ":/x/y", (last == "/" ? "" : last) + "/x/y"},
        {"Z9:/x", "Z9:/x"},
        {"relative/C:/x", "relative/C:/x"},
        {"/abs/path", "/abs/path"},
        {"C:x", "C:x"},
    };
    for (const Case& c : cases) EXPECT_EQ(path_with_drive_mapped(c.path), c.mapped) << c.path;
    // With Z taken there is no next letter to try.
    if (last_letter < 'Z') {
        std::string unused = std::string(1, static_cast<char>(last_letter + 1)) + ":/x";
        EXPECT_EQ(path_with_drive_mapped(unused), unused) << "a letter no drive has stays";
    }
}

}  // namespace
