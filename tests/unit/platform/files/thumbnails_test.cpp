// Thumbnails: cache entries found by URI digest and checked against the file, the fallbacks, and
// folder icons from an icon theme.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/scoped_environment.h"
#include "helpers/temp_folder.h"
#include "helpers/thumbnail_fixture.h"
#include "platform/files/thumbnails.h"
#include "support/core/text_codecs.h"

namespace {

// Asks thumbnail_image for pictures from a private cache, data folder and icon theme. The fixture
// points the XDG variables into a scratch folder, makes the cache's size folders and gives a song
// a fixed modification time. The tests then plant one-colour PNGs and tell by the red byte which
// of them came back. A cache entry counts only if its texts name the song's URI and time, so valid
// texts are taken after SetUp has dated the song.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A one-colour PNG of size x size at path, with tEXt chunks (keyword, value) after its header chunk.
void write_png(const std::string& path, int32_t size, uint8_t red,
               const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    std::string png = one_colour_png(path, size, size, red);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_FALSE(png.empty());
    write_bytes(path, png_with_texts(png, texts));
}

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("XDG_CACHE_HOME", folder.file("cache").c_str());
        environment.set("XDG_DATA_HOME", folder.file("data").c_str());
        // Nothing creates this folder, so icon themes installed on the machine cannot answer in
        // place of the test's own.
        environment.set("XDG_DATA_DIRS", folder.file("nowhere").c_str());
        for (const char* size : {"normal", "large", "x-large", "xx-large"})
            std::filesystem::create_directories(folder.file("cache/thumbnails/") + size);
        // The space and the # have to be escaped in the URI that the cache entry is found by.
        song = folder.file("music/a song #1.mp3");
        std::filesystem::create_directories(folder.file("music"));
        write_bytes(song, "ID3");
        // Access time, then modification time. The table of cache entries spells out the same
        // second, 1700000000.
        struct utimbuf times = {1700000000, 1700000000};
        utime(song.c_str(), &times);
    }

    // The cache file name of the song in a size folder.
    std::string entry(const char* size) const { return thumbnail_entry_path(folder.file("cache"), song, size); }
    std::vector<std::pair<std::string, std::string>> valid_texts() const { return thumbnail_texts(song); }

    // The red byte of the image's first pixel, or -1 for none; the image is released.
    static int red_of(ImageData* image) {
        if (!image) return -1;
        int red = image->pixels[0];
        image_data_destroy(image);
        return red;
    }

    // Members are destroyed in reverse order, so the environment goes while the folder it points
    // into still exists.
    ScratchFolder folder;
    ScopedEnvironment environment;
    std::string song;
};

TEST_F(Thumbnails, FileUriEscapesWhatIsNotAPathCharacter) {
    // Escaping works on UTF-8 bytes: the two bytes of one letter become %C3%A4.
    EXPECT_EQ(thumbnail_file_uri("/tmp/a b/\xC3\xA4#.mp3"), "file:///tmp/a%20b/%C3%A4%23.mp3");
    EXPECT_EQ(thumbnail_file_uri("/m/x-y_z.(1)~'!*@&=+$,:"), "file:///m/x-y_z.(1)~'!*@&=+$,:");
}

TEST_F(Thumbnails, CacheEntriesCountOnlyForTheirFileAndTime) {
    std::u16string name = utf8_string_to_wide(song);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> texts;
        int red;
    } cases[] = {
        {"valid entry", valid_texts(), 200},
        {"stale modification time", {{"Thumb::URI", thumbnail_file_uri(song)}, {"Thumb::MTime", "1600000000"}}, -1},
        {"another file's entry", {{"Thumb::URI", "file:///other.mp3"}, {"Thumb::MTime", "1700000000"}}, -1},
        {"no texts", {}, -1},
    };
    // Each round overwrites the same entry, so a refusal is not due to a missing file, and an
    // answer remembered from the valid first round would show up as 200 in a later one.
    for (const Case& c : cases) {
        write_png(entry("large"), 256, 200, c.texts);
        EXPECT_EQ(red_of(thumbnail_image(name, 100, 100)), c.red) << c.what;
    }
}

TEST_F(Thumbnails, TheSmallestCacheSizeThatHoldsTheRequestWins) {
    write_png(entry("normal"), 128, 1, valid_texts());
    write_png(entry("large"), 256, 2, valid_texts());
    std::u16string name = utf8_string_to_wide(song);
    // The larger side decides: 120 fits in 128, while 129 in the next check is one too many and
    // moves on to 256.
    EXPECT_EQ(red_of(thumbnail_image(name, 100, 120)), 1);
    EXPECT_EQ(red_of(thumbnail_image(name, 200, 129)), 2);
    EXPECT_EQ(red_of(thumbnail_image(name, 0, 0)), 2);      // 0 means 256
    EXPECT_EQ(red_of(thumbnail_image(name, 1000, 10)), 2);  // larger folders empty: the largest below

    // The square picture keeps its proportions inside 64 x 32, so the shorter side sets both: 32 x
    // 32.
    ImageData* image = thumbnail_image(name, 64, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    image_data_destroy(image);
}

TEST_F(Thumbnails, WithoutAnEntryAnImageIsItsOwnPictureAndOtherFilesHaveNone) {
    std::string picture = folder.file("music/cover.png");
    write_png(picture, 300, 77);
    ImageData* image = thumbnail_image(utf8_string_to_wide(picture), 120, 120);
    ASSERT_NE(image, nullptr);
    // The size has to be read first, because red_of releases the image.
    EXPECT_EQ(image->width, 120);
    EXPECT_EQ(red_of(image), 77);

    EXPECT_EQ(thumbnail_image(utf8_string_to_wide(song), 120, 120), nullptr);
    EXPECT_EQ(thumbnail_image(utf8_string_to_wide(folder.file("music/missing.png")), 120, 120), nullptr);
    EXPECT_EQ(thumbnail_image(u"", 120, 120), nullptr);
}

TEST_F(Thumbnails, AFolderGivesTheThemesFolderIconNearestAboveTheSize) {
    std::u16string music = utf8_string_to_wide(folder.file("music"));
    EXPECT_EQ(thumbnail_image(music, 100, 100), nullptr);  // no theme has one yet

    // The red value tells the icon's size, except for 256, which does not fit in a byte and uses
    // 255.
    for (auto [size, red] : {std::pair{48, 48}, std::pair{128, 128}, std::pair{256, 255}}) {
        std::string dir = folder.file("data/icons/hicolor/") + std::to_string(size) + "x" + std::to_string(size) + "/places";
        std::filesystem::create_directories(dir);
        write_png(dir + "/folder.png", size, static_cast<uint8_t>(red));
    }
    EXPECT_EQ(red_of(thumbnail_image(music, 100, 100)), 128);
    EXPECT_EQ(red_of(thumbnail_image(music, 40, 40)), 48);
    // Above every size there is, the largest icon serves; 100 took 128, the next size up.
    EXPECT_EQ(red_of(thumbnail_image(music, 600, 600)), 255);
}

}  // namespace
