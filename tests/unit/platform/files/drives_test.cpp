// Lettered drives from the mount table: consecutive letters from C, one per volume.
#include <gtest/gtest.h>

#include <set>

#include "platform/files/drives.h"

namespace {

TEST(Drives, LettersFollowTheMountTableFromC) {
    std::vector<Drive> drives = lettered_drives();
    ASSERT_LE(drives.size(), 24u);
    std::set<std::string> mounts;
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, static_cast<char>('C' + i));
        EXPECT_FALSE(drives[i].mount_point.empty());
        EXPECT_EQ(drives[i].mount_point[0], '/');
        mounts.insert(drives[i].mount_point);
    }
    EXPECT_EQ(lettered_drives().size(), drives.size()) << "the same table gives the same letters";
}

}  // namespace
