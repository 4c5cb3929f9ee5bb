// Adding paths to a watcher: a folder or file once or again is watched, a missing one is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/files/path_watcher.h"

namespace {

// Takes one watcher through adding a folder and a file twice each, refusing a missing and an empty
// path, and adding the folder again after its removal. The rows share the watcher, so their order
// matters: a repeat relies on the row before it. Paths are widened byte by byte, which suits ASCII
// only.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(PathWatcher, AddingAWatchedPathAgainIsNoFailure) {
    std::unique_ptr<PathWatcher> watcher = make_path_watcher([](PathWatcher::Change, const std::string&) {});
    ASSERT_NE(watcher, nullptr);
    // The process id keeps test runs at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorel_path_watcher_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "watched.txt";
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        bool added;
    } cases[] = {
        {folder.string(), true},         {folder.string(), true} /* again */,
        {file.string(), true},           {file.string(), true} /* again */,
        {(folder / "missing").string(), false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(watcher->add(wide(c.path)), c.added) << c.path;
    watcher->remove(wide(folder.string()));
    EXPECT_TRUE(watcher->add(wide(folder.string()))) << "a folder removed can be watched again";
    // Ends the watcher before its folder is deleted.
    watcher.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
