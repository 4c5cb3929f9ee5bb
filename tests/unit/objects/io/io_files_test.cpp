// The IO object's file and folder exports on a scratch folder: copies, renames, removal, folders,
// times, sizes, digests, listings by pattern, and that listing never moves the working folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/package_fixture.h"
#include "helpers/scoped_environment.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "objects/io/io_object.h"
#include "support/packages/qrl.h"
#include "support/time/datetime.h"
#include "support/values/string_arrays.h"

namespace {

// Runs the IO exports against real files: tests prepare them with standard library and POSIX
// calls, call the exports with a null IO object, and check the answer, the log and the disk. The
// helpers write and read bypass the exports and use exact names, so a mistake in an export's name
// lookup cannot hide itself. Listings are turned into UTF-8 text with their order kept, so a
// comparison checks the order too. The working folder belongs to the whole process, so the test
// that changes it must go back before it ends.
class IoFiles : public LayerFixture {
protected:
    // A script string of the text, released with the fixture.
    string* s(const std::string& text) { return strings(text); }
    string* in(const std::string& name) { return s(folder.file(name)); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk on return.
    // It creates no folders, and rewriting an existing file keeps its permission bits.
    void write(const std::string& name, const std::string& bytes) { std::ofstream(folder.file(name), std::ios::binary) << bytes; }
    // A missing file reads as empty text, so a comparison proves that a file exists only when the
    // expected text is not empty.
    std::string read(const std::string& name) {
        std::ifstream file(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> names(MAP* array) {
        std::vector<std::string> out;
        for (const std::u16string& text : string_array_texts(array)) out.push_back(wide_to_utf8_string(text));
        return out;
    }

    ScratchFolder folder;
    ScriptStrings strings;
};

TEST_F(IoFiles, CopyRenameDeleteAndFolders) {
    write("a.txt", std::string(20000, 'x') + "end");  // more than two copy blocks
    EXPECT_TRUE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, in("a.txt"), in("new/deeper/b.txt")));
    EXPECT_EQ(read("new/deeper/b.txt"), read("a.txt")) << "the folder chain is made first";
    write("keep.txt", "kept");
    // The source has to be opened before the destination is truncated, or this failed copy would
    // empty keep.txt.
    EXPECT_FALSE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, in("missing.txt"), in("keep.txt")));
    EXPECT_EQ(read("keep.txt"), "kept") << "a missing source leaves the destination alone";

    // A rename accepts backslashes as separators and makes the missing folders of the target, as a
    // copy does.
    EXPECT_TRUE(file_rename__b__PZ2IOPZ6stringPZ6string(nullptr, in("keep.txt"), in("moved\\here\\kept.txt")));
    EXPECT_EQ(read("moved/here/kept.txt"), "kept");
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, in("keep.txt")));

    {
        LogCapture log;
        // The rename above took keep.txt away, so this delete reaches the system and logs its
        // error text. The null name below is turned down earlier, with a message of its own.
        EXPECT_FALSE(file_delete__b__PZ2IOPZ6string(nullptr, in("keep.txt")));
        EXPECT_TRUE(log.contains("io.file_delete failed, No such file or directory"));
        EXPECT_FALSE(file_delete__b__PZ2IOPZ6string(nullptr, nullptr));
        EXPECT_TRUE(log.contains("io.file_delete failed, filename is empty or null."));
    }
    EXPECT_TRUE(file_delete__b__PZ2IOPZ6string(nullptr, in("A.TXT"))) << "the name is found whatever its case";
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, in("a.txt")));

    EXPECT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("d1/d2/d3")));
    EXPECT_TRUE(is_dir__b__PZ2IOPZ6string(nullptr, in("d1/d2/d3")));
    EXPECT_TRUE(make_directory__b__PZ2IOPZ6string(nullptr, in("d1/d2/d3"))) << "already there";
    write("d1/file", "f");
    EXPECT_FALSE(mkdir__b__PZ2IOPZ6string(nullptr, in("d1/file"))) << "a file in the way is not a folder made";
    EXPECT_FALSE(mkdir__b__PZ2IOPZ6string(nullptr, in("d1/file/below"))) << "a file in the chain";
    // d2 still holds d3 here, so folders have to be removed from the bottom up, as the next lines
    // do.
    EXPECT_FALSE(rmdir__b__PZ2IOPZ6string(nullptr, in("d1/d2"))) << "only an empty folder goes";
    EXPECT_TRUE(rmdir__b__PZ2IOPZ6string(nullptr, in("d1/d2/d3")));
    EXPECT_TRUE(directory_delete__b__PZ2IOPZ6string(nullptr, in("D1/D2")));
    EXPECT_FALSE(remove_directory__b__PZ2IOPZ6string(nullptr, in("d1/d2")));
    EXPECT_FALSE(is_dir__b__PZ2IOPZ6string(nullptr, in("d1/d2")));
    EXPECT_TRUE(is_file__b__PZ2IOPZ6string(nullptr, in("D1/FILE")));
}

