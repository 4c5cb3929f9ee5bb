// Starting programs without a shell: arguments arrive as split, the folder is the child's own,
// descriptors do not leak into the child, ".exe" names are mapped, and ends are seen and reaped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "helpers/temp_folder.h"
#include "platform/system/child_process.h"
#include "support/core/text_codecs.h"
#include "support/text/command_line.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the command line to its end; the child's exit status.
int32_t run(const std::u16string& line, const std::u16string& folder = u"") {
    int32_t pid = spawn_program(split_command_line(line), folder);
    if (pid <= 0) return -1;
    EXPECT_TRUE(wait_for_child_end(pid));
    return reap_child(pid);
}

TEST(ChildProcess, ArgumentsArriveIntactWithoutAShell) {
    ScratchFolder folder;
    std::string out = folder.file("args.txt");
    // The shell here is the program started, with its script as one argument; the arguments after it
    // would be mangled if a shell read the command line.
    std::u16string line = u"/bin/sh -c \"printf '%s|' \\\"$@\\\" > " + utf8_string_to_wide(out) +
                          u"\" sh \"two words\" \"a \\\"quoted\\\" one\" $HOME ; `x` C:\\\\dir\\\\";
    EXPECT_EQ(run(line), 0);
    EXPECT_EQ(read_file(out), "two words|a \"quoted\" one|$HOME|;|`x`|C:\\\\dir\\\\|");
}

TEST(ChildProcess, FolderExitStatusAndDescriptors) {
    ScratchFolder folder;
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_EQ(run(u"/bin/sh -c \"pwd > where.txt\"", utf8_string_to_wide(folder.path())), 0);
    EXPECT_EQ(read_file(folder.file("where.txt")), folder.path() + "\n");
    char after[4096];
    EXPECT_STREQ(getcwd(after, sizeof after), before) << "the parent's folder never moves";

    EXPECT_EQ(run(u"/bin/sh -c \"exit 7\""), 7);
    int open_fd = open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(open_fd, 3);
    std::u16string probe = u"/bin/sh -c \"test -e /proc/self/fd/" + utf8_string_to_wide(std::to_string(open_fd)) +
                           u" && exit 1 || exit 0\"";
    EXPECT_EQ(run(probe), 0) << "descriptors above standard error are closed in the child";
    close(open_fd);

    EXPECT_EQ(spawn_program({u"no-such-program-anywhere"}, u""), -1);
    EXPECT_EQ(spawn_program({}, u""), -1);
    EXPECT_EQ(run(u"TRUE.EXE"), 0) << "a missing Name.exe is the lower-case name";
    EXPECT_EQ(run(u"/bin/sh.exe -c \"exit 3\""), 3);
}

TEST(ChildProcess, AskingToEndEndsARunningChild) {
    int32_t pid = spawn_program({u"sleep", u"30"}, u"");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ask_child_to_end(pid));
    EXPECT_TRUE(wait_for_child_end(pid));
    EXPECT_EQ(reap_child(pid), 128 + 15);
    EXPECT_FALSE(ask_child_to_end(pid));
    EXPECT_EQ(reap_child(pid), -1);
}

}  // namespace
