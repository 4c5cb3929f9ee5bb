// SYSTEM.set_private_files: what the program creates once it is on is its user's alone from the
// start (folders 0700, files 0600), and switching it off gives back the process's own mask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"
#include "objects/natives/string_files.h"
#include "objects/system/system_files.h"

namespace {

mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Makes a folder chain and a file in it through the script natives; true when both were made.
bool make_through_scripts(const std::string& folder, const std::string& file) {
    string* folder_name = string_from_std_string(folder);
    string* file_name = string_from_std_string(file);
    string* text = string_from_std_string("settings");
    bool made = mkdir__b__PZ2IOPZ6string(nullptr, folder_name) && save_string__b__PZ6stringPZ6string(text, file_name);
    for (string* s : {folder_name, file_name, text}) string_release(s);
    return made;
}

}  // namespace

TEST(SystemFiles, PrivateFilesAreMadePrivateAtCreationUntilSwitchedOff) {
    ScratchFolder scratch;
    const mode_t process_mask = umask(022);  // a usual mask, whatever the test runner had
    set_private_files__v__PZ6SYSTEMb(nullptr, true);
    set_private_files__v__PZ6SYSTEMb(nullptr, true);  // twice on still gives back the first mask
    ASSERT_TRUE(make_through_scripts(scratch.file("data/deeper"), scratch.file("data/deeper/settings.txt")));
    EXPECT_EQ(mode_of(scratch.file("data")), 0700u);
    EXPECT_EQ(mode_of(scratch.file("data/deeper")), 0700u);
    EXPECT_EQ(mode_of(scratch.file("data/deeper/settings.txt")), 0600u);

    set_private_files__v__PZ6SYSTEMb(nullptr, false);
    ASSERT_TRUE(make_through_scripts(scratch.file("shared"), scratch.file("shared/list.txt")));
    EXPECT_EQ(mode_of(scratch.file("shared")), 0755u);
    EXPECT_EQ(mode_of(scratch.file("shared/list.txt")), 0644u);
    EXPECT_EQ(umask(process_mask), 022u);
}
