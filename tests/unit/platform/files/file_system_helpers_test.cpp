// Path texts, folders, special folders and the length-prefixed string reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helpers/log_capture.h"
#include "platform/files/file_system.h"
#include "platform/files/known_folders.h"
#include "platform/ipc/length_prefixed_string.h"
#include "support/text/path_text.h"
#include "support/core/text_codecs.h"

namespace {

// Exercises path text conversions, wildcard matching, folder creation and file checks, mounts,
// special folders and the length-prefixed reader, largely through tables of input and expected
// result. Tests that write to disk work below a TempFolder, and the special folder test points
// environment variables into one with ScopedEnv, so both are undone when the scope ends. Wide
// results are turned into UTF-8 here so that they compare with plain literals and print readably
// in failure messages.
std::string u8(const std::u16string& text) { return wide_to_utf8_string(text); }

// Expected from path_extension when the last component has no dot, as in a.b/c.
constexpr size_t none = std::u16string::npos;

// A fresh folder for the test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/fstestXXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        // With an error code a failed removal is reported there and not thrown, which would end
        // the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::u16string wide(const std::string& tail = "") const { return utf8_string_to_wide(path + tail); }
    std::string path;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object, as a
    // literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the text getenv returned.
        // had_ tells a variable set to empty text from one not set at all, which must be unset
        // again.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(PathText, Conversions) {
    // The two leading backslashes of a share path stay; the later ones become slashes.
    EXPECT_EQ(u8(path_to_forward_slashes(u"\\\\server\\share\\a")), "\\\\server/share/a");
    EXPECT_EQ(u8(path_to_forward_slashes(u"C:\\m\\x.mp3")), "C:/m/x.mp3");
    EXPECT_EQ(u8(path_to_backslashes(u"a/b/c")), "a\\b\\c");
    // Separators are converted as well, not just the last one dropped.
    EXPECT_EQ(u8(path_without_trailing_slash(u"a\\b\\")), "a/b");
    EXPECT_EQ(u8(path_without_trailing_slash(u"a/b")), "a/b");
    EXPECT_EQ(u8(wstring_to_lower(u"ABC \u00C4z")), "abc \xC3\x84z");  // only A..Z

    struct Case {
        const char16_t* path;
        // Index of the dot itself, not of the text after it: 3 in a/b.c.
        size_t extension;
        const char* directory;
        const char* file_name;
    } cases[] = {
        {u"a/b.c", 3, "a", "b.c"},
        {u"a.b/c", none, "a.b", "c"},
        {u"", none, ".", ""},
        {u"/x", none, ".", "/x"},
        {u"x", none, ".", "x"},
        {u"/m/sub/a.mp3", 8, "/m/sub", "a.mp3"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(path_extension(c.path), c.extension) << u8(c.path);
        // A slash at index 0 splits nothing, so /x has the directory "." and keeps its slash in
        // the file name.
        EXPECT_EQ(u8(path_directory(c.path)), c.directory) << u8(c.path);
        EXPECT_EQ(u8(path_file_name(c.path)), c.file_name) << u8(c.path);
    }

    EXPECT_TRUE(is_url(u"file:///C:/x"));
    EXPECT_TRUE(is_url(u"https://h/"));
    EXPECT_TRUE(is_url(u"ftp://h"));
    // Schemes compare in exact case.
    EXPECT_FALSE(is_url(u"HTTP://h"));
    EXPECT_FALSE(is_url(u""));
}

TEST(PathText, WildcardMatch) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    } cases[] = {
        {u"C:/m/*.mp3", u"C:/m/Song.MP3", true},
        {u"C:/m/*.mp3", u"C:/m/sub/a.mp3", false},
        {u"C:/m/a?c", u"C:/m/abc", true},
        {u"C:/m/a?c", u"C:/m/a.c", false},  // '?' never matches a dot
        {u"C:/m/*", u"C:/m/anything.at.all", true},
        {u"C:/m/**x", u"C:/m/abx", true},
        {u"C:/m/*ab*cd", u"C:/m/xxabyyabzzcd", true},
        {u"C:/m/*ab", u"C:/m/abba", false},
        {u"C:/m/a", u"C:/m/ab", false},
        {u"C:/m/ab*", u"C:/m/ab", true},
        {u"C:/m/\u00C9t\u00E9*", u"C:/m/\u00E9T\u00C9.ogg", true},
        {u"C:/M/*.mp3", u"C:/m/a.mp3", false},  // folders compare exactly
        {u"C:/m/*.*", u"C:/m/README", true},    // as on Windows: every name, with a dot or not
        {u"C:/m/*.*", u"C:/m/a.b.c", true},
        {u"C:/m/song.*", u"C:/m/song", true},
        {u"C:/m/song.*", u"C:/m/songs", false},
        {u"C:/m/*.*x", u"C:/m/abc", false},
        {u"C:/m/*.txt", u"C:/m/txt", false},
    };
    // The pattern has to use up the whole name, so *ab fails on abba. A star stays within its
    // folder, and the last component ignores letter case beyond ASCII too.
    for (auto& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << u8(c.pattern) << " ~ " << u8(c.name);
}