// A copy has the source's permission bits whatever the creation mask leaves, and a destination
// that exists takes them too: a file private to its owner stays private.
TEST_F(IoFiles, CopyKeepsTheSourcesMode) {
    // The mask drops the file type bits, so the result compares directly with a plain mode such as
    // 0640.
    auto mode_of = [&](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat(folder.file(name).c_str(), &info), 0) << name;
        return info.st_mode & 0777;
    };
    write("open.txt", "wide open");
    ASSERT_EQ(chmod(folder.file("open.txt").c_str(), 0644), 0);
    // open.txt carries its mode from round to round: 0644 becomes 0600, then 0640, then 0755. That
    // covers both taking bits away from an existing destination and adding them.
    for (mode_t mode : {0600, 0640, 0755, 0400}) {
        write("source.txt", "secret");
        ASSERT_EQ(chmod(folder.file("source.txt").c_str(), mode), 0);
        EXPECT_TRUE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, in("source.txt"), in("fresh.txt")));
        EXPECT_EQ(mode_of("fresh.txt"), mode) << std::oct << mode;
        // 0200 is the owner's write bit. Only 0400 lacks it, so that round checks the fresh copy
        // alone.
        if (mode & 0200) {
            EXPECT_TRUE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, in("source.txt"), in("open.txt")));
            EXPECT_EQ(mode_of("open.txt"), mode) << "an existing destination, " << std::oct << mode;
            EXPECT_EQ(read("open.txt"), "secret");
        }
        // Each round rewrites source.txt, which needs the owner's write bit that a mode like 0400
        // takes away.
        ASSERT_EQ(chmod(folder.file("source.txt").c_str(), 0600), 0);
        ASSERT_EQ(chmod(folder.file("fresh.txt").c_str(), 0600), 0);
        // fresh.txt must be absent when a round starts, or the copy would test an existing
        // destination instead of a new one.
        ASSERT_EQ(unlink(folder.file("fresh.txt").c_str()), 0);
    }
}

