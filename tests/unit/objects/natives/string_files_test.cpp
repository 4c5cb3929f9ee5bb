// Whole-file text reading and writing: UTF-8, UTF-16 with and without byte-order marks, Base64 bytes,
// empty texts, files that cannot be opened, and symbolic links under the name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "objects/natives/string_files.h"
#include "platform/files/file_system.h"
#include "support/core/text_codecs.h"
#include "helpers/text_natives_helpers.h"
#include "helpers/scanned_fixture.h"

using text_test::take;

namespace {

class StringFilesTest : public ScannedFixture {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("quorel_string_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    // A new string naming the file in the test's folder (given back by the caller).
    string* name(const char* file) const { return string_from_utf8(path(file).c_str()); }

    std::string bytes_of(const char* file) const {
        std::ifstream in(path(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write_bytes(const char* file, const std::string& bytes) const {
        std::ofstream(path(file), std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(StringFilesTest, Utf8SaveAndLoad) {
    string* file = name("text.txt");
    string* text = string_from_utf8("caf\xC3\xA9\nline 2");
    EXPECT_TRUE(save_as__b__PZ6stringPZ6string(text, file));
    EXPECT_EQ(bytes_of("text.txt"), "caf\xC3\xA9\nline 2");  // no byte-order mark
    EXPECT_EQ(take(load__PZ6string__PZ6string(file)), "caf\xC3\xA9\nline 2");
    EXPECT_TRUE(save_string__b__PZ6stringPZ6string(text, file));
    EXPECT_EQ(take(load_string__PZ6string__PZ6string(file)), "caf\xC3\xA9\nline 2");

    write_bytes("bom.txt", "\xEF\xBB\xBFhi");
    string* bom = name("bom.txt");
    EXPECT_EQ(take(load__PZ6string__PZ6string(bom)), "hi");
    for (string* s : {file, text, bom}) string_release(s);
}

// A file whose bytes are not UTF-8 is read as Windows-1252 (the code page of the other platform's
// text files); well-formed UTF-8, and a file marked as UTF-8, stay UTF-8.
TEST_F(StringFilesTest, BytesThatAreNotUtf8AreReadAsWindows1252) {
    struct Case {
        const char* bytes;
        const char* text;  // UTF-8 of what load_string gives
    };
    const Case cases[] = {
        {"caf\xE9 \x93quoted\x94 \x80 5\x99", "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5\xE2\x84\xA2"},
        {"Beyonc\xE9\r\nM\xF6tley Cr\xFC" "e", "Beyonc\xC3\xA9\r\nM\xC3\xB6tley Cr\xC3\xBC" "e"},
        {"ends cut \xC3", "ends cut \xC3\x83"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8: unchanged
        {"\xEF\xBB\xBF" "bad \xE9", "bad \xEF\xBF\xBD"},                  // marked UTF-8: the bad byte replaced
    };
    for (const Case& c : cases) {
        write_bytes("page.txt", c.bytes);
        string* file = name("page.txt");
        EXPECT_EQ(take(load_string__PZ6string__PZ6string(file)), c.text) << c.bytes;
        EXPECT_EQ(take(load__PZ6string__PZ6string(file)), c.text) << c.bytes;
        string_release(file);
    }
}

TEST_F(StringFilesTest, EmptyTextMakesEmptyFileAndLoadsAsNull) {
    write_bytes("old.txt", "previous content");
    string* file = name("old.txt");
    EXPECT_TRUE(save_as__b__PZ6stringPZ6string(nullptr, file));
    EXPECT_TRUE(std::filesystem::exists(path("old.txt")));
    EXPECT_EQ(std::filesystem::file_size(path("old.txt")), 0u);
    EXPECT_EQ(load__PZ6string__PZ6string(file), nullptr);
    string_release(file);
}

TEST_F(StringFilesTest, Utf16SaveAndLoadWithByteOrderMarks) {
    string* file = name("wide.txt");
    string* text = string_from_wstring(u"A\u00E9\u20AC");
    EXPECT_TRUE(save_unicode_string__b__PZ6stringPZ6string(text, file));
    EXPECT_EQ(bytes_of("wide.txt"), std::string("A\0\xE9\0\xAC\x20", 6));
    EXPECT_EQ(take(load_unicode_string__PZ6string__PZ6string(file)), "A\xC3\xA9\xE2\x82\xAC");

    write_bytes("le.txt", std::string("\xFF\xFEO\0K\0", 6));
    write_bytes("be.txt", std::string("\xFE\xFF\0O\0K", 6));
    write_bytes("odd.txt", std::string("O\0K\0!", 5));  // the odd last byte is ignored
    for (const char* f : {"le.txt", "be.txt", "odd.txt"}) {
        string* n = name(f);
        EXPECT_EQ(take(load_unicode_string__PZ6string__PZ6string(n)), "OK") << f;
        string_release(n);
    }
    string_release(file);
    string_release(text);
}

TEST_F(StringFilesTest, BinaryStringWritesDecodedBytes) {
    string* file = name("bin.dat");
    string* text = string_from_utf8("AP8ATg==");  // 00 FF 00 4E
    EXPECT_TRUE(save_binary_string__b__PZ6stringPZ6string(text, file));
    EXPECT_EQ(bytes_of("bin.dat"), std::string("\0\xFF\0N", 4));
    string* broken = string_from_utf8("not base64!");
    EXPECT_TRUE(save_binary_string__b__PZ6stringPZ6string(broken, file));
    EXPECT_EQ(bytes_of("bin.dat"), "");
    for (string* s : {file, text, broken}) string_release(s);
}

TEST_F(StringFilesTest, FailuresGiveNullOrFalse) {
    string* missing = name("missing/none.txt");
    string* folder = string_from_utf8(dir_.string().c_str());
    string* text = string_from_utf8("x");
    EXPECT_EQ(load__PZ6string__PZ6string(missing), nullptr);
    EXPECT_EQ(load_unicode_string__PZ6string__PZ6string(folder), nullptr);
    EXPECT_EQ(load__PZ6string__PZ6string(nullptr), nullptr);
    EXPECT_FALSE(save_as__b__PZ6stringPZ6string(text, missing));  // the folder does not exist
    EXPECT_FALSE(save_unicode_string__b__PZ6stringPZ6string(text, folder));
    EXPECT_FALSE(save_as__b__PZ6stringPZ6string(text, nullptr));
    for (string* s : {missing, folder, text}) string_release(s);
}

TEST_F(StringFilesTest, BackslashesSeparateFoldersUnlessPartOfAName) {
    std::filesystem::create_directories(dir_ / "sub");
    std::filesystem::create_directories(dir_ / "a\\b");
    string* text = string_from_utf8("ok");
    const std::pair<std::string, const char*> cases[] = {
        {"\\sub\\f.txt", "sub/f.txt"},   // no such names: the Windows way
        {"/a\\b/f.txt", "a\\b/f.txt"},    // the folder "a\b" is there
        {"/a\\b\\g.txt", "a\\b/g.txt"},
    };
    for (const auto& [asked, written] : cases) {
        string* file = string_from_utf8((dir_.string() + asked).c_str());
        EXPECT_TRUE(save_as__b__PZ6stringPZ6string(text, file)) << asked;
        EXPECT_EQ(bytes_of(written), "ok") << asked;
        EXPECT_EQ(take(load__PZ6string__PZ6string(file)), "ok") << asked;
        string_release(file);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "a")) << "no folder made from a real name's pieces";
    string_release(text);
}

TEST_F(StringFilesTest, LoadFindsOtherLetterCaseAndRereadsChangedFiles) {
    write_bytes("Mixed.TXT", "first");
    string* other_case = name("mixed.txt");
    EXPECT_EQ(take(load__PZ6string__PZ6string(other_case)), "first");
    write_bytes("Mixed.TXT", "second");  // the cached entry of the first load must not be served
    EXPECT_EQ(take(load__PZ6string__PZ6string(other_case)), "second");
    string_release(other_case);
}

// A symbolic link under the name is replaced by the written file: the file it named (which may be
// another user's or a system file) keeps its bytes, and a link to nowhere is replaced too. An
// ordinary file is written in place: its mode and its other names stay.
TEST_F(StringFilesTest, SaveReplacesASymbolicLinkAndWritesAnOrdinaryFileInPlace) {
    write_bytes("target.txt", "target bytes");
    std::filesystem::create_symlink(path("target.txt"), path("link.txt"));
    std::filesystem::create_symlink(path("nowhere.txt"), path("dangling.txt"));
    string* text = string_from_utf8("new bytes");
    for (const char* link : {"link.txt", "dangling.txt"}) {
        string* file = name(link);
        EXPECT_TRUE(save_string__b__PZ6stringPZ6string(text, file)) << link;
        string_release(file);
        EXPECT_FALSE(std::filesystem::is_symlink(path(link))) << link;
        EXPECT_EQ(bytes_of(link), "new bytes") << link;
    }
    EXPECT_EQ(bytes_of("target.txt"), "target bytes");
    EXPECT_FALSE(std::filesystem::exists(path("nowhere.txt")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "no temporary file is left";

    write_bytes("plain.txt", "old");
    ASSERT_EQ(chmod(path("plain.txt").c_str(), 0640), 0);
    ASSERT_EQ(link(path("plain.txt").c_str(), path("other_name.txt").c_str()), 0);
    string* plain = name("plain.txt");
    EXPECT_TRUE(save_string__b__PZ6stringPZ6string(text, plain));
    struct stat info {};
    ASSERT_EQ(stat(path("plain.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(bytes_of("other_name.txt"), "new bytes") << "the file's other name sees the new bytes";
    string_release(plain);
    string_release(text);
}

// A new private file is made only where nothing is: 0600 whatever the creation mask, holding the
// text; a second save under the name, a folder or a link there (even one to nowhere) each give false
// and stay as they were; no temporary file is left in any case.
TEST_F(StringFilesTest, NewPrivateStringIsSavedOnlyWhereNothingIs) {
    const mode_t mask = umask(022);
    string* file = name("key.txt");
    string* first = string_from_utf8("first");
    string* second = string_from_utf8("second");
    EXPECT_TRUE(save_new_private_string__b__PZ6stringPZ6string(first, file));
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path("key.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(bytes_of("key.txt"), "first");
    EXPECT_FALSE(save_new_private_string__b__PZ6stringPZ6string(second, file));
    EXPECT_EQ(bytes_of("key.txt"), "first");

    std::filesystem::create_directory(path("folder"));
    std::filesystem::create_symlink(path("nowhere.txt"), path("dangling.txt"));
    for (const char* taken : {"folder", "dangling.txt"}) {
        string* other = name(taken);
        EXPECT_FALSE(save_new_private_string__b__PZ6stringPZ6string(second, other)) << taken;
        string_release(other);
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling.txt")));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere.txt")));
    string* missing_folder = name("no_such_folder/key.txt");
    EXPECT_FALSE(save_new_private_string__b__PZ6stringPZ6string(first, missing_folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "no temporary file is left";
    for (string* s : {file, first, second, missing_folder}) string_release(s);
}

// Several writers racing for one name: exactly one makes the file, and it holds that writer's bytes
// whole.
TEST_F(StringFilesTest, OneOfSeveralRacingCreatorsMakesThePrivateFile) {
    const std::u16string target = utf8_string_to_wide(path("shared.key"));
    constexpr int kWriters = 8;
    std::vector<std::string> texts;
    for (int i = 0; i < kWriters; ++i) texts.push_back(std::string(4096, static_cast<char>('a' + i)));
    std::vector<char> made(kWriters, 0);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] { made[i] = create_private_file(target, texts[i].data(), texts[i].size()); });
    for (std::thread& writer : writers) writer.join();
    int winners = 0;
    for (int i = 0; i < kWriters; ++i)
        if (made[i]) {
            ++winners;
            EXPECT_EQ(bytes_of("shared.key"), texts[i]);
        }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "no temporary file is left";
}
