// How paths reach the system: a '\' that is part of a real name stays, one that is not separates
// folders as scripts written for Windows mean it, and names that are not UTF-8 keep every byte
// from the listing back to the file.
#include "platform/files/system_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "helpers/temp_folder.h"
#include "platform/files/caseless_path.h"
#include "platform/files/file_system.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

namespace {

std::u16string wide(const std::string& utf8) { return utf8_string_to_wide(utf8); }

// Sets the folder's modification time an hour back, as a folder nobody touched lately has it.
bool age_folder(const std::string& folder) {
    timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    return utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0;
}

}  // namespace

TEST(FileNameBytes, EveryNameComesBackByteForByte) {
    struct Case {
        std::string bytes;
        std::u16string text;  // as file_name_from_system gives it
        bool byte_units;      // text holds units that stand for bytes
    };
    const Case cases[] = {
        {"plain.mp3", u"plain.mp3", false},
        {"caf\xC3\xA9.mp3", u"caf\u00E9.mp3", false},            // UTF-8 reads as UTF-8
        {"caf\xE9.mp3", u"caf\uEFE9.mp3", true},                // a Latin-1 byte
        {"\xEF\xBB\xBF" "bom", u"\uFEFFbom", false},              // a leading mark is a character of the name
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5", false},              // four bytes, a surrogate pair
        {"\xED\xA0\x80", u"\uEFED\uEFA0\uEF80", true},           // an encoded surrogate is three bytes
        {"\xC0\xAF", u"\uEFC0\uEFAF", true},                    // an overlong form
        {"\xF4\x90\x80\x80", u"\uEFF4\uEF90\uEF80\uEF80", true}, // past U+10FFFF
        {"end\xE2\x82", u"end\uEFE2\uEF82", true},              // a sequence cut off
        {"\xE2\x82" "x", u"\uEFE2\uEF82x", true},               // and one cut short before more
        {"\xFF\xFE", u"\uEFFF\uEFFE", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_name_from_system(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(file_name_to_system(file_name_from_system(c.bytes)), c.bytes) << c.bytes;
        EXPECT_EQ(has_file_name_bytes(c.text), c.byte_units) << c.bytes;
    }
}

TEST(SystemPath, RealNamesAreKeptAndBackslashesOtherwiseSeparate) {
    ScratchFolder root;
    ASSERT_FALSE(root.path().empty());
    auto make_file = [&](const std::string& name) { std::ofstream(root.file(name)) << "x"; };
    for (const char* folder : {"a\\b", "x", "x/y", "caf\xE9", "twin", "Mixed\\Case"})
        std::filesystem::create_directory(root.file(folder));
    for (const char* file : {"back\\slash.mp3", "a\\b/c.mp3", "x/y/z.mp3", "caf\xE9/t.mp3", "twin\\one", "twin/one",
                             "ends\\"})
        make_file(file);

    struct Case {
        std::string asked;     // under the root, UTF-8 (a byte unit written as its UTF-8 form)
        std::string expected;  // the bytes the system is asked for, under the root
    };
    const std::string e9 = wide_to_utf8_string(u"\uEFE9");
    const Case cases[] = {
        {"/back\\slash.mp3", "/back\\slash.mp3"},             // the whole path exists as written
        {"/a\\b/c.mp3", "/a\\b/c.mp3"},
        {"/a\\b/new.txt", "/a\\b/new.txt"},                   // made in the real folder "a\b"
        {"/a\\b\\c.mp3", "/a\\b/c.mp3"},                     // the run of pieces that is a name
        {"/a\\b\\new\\deep.txt", "/a\\b/new/deep.txt"},
        {"/x\\y\\z.mp3", "/x/y/z.mp3"},                       // the Windows way
        {"/x/y\\z.mp3", "/x/y/z.mp3"},
        {"/new\\name.txt", "/new/name.txt"},                  // nothing there: separators
        {"/twin\\one", "/twin\\one"},                         // the exact name wins
        {"/ends\\", "/ends\\"},
        {"/x\\", "/x/"},
        {"/caf" + e9 + "/t.mp3", "/caf\xE9/t.mp3"},           // the listed name of a Latin-1 folder
        {"/caf" + e9 + "\\t.mp3", "/caf\xE9/t.mp3"},
        {"/caf" + e9 + "/new.txt", "/caf\xE9/new.txt"},
        {"/nowhere" + e9, "/nowhere" + e9},                   // not on disk: written as UTF-8
        {"/plain/path.mp3", "/plain/path.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(system_path(wide(root.path() + c.asked)), root.path() + c.expected) << c.asked;
    EXPECT_EQ(system_path(u"\\\\server\\share\\a"), "\\\\server/share/a");
    EXPECT_EQ(system_path(u"C:\\m\\x.mp3"), "C:/m/x.mp3");
    EXPECT_EQ(system_path(u""), "");

    // The helpers built on it, and the lookup that forgives letter case, find the same files.
    EXPECT_TRUE(path_is_directory(wide(root.file("a\\b"))));
    EXPECT_TRUE(path_is_directory(wide(root.file("a\\b/"))));
    EXPECT_TRUE(path_is_regular_file(wide(root.file("back\\slash.mp3"))));
    EXPECT_TRUE(path_is_regular_file(wide(root.file("x\\y\\z.mp3"))));
    EXPECT_TRUE(path_is_regular_file(wide(root.file("caf" + e9 + "/t.mp3"))));
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("A\\B/C.MP3"))), wide(root.file("a\\b/c.mp3")));
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("A\\B\\C.MP3"))), wide(root.file("a\\b/c.mp3")));
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("X\\Y\\Z.MP3"))), wide(root.file("x/y/z.mp3")));
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("a\\b\\missing.mp3"))), u"");
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("mixed\\case"))), wide(root.file("Mixed\\Case")));
    EXPECT_EQ(find_path_ignoring_case(wide(root.file("CAF" + e9 + "/T.mp3"))), wide(root.file("caf" + e9 + "/t.mp3")));
    EXPECT_EQ(system_path(find_path_ignoring_case(wide(root.file("CAF" + e9 + "/T.mp3")))), root.file("caf\xE9/t.mp3"));
}