// The failure value follows the return type: false for yes or no answers, null for strings and
// arrays, -1 for sizes and open, 0 for datetimes.
TEST_F(IoFiles, EmptyNamesAnswerWithoutTouchingAnything) {
    LogCapture log;
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, s("")));
    EXPECT_TRUE(log.contains("io.file_exists failed, filename is empty or null."));
    EXPECT_EQ(file_md5__PZ6string__PZ2IOPZ6string(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.contains("io.file_md5 failed, filename is empty or null."));
    EXPECT_FALSE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, nullptr, in("x")));
    EXPECT_FALSE(file_rename__b__PZ2IOPZ6stringPZ6string(nullptr, in("x"), nullptr));
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, nullptr), -1);
    EXPECT_EQ(file_mtime__Z8datetime__PZ2IOPZ6string(nullptr, nullptr), 0);
    EXPECT_FALSE(mkdir__b__PZ2IOPZ6string(nullptr, nullptr));
    EXPECT_FALSE(rmdir__b__PZ2IOPZ6string(nullptr, s("")));
    EXPECT_FALSE(is_url__b__PZ2IOPZ6string(nullptr, nullptr));
    EXPECT_EQ(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, nullptr), nullptr);
    EXPECT_EQ(open__i__PZ2IOPZ6string(nullptr, nullptr), -1);
    LogCapture missing;
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, in("nothing here")));
    // For a name that is given but not found, the message quotes the whole path, unlike the one
    // for an empty name.
    EXPECT_TRUE(missing.contains("io.file_exists failed, filename '" + folder.file("nothing here") + "' not found."));
}

TEST_F(IoFiles, SizesTimesAndDigests) {
    write("empty", "");
    // An empty file is valid input: it gets MD5's digest of no bytes, in upper case hex, and not
    // the null that a null name gets.
    string* digest = file_md5__PZ6string__PZ2IOPZ6string(nullptr, in("empty"));
    EXPECT_EQ(wide_to_utf8_string(string_to_wstring(digest)), "D41D8CD98F00B204E9800998ECF8427E");
    // The digest string belongs to the caller and needs its own release; strings made by s() go
    // with the fixture.
    string_release(digest);
    write("abc", "abc");
    digest = file_md5__PZ6string__PZ2IOPZ6string(nullptr, in("abc"));
    EXPECT_EQ(wide_to_utf8_string(string_to_wstring(digest)), "900150983CD24FB0D6963F7D28E17F72");
    string_release(digest);
    write("abc", "abcd");  // read afresh, not from the file cache
    digest = file_md5__PZ6string__PZ2IOPZ6string(nullptr, in("abc"));
    EXPECT_EQ(wide_to_utf8_string(string_to_wstring(digest)), "E2FC714C4727EE9395F324CD2E7F331F");
    string_release(digest);

    // A sparse file past 4 GiB keeps its full size.
    const int64_t big = (int64_t{5} << 30) + 7;
    write("big", "");
    // truncate lengthens the file without writing data. The size is 5368709127; cut to 32 bits it
    // would read 1073741831, so a narrow size type anywhere on the way shows up.
    ASSERT_EQ(truncate(folder.file("big").c_str(), big), 0);
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, in("big")), big);
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, in("absent")), -1);

    // Times are local datetimes of the file's own times.
    struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};  // access, modification
    ASSERT_EQ(utimensat(AT_FDCWD, folder.file("abc").c_str(), times, 0), 0);
    // Checked before anything reads abc again, because a read may move the access time.
    EXPECT_EQ(file_atime__Z8datetime__PZ2IOPZ6string(nullptr, in("abc")), to__Z8datetime__Z9time_unix(1000000000));
    EXPECT_EQ(file_mtime__Z8datetime__PZ2IOPZ6string(nullptr, in("ABC")), to__Z8datetime__Z9time_unix(1200000000));
    // The change time cannot be set from outside: the system stamps it with the current time
    // during utimensat. The test can therefore only ask that it is not before the modification
    // time.
    EXPECT_GE(file_ctime__Z8datetime__PZ2IOPZ6string(nullptr, in("abc")), to__Z8datetime__Z9time_unix(1200000000));
    EXPECT_EQ(file_ctime__Z8datetime__PZ2IOPZ6string(nullptr, in("absent")), 0);
}

