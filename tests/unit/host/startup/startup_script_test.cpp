// Finding the start script among the program's arguments and entering its folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/startup/start_script.h"
#include "helpers/log_capture.h"
#include "support/core/text_codecs.h"

namespace {

struct ScriptRow {
    std::vector<std::string> args;  // after the program name
    int first;                      // the option parser's first unconsumed index
    std::u16string script;
    int index_after;
};

const ScriptRow kScriptRows[] = {
    {{"game.u", "x"}, 1, u"game.u", 2},
    {{"GAME.QRL"}, 1, u"GAME.QRL", 2},
    {{"pack.qrb"}, 1, u"pack.qrb", 2},
    {{"C:\\games\\demo\\game.u"}, 1, u"C:/games/demo/game.u", 2},
    {{"\\\\server\\share\\game.u"}, 1, u"\\\\server/share/game.u", 2},
    // One "-psn_" argument is stepped over, whatever its case; a second is not.
    {{"--", "-PSN_0_1234", "game.u"}, 2, u"game.u", 4},
    {{"-psn_1", "-psn_2", "game.u"}, 1, u"", 2},
    // Other files are program arguments: the index stays on them.
    {{"notes.txt", "game.u"}, 1, u"", 1},
    {{"dir.u/readme"}, 1, u"", 1},
    {{"game.u"}, 2, u"", 2},
    {{}, 1, u"", 1},
};

TEST(StartScript, TakenFromTheFirstProgramArgumentByItsExtension) {
    for (const ScriptRow& row : kScriptRows) {
        std::vector<std::string> texts{"prog"};
        texts.insert(texts.end(), row.args.begin(), row.args.end());
        std::vector<char*> argv;
        for (auto& t : texts) argv.push_back(t.data());
        int index = row.first;
        std::u16string script = start_script_from_arguments(int(argv.size()), argv.data(), &index);
        std::string name = row.args.empty() ? "(none)" : row.args.back();
        EXPECT_EQ(wide_to_utf8_string(script), wide_to_utf8_string(row.script)) << name;
        EXPECT_EQ(index, row.index_after) << name;
    }
}

// Runs the test in a fresh temporary folder and goes back to the old working folder afterwards.
class InTemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[PATH_MAX];
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        saved_ = buffer;
        folder_ = std::filesystem::temp_directory_path() / ("quorel_start_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "demo");
        std::ofstream(folder_ / "demo" / "game.u") << "\n";
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(saved_.c_str()), 0);
        std::filesystem::remove_all(folder_);
    }
    static std::string cwd() {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof(buffer)) ? buffer : "";
    }

    std::string saved_;
    std::filesystem::path folder_;
};

TEST_F(InTemporaryFolder, DefaultIsStartQrlWhenPresentElseStartU) {
    EXPECT_EQ(wide_to_utf8_string(default_start_script()), "start.u");
    std::filesystem::create_directory(folder_ / "start.qrl");  // a folder of that name does not count
    EXPECT_EQ(wide_to_utf8_string(default_start_script()), "start.u");
    std::filesystem::remove(folder_ / "start.qrl");
    std::ofstream(folder_ / "start.qrl") << "x";
    EXPECT_EQ(wide_to_utf8_string(default_start_script()), "start.qrl");
}

TEST_F(InTemporaryFolder, ScriptRunsFromItsFolderUnderItsFileName) {
    std::string absolute = (folder_ / "demo" / "game.u").string();
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(utf8_string_to_wide(absolute))), "game.u");
    EXPECT_EQ(cwd(), (folder_ / "demo").string());

    ASSERT_EQ(chdir(folder_.c_str()), 0);
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(u"demo/game.u")), "game.u");
    EXPECT_EQ(cwd(), (folder_ / "demo").string());
}

TEST_F(InTemporaryFolder, UrlsBareNamesAndRootScripts) {
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(u"http://host/app/game.u")), "http://host/app/game.u");
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(u"game.u")), "game.u");
    EXPECT_EQ(cwd(), folder_.string());
    // Directly under the root: it runs from "/", not from the working folder.
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(u"/game.u")), "game.u");
    EXPECT_EQ(cwd(), "/");
}

TEST_F(InTemporaryFolder, AFolderThatCannotBeEnteredIsLoggedAndTheScriptKept) {
    LogCapture log;
    EXPECT_EQ(wide_to_utf8_string(enter_start_script_folder(u"C:/games/demo/game.u")), "C:/games/demo/game.u");
    EXPECT_EQ(cwd(), folder_.string());
    EXPECT_TRUE(log.contains("WARN\tUnable to change to directory 'C:/games/demo', errno=2"));
}

}  // namespace