TEST(FileSystem, FoldersAndModes) {
    TempFolder temp;
    EXPECT_FALSE(make_directory_path(u""));
    EXPECT_TRUE(make_directory_path(temp.wide("/a/b/c")));
    EXPECT_TRUE(path_is_directory(temp.wide("/a/b/c")));
    EXPECT_TRUE(path_is_directory(temp.wide("\\a\\b\\")));  // either separator, trailing slash
    // Makes just the folders above the last component; file.txt does not exist until the stream
    // below writes it.
    EXPECT_TRUE(make_parent_directories(temp.wide("/p/q/file.txt")));
    EXPECT_TRUE(path_is_directory(temp.wide("/p/q")));
    EXPECT_FALSE(path_is_directory(temp.wide("/p/q/file.txt")));

    std::ofstream(temp.path + "/p/q/file.txt") << "x";
    EXPECT_FALSE(make_directory_path(temp.wide("/p/q/file.txt"))) << "a file in the way is no folder made";
    EXPECT_TRUE(make_directory_path(temp.wide("/a/b/c"))) << "a folder already there counts";
    // Sets the mode outright so that the umask has no say in the checks below: the owner may read
    // and write, and nobody has an execute bit.
    chmod((temp.path + "/p/q/file.txt").c_str(), 0600);
    EXPECT_TRUE(path_is_regular_file(temp.wide("/p/q/file.txt")));
    EXPECT_TRUE(path_is_readable(temp.wide("/p/q/file.txt")));
    EXPECT_TRUE(path_is_writable(temp.wide("/p/q/file.txt")));
    EXPECT_FALSE(path_is_executable(temp.wide("/p/q/file.txt")));
    EXPECT_FALSE(path_is_regular_file(u""));
    EXPECT_FALSE(make_parent_directories(temp.wide("/p/q/file.txt/under/x")));  // a file is in the way

    EXPECT_EQ(u8(full_path(temp.wide("/a/./b/../b/c"))), temp.path + "/a/b/c");
    // The capture has to be in place before the empty path is resolved, since that call logs the
    // message checked next.
    LogCapture log;
    EXPECT_TRUE(full_path(u"").empty());
    EXPECT_TRUE(log.contains("conversion to a fullpath failed."));
    EXPECT_EQ(u8(short_path(u"/x/y")), "/x/y");

    // The working folder belongs to the whole process. It is saved here and restored at the end,
    // or later tests would start in a folder that TempFolder has removed.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_EQ(set_current_directory(temp.wide("/a")), 0);
    EXPECT_EQ(u8(full_path(u"b")), temp.path + "/a/b");
    EXPECT_EQ(set_current_directory(temp.wide("/missing")), -1);
    ASSERT_EQ(chdir(before), 0);
}