TEST_F(IoFiles, ListingsByPatternNeverMoveTheWorkingFolder) {
    // The mix separates the two listings: a hidden file is listed but the hidden folder .git is
    // not, the folder sub.mp3 stays out of the files though its name fits, and the package file
    // Pack.QRL counts as a folder.
    for (const char* name : {"b.mp3", "a.MP3", "c.ogg", ".hidden.mp3", "Pack.QRL"}) write(name, "x");
    for (const char* name : {"sub.mp3", "Music", ".git"}) ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in(name)));
    // This file lies one level down and must not appear for *.mp3, so a listing does not descend.
    write("Music/inner.mp3", "x");

    // A reader resolving a relative name all the while: a listing that moved the working folder
    // would make it miss.
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    // The working folder is a different one from the folder being listed, and relative.txt exists
    // only here. A listing that changed folder would make the reader's open fail.
    ScratchFolder here;
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    std::ofstream("relative.txt") << "r";
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    // The thread shares only the two atomics with the test. It has to be joined on every path, so
    // the loop below uses EXPECT, which carries on; a failed ASSERT would return with the thread
    // still joinable and end the process.
    std::thread reader([&] {
        while (!done)
            if (!std::ifstream("relative.txt")) ++misses;
    });
    // Many rounds give the reader a chance to open its file in the middle of a listing; a single
    // call could finish between two opens.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*.mp3"))),
                  (std::vector<std::string>{".hidden.mp3", "a.MP3", "b.mp3"}));
        EXPECT_EQ(names(get_directories__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*"))),
                  (std::vector<std::string>{"Music", "Pack.QRL", "sub.mp3"}));
    }
    // Must come before the join, since the reader loops until it sees this flag.
    done = true;
    reader.join();
    EXPECT_EQ(misses, 0);
    char after[4096];
    // getcwd gives the resolved path, so this text comparison relies on a scratch path without
    // symbolic links.
    EXPECT_STREQ(getcwd(after, sizeof after), here.path().c_str());
    // Goes back before the scratch folder is destroyed at the end of the test, so later tests do
    // not start in a removed folder.
    ASSERT_EQ(chdir(start), 0);

    // The folder of the pattern is found whatever its case; the names answer the pattern's.
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("MUSIC\\*.Mp3"))),
              std::vector<std::string>{"inner.mp3"});
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("c.ogg"))), std::vector<std::string>{"c.ogg"});
    // No match gives null and not an empty array, and a folder that does not exist gives the same
    // answer.
    EXPECT_EQ(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*.wav")), nullptr);
    EXPECT_EQ(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("nowhere/*")), nullptr);
}

TEST_F(IoFiles, NamesHoldingBackslashesOrBytesThatAreNotUtf8OpenAsListed) {
    // A file name is any bytes but '/' and NUL: each name listed opens again under that name.
    std::filesystem::create_directories(folder.file("a\\b"));
    // The single byte E9 is not valid UTF-8, so this name cannot pass through a script string
    // unchanged.
    std::filesystem::create_directories(folder.file("caf\xE9"));
    write("back\\slash.mp3", "12345");
    write("a\\b/inner.mp3", "1");
    write("caf\xE9/t\xE9.mp3", "12");
    // The byte is moved into the private use range: 0xEF00 + 0xE9 = U+EFE9, which is three bytes
    // in UTF-8. The exports must turn it back into the one byte before they touch the disk.
    const std::string e9 = wide_to_utf8_string(u"\uEFE9");  // how a listing gives the byte 0xE9
    EXPECT_EQ(names(get_directories__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*"))),
              (std::vector<std::string>{"a\\b", "caf" + e9}));
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*.mp3"))), std::vector<std::string>{"back\\slash.mp3"});
    // The existing folder named a\b is taken as one name here, before the backslash is tried as a
    // separator.
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("a\\b/*"))), std::vector<std::string>{"inner.mp3"});
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("caf" + e9 + "/*"))),
              std::vector<std::string>{"t" + e9 + ".mp3"});

    EXPECT_TRUE(is_dir__b__PZ2IOPZ6string(nullptr, in("a\\b")));
    EXPECT_FALSE(is_link__b__PZ2IOPZ6string(nullptr, in("a\\b")));
    EXPECT_TRUE(is_dir__b__PZ2IOPZ6string(nullptr, in("caf" + e9)));
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, in("back\\slash.mp3")), 5);
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, in("caf" + e9 + "/t" + e9 + ".mp3")), 2);
    EXPECT_GT(file_mtime__Z8datetime__PZ2IOPZ6string(nullptr, in("a\\b/inner.mp3")), 0);
    EXPECT_TRUE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, in("caf" + e9 + "/t" + e9 + ".mp3"), in("caf" + e9 + "/copy.mp3")));
    // Read through the raw byte name, so a copy that had created a second folder with the
    // three-byte name would be noticed.
    EXPECT_EQ(read("caf\xE9/copy.mp3"), "12") << "made in the folder the name stands for";
    EXPECT_TRUE(file_delete__b__PZ2IOPZ6string(nullptr, in("back\\slash.mp3")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("back\\slash.mp3")));

    // Where no such name exists, '\' still separates folders, as scripts written for Windows mean it.
    std::filesystem::create_directories(folder.file("plain/sub"));
    write("plain/sub/y.txt", "y");
    EXPECT_TRUE(file_exists__b__PZ2IOPZ6string(nullptr, in("plain\\sub\\y.txt")));
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("plain\\sub\\*.txt"))), std::vector<std::string>{"y.txt"});
}

