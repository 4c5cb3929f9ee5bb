// The parts of a path: extension, basename, dirname ("/" only), and fullpath.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "objects/natives/paths.h"
#include "helpers/text_natives_helpers.h"

using text_test::apply;
using text_test::kNull;

TEST(PathParts, Table) {
    struct Case {
        const char* path;
        const char* extension;
        const char* basename;
        const char* dirname;
    } cases[] = {
        {"music/song.mp3", ".mp3", "song.mp3", "music"},
        {"a.dir/file", kNull, "file", "a.dir"},  // the only dot lies in a folder name
        {"/root", kNull, "root", kNull},         // the only slash is the first unit
        {"name", kNull, "name", kNull},
        {"archive.tar.gz", ".gz", "archive.tar.gz", kNull},
        {"dir/", kNull, kNull, "dir"},
        {"c:\\x\\y.txt", ".txt", "c:\\x\\y.txt", kNull},  // a backslash is an ordinary character
        {"a/b/.hidden", ".hidden", ".hidden", "a/b"},
        {"", kNull, kNull, kNull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply(extension__PZ6string__PZ6string, c.path), c.extension) << c.path;
        EXPECT_EQ(apply(basename__PZ6string__PZ6string, c.path), c.basename) << c.path;
        EXPECT_EQ(apply(dirname__PZ6string__PZ6string, c.path), c.dirname) << c.path;
    }
}

TEST(PathParts, FullpathIsAbsoluteWithForwardSlashes) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(apply(fullpath__PZ6string__PZ6string, "sub\\dir/../file.txt"), std::string(cwd) + "/sub/file.txt");
    EXPECT_EQ(apply(fullpath__PZ6string__PZ6string, "/a/b/./c"), "/a/b/c");
    EXPECT_EQ(apply(fullpath__PZ6string__PZ6string, ""), kNull);
}