// A lookup that forgives letter case answers from the listing of a folder left unchanged for a
// while: what it finds must follow each change to the folder all the same (a file added and the
// folder's time put back as a copy that keeps times does, a file removed), and the exact name or
// else the smallest of two that differ in case only wins as in a folder just written.
TEST(SystemPath, CaselessLookupsFollowEachChangeOfAnUntouchedFolder) {
    ScratchFolder root;
    ASSERT_FALSE(root.path().empty());
    std::string album = root.file("Album");
    std::filesystem::create_directory(album);
    auto make_file = [&](const std::string& name) { std::ofstream(album + "/" + name) << "x"; };
    auto found = [&](const std::string& asked) { return wide_to_utf8_string(find_path_ignoring_case(wide(asked))); };
    make_file("Cover.JPG");
    make_file("twin.TXT");
    make_file("TWIN.txt");
    ASSERT_TRUE(age_folder(album));
    struct stat aged {};
    ASSERT_EQ(stat(album.c_str(), &aged), 0);
    // Listings of folders changed in the last second or so are not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    struct Case {
        std::string asked, expected;  // below the album folder; expected "" for no match
    };
    const Case cases[] = {
        {"cover.jpg", "Cover.JPG"}, {"COVER.JPG", "Cover.JPG"}, {"folder.jpg", ""},
        {"twin.txt", "TWIN.txt"},   {"twin.TXT", "twin.TXT"},   {"Cover.JPG", "Cover.JPG"},
    };
    for (int round = 0; round < 2; ++round)  // the second round is answered from the kept listing
        for (const Case& c : cases)
            EXPECT_EQ(found(album + "/" + c.asked), c.expected.empty() ? "" : album + "/" + c.expected)
                    << c.asked << " in round " << round;
    EXPECT_EQ(found(root.file("ALBUM/FOLDER.JPG")), "");

    make_file("Folder.jpg");
    timespec same[2] = {aged.st_atim, aged.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, album.c_str(), same, 0), 0);
    EXPECT_EQ(found(album + "/folder.jpg"), album + "/Folder.jpg") << "a file added, the time put back";
    std::filesystem::remove(album + "/Cover.JPG");
    EXPECT_EQ(found(album + "/cover.jpg"), "") << "a file removed from the folder";
}