TEST_F(IoFiles, LinksAreToldApartAndRemovedAsLinks) {
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("outside")));
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("inside")));
    write("outside/keep.txt", "k");
    ASSERT_EQ(symlink(folder.file("outside").c_str(), folder.file("inside/to_folder").c_str()), 0);
    ASSERT_EQ(symlink(folder.file("outside/keep.txt").c_str(), folder.file("inside/to_file").c_str()), 0);
    // The target outside/gone is never created, so this link points nowhere from the start.
    ASSERT_EQ(symlink(folder.file("outside/gone").c_str(), folder.file("inside/dangling").c_str()), 0);
    write("inside/plain", "p");
    // Opening a pipe that has no writer blocks, so a listing that opened its entries to learn
    // their type would hang here.
    ASSERT_EQ(mkfifo(folder.file("inside/pipe").c_str(), 0600), 0);

    // With a trailing slash the system follows a link to its folder, so the slash has to be
    // dropped before the link itself can be examined.
    for (const char* link : {"inside/to_folder", "inside/to_folder/", "inside/to_file", "inside/dangling", "INSIDE/To_File"})
        EXPECT_TRUE(is_link__b__PZ2IOPZ6string(nullptr, in(link))) << link;
    // keep.txt is what a link points to but is itself a plain file, and a name that does not exist
    // is no link either.
    for (const char* other : {"inside/plain", "inside", "outside/keep.txt", "inside/none"})
        EXPECT_FALSE(is_link__b__PZ2IOPZ6string(nullptr, in(other))) << other;
    EXPECT_FALSE(is_link__b__PZ2IOPZ6string(nullptr, nullptr));

    // A link pointing nowhere is listed as a file, so that a tree's removal finds it; a pipe is
    // neither file nor folder.
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("inside/*.*"))),
              (std::vector<std::string>{"dangling", "plain", "to_file"}));
    EXPECT_EQ(names(get_directories__PA_PZ6string__PZ2IOPZ6string(nullptr, in("inside/*"))),
              std::vector<std::string>{"to_folder"});

    // Deleting a link removes the link alone.
    for (const char* link : {"inside/to_folder", "inside/to_file", "inside/dangling"})
        EXPECT_TRUE(file_delete__b__PZ2IOPZ6string(nullptr, in(link))) << link;
    // Two of the deleted links led to this file, one directly and one through its folder.
    EXPECT_EQ(read("outside/keep.txt"), "k");
    // The pattern *.* also takes names without a dot, such as plain. The pipe is still in the
    // folder and still left out.
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("inside/*.*"))), std::vector<std::string>{"plain"});
}

