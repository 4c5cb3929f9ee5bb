// The open and save dialogs where none can be shown (these tests have no screen): both answer null
// at once, and the working folder stays where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "helpers/layer_fixture.h"
#include "helpers/script_strings.h"
#include "objects/io/io_object.h"

namespace {

class IoDialogs : public LayerFixture {
protected:
    ScriptStrings s;
};

TEST_F(IoDialogs, WithoutAScreenBothDialogsAnswerNullAtOnceAndKeepTheWorkingFolder) {
    // The unit tests' application object, when one exists, runs on the offscreen platform unless the
    // environment names another; a dialog on a real screen would wait for a user.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "offscreen") != 0 && std::strcmp(platform, "minimal") != 0)
        GTEST_SKIP() << "QT_QPA_PLATFORM names a platform with a screen";
    const std::filesystem::path before = std::filesystem::current_path();
    string* filter = s("Text\n*.txt\n");
    for (string* path : {s("/tmp/x.txt"), s("C:\\music\\a.mp3"), static_cast<string*>(nullptr)}) {
        EXPECT_EQ(open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, s("Open"), path, filter), nullptr);
        EXPECT_EQ(save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string(nullptr, s("Save"), path, filter), nullptr);
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