TEST(FileSystem, VolumesAndDrives) {
    EXPECT_TRUE(volume_is_mounted("/"));
    // A trailing slash does not keep a mount point from being recognised.
    EXPECT_TRUE(volume_is_mounted("/proc/"));
    TempFolder temp;
    EXPECT_FALSE(volume_is_mounted(temp.path.c_str()));
    EXPECT_FALSE(volume_is_mounted("/no/such/folder"));
    EXPECT_EQ(drive_eject("1:"), -1);
    EXPECT_EQ(drive_eject(""), -1);
    EXPECT_EQ(removable_device_number_matches(1, 2, "\\Device\\Floppy0"), 0u);
}

TEST(KnownFolders, FollowTheXdgSettings) {
    // Declared before the ScopedEnv objects and so destroyed after them: the variables are
    // restored before the folder they name is removed.
    TempFolder home;
    ScopedEnv set_home("HOME", home.path);
    ScopedEnv set_config("XDG_CONFIG_HOME", home.path + "/cfg");
    ScopedEnv set_data("XDG_DATA_HOME", home.path + "/data");
    std::filesystem::create_directories(home.path + "/cfg");
    // $HOME expands to the home folder and an absolute value is used as it stands. No videos entry
    // is written, so that lookup 3 has to fall back to the default name.
    std::ofstream(home.path + "/cfg/user-dirs.dirs") << "# comment\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
                                                     << "XDG_PICTURES_DIR=\"/srv/pics\"\n"
                                                     << "XDG_PUBLICSHARE_DIR=\"$HOME/Common\"\n";
    EXPECT_EQ(u8(special_folder_path(0)), home.path + "/data");
    EXPECT_EQ(u8(special_folder_path(2)), home.path + "/Tunes");
    EXPECT_EQ(u8(special_folder_path(4)), "/srv/pics");
    EXPECT_EQ(u8(special_folder_path(3)), home.path + "/Videos");  // not set: the default name
    EXPECT_EQ(u8(special_folder_path(7)), home.path + "/Common");  // shared documents: the public folder
    EXPECT_EQ(u8(special_folder_path(15)), "/usr/share/fonts");
    // Numbers that have no folder give empty text, a negative one included.
    EXPECT_TRUE(special_folder_path(12).empty());
    EXPECT_TRUE(special_folder_path(16).empty());
    EXPECT_TRUE(special_folder_path(-1).empty());
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // ignored: not absolute
        EXPECT_EQ(u8(special_folder_path(0)), home.path + "/.local/share");
    }
}

TEST(LengthPrefixedString, ReadsAndRefusesShortBuffers) {
    // Each string is a four-byte length, highest byte first, then one byte per character. The
    // first takes 4 + 3 of the 12 bytes and leaves 5, the empty one takes 4 and leaves 1, and that
    // single byte is too short to hold a length.
    const uint8_t data[] = {0, 0, 0, 3, 'a', 0xE9, 'c', 0, 0, 0, 0, 9};
    const uint8_t* cursor = data;
    size_t remaining = sizeof data;
    EXPECT_EQ(read_length_prefixed_string(cursor, remaining), u"a\u00E9c");
    EXPECT_EQ(remaining, 5u);
    EXPECT_EQ(read_length_prefixed_string(cursor, remaining), u"");
    EXPECT_EQ(remaining, 1u);
    EXPECT_THROW(read_length_prefixed_string(cursor, remaining), const char*);

    // Claims 4294967295 characters with three bytes left. A check that added the four length bytes
    // in 32 bits would wrap to 3 and let it pass.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    cursor = huge;
    remaining = sizeof huge;
    // EXPECT_THROW checks the type alone; catching by hand gives access to the text, which is
    // thrown as a bare C string.
    try {
        read_length_prefixed_string(cursor, remaining);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Read past EOF");
    }
}