TEST_F(IoFiles, OpenPackagesAreListedAfterTheDisk) {
    write("a.mp3", "disk");
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("Live")));
    // A package opened under a path in the folder: its entries and folders answer like files and
    // folders there, after the disk's and without repeating a name the disk gave.
    std::string bytes = build_package({{"A.mp3", "packed"}, {"Z.MP3", "z"}, {"Live\\x.ogg", "x"}, {"Deep\\y.mp3", "y"}});
    // The package receives a raw pointer into this string together with the shared pointer that
    // owns it, so the bytes can stay alive as long as the package needs them.
    auto owner = std::make_shared<const std::string>(bytes);
    auto package = qrl_open_memory(utf8_string_to_wide(folder.path()), reinterpret_cast<const uint8_t*>(owner->data()),
                                   owner->size(), true, owner);
    ASSERT_TRUE(package);
    // Opened with its names under the folder itself (as a package named after the folder would be).
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*.mp3"))),
              (std::vector<std::string>{"a.mp3", "z.mp3"}));
    // Package names come back in lower case, so Deep is listed as deep. Live is in both places and
    // appears once, as the disk spells it, just as A.mp3 gave way to a.mp3 above.
    EXPECT_EQ(names(get_directories__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*"))),
              (std::vector<std::string>{"Live", "deep"}));
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("DEEP/*"))), std::vector<std::string>{"y.mp3"});

    LogCapture log;
    EXPECT_TRUE(file_exists__b__PZ2IOPZ6string(nullptr, in("Deep/Y.mp3"))) << "an entry exists without a file";
    // A name found in a package must not log a miss on the disk along the way.
    EXPECT_FALSE(log.contains("not found"));
    package->close();
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, in("Deep/Y.mp3"))) << "a closed package answers nothing";
    EXPECT_TRUE(log.contains("io.file_exists failed, filename"));
    // Closing also takes the entries out of the listings: z.mp3 is gone and the disk's file stays.
    EXPECT_EQ(names(get_files__PA_PZ6string__PZ2IOPZ6string(nullptr, in("*.mp3"))), std::vector<std::string>{"a.mp3"});
}

TEST_F(IoFiles, LibrariesAreTheUserFolders) {
    // The music library is the XDG music folder: the user-dirs setting, else Music in the home folder.
    ScopedEnvironment env;
    env.set("HOME", folder.path().c_str());
    // cfg does not exist yet, so the first lookups find no setting and fall back to Music under
    // HOME.
    env.set("XDG_CONFIG_HOME", folder.file("cfg").c_str());
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("Music")));
    write("Music/root.mp3", "a");
    EXPECT_EQ(names(get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("FOLDERID_MusicLibrary"))),
              std::vector<std::string>{folder.file("Music")})
            << "the folder is the library's location though it holds no folder";
    EXPECT_EQ(names(get_files_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("FOLDERID_MusicLibrary"))),
              std::vector<std::string>{folder.file("Music/root.mp3")});
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("cfg")));
    // The setting has to be read again at the next call, since an answer kept from the calls above
    // would still name Music. $HOME in the value is expanded.
    write("cfg/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    EXPECT_EQ(get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("FOLDERID_MusicLibrary")), nullptr)
            << "the set folder does not exist yet";
    // One call makes both folders. The answer is Tunes and not Album, because the library's own
    // location is listed and not what lies in it.
    ASSERT_TRUE(mkdir__b__PZ2IOPZ6string(nullptr, in("Tunes/Album")));
    EXPECT_EQ(names(get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("FOLDERID_MusicLibrary"))),
              std::vector<std::string>{folder.file("Tunes")});

    LogCapture log;
    // The library has to be given by its FOLDERID name; the plain word is logged as unknown.
    EXPECT_EQ(get_files_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("Music")), nullptr);
    EXPECT_TRUE(log.contains("unknown library 'Music'."));
    EXPECT_EQ(get_directories_from_library__PA_PZ6string__PZ2IOPZ6string(nullptr, s("FOLDERID_RecordedTVLibrary")),
              nullptr);
}

TEST_F(IoFiles, OpenRefusesProgramsAndOtherSchemes) {
    write("tool.sh", "#!/bin/sh\ntouch ran\n");
    // tool.sh has the executable bit and launcher.desktop does not, yet both must be refused.
    // Launching either one would create a file named ran.
    ASSERT_EQ(chmod(folder.file("tool.sh").c_str(), 0755), 0);
    write("launcher.desktop", "[Desktop Entry]\nExec=touch ran\n");
    struct Case {
        std::string target;
        const char* message;
    };
    const Case cases[] = {
        {folder.file("tool.sh"), "io.open refused"},
        {folder.file("launcher.desktop"), "io.open refused"},
        {"javascript:alert(1)", "io.open refused"},
        {"smb://host/share", "io.open refused"},
        {"file://" + folder.file("tool.sh"), "io.open refused"},
        {folder.file("missing.pdf"), "io.open failed, the specified file was not found."},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier refusal from satisfying the check. All
        // cases answer -1, so only the message tells a refusal from a missing file.
        LogCapture log;
        EXPECT_EQ(open__i__PZ2IOPZ6stringPZ6string(nullptr, s(c.target), s("--x")), -1) << c.target;
        EXPECT_TRUE(log.contains(c.message)) << c.target;
    }
    // A relative name, because touch would create the file in the current folder and not beside
    // the script.
    EXPECT_FALSE(file_exists__b__PZ2IOPZ6string(nullptr, s("ran")));
}

TEST_F(IoFiles, DrivesAreLettersWithASlash) {
    // The drives depend on the machine, so only their form is checked; an empty list passes.
    std::vector<std::string> all = names(all_drives__PA_PZ6string__PZ2IO(nullptr));
    for (const std::string& drive : all) {
        // Fatal, because the next line indexes the text. A valid entry looks like C:/, three
        // characters.
        ASSERT_EQ(drive.size(), 3u) << drive;
        EXPECT_TRUE(drive[0] >= 'C' && drive[0] <= 'Z') << drive;
        EXPECT_EQ(drive.substr(1), ":/");
    }
    for (const std::string& drive : names(removable_drives__PA_PZ6string__PZ2IO(nullptr)))
        EXPECT_NE(std::find(all.begin(), all.end(), drive), all.end()) << "a removable drive is a drive: " << drive;
    EXPECT_EQ(drive_unmount__i__PZ2IOPZ6string(nullptr, s("C:/")), -1) << "nothing is ejected";
    write("on_c.txt", "four");
    // The drive prefix is put before a full path, so C:/x/on_c.txt has to open /x/on_c.txt. The
    // copy below shows that a small c works too.
    EXPECT_EQ(file_size__x__PZ2IOPZ6string(nullptr, s("C:" + folder.file("on_c.txt"))), 4) << "C: is the root";
    EXPECT_TRUE(file_copy__b__PZ2IOPZ6stringPZ6string(nullptr, s("c:" + folder.file("on_c.txt")), s("C:" + folder.file("made/copy.txt"))));
    EXPECT_EQ(read("made/copy.txt"), "four") << "the missing folder is made under the mapped drive";
    EXPECT_FALSE(std::filesystem::exists("C:")) << "nothing is made under the current folder";
    EXPECT_EQ(drive_unmount__i__PZ2IOPZ6string(nullptr, nullptr), -1);
}

TEST_F(IoFiles, NoVersionResources) {
    // /bin/sh is present on an ordinary Linux system, so null here means a file without a version
    // and not a missing one.
    EXPECT_EQ(file_version__PZ6string__PZ2IOPZ6string(nullptr, s("/bin/sh")), nullptr);
}

}  // namespace
