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
#include "platform/files/thumbnails.h"
#include "support/core/text_codecs.h"
#include "support/images/png_codec.h"
#include "support/text/md5.h"

namespace {

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

uint32_t crc32_of(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void put32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// A one-colour RGB PNG of the size at path, with tEXt chunks (keyword, value) after its header chunk.
void write_png(const std::string& path, int32_t size, uint8_t red,
               const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    ImageData image;
    ASSERT_TRUE(image.init(IMAGE_RGB, size, size));
    for (int32_t i = 0; i < image.byte_length; i += 3) {
        image.pixels[i] = red;
        image.pixels[i + 1] = 10;
        image.pixels[i + 2] = 20;
    }
    ASSERT_EQ(encode_png(path.c_str(), image), 0);
    image.release_pixels();
    std::vector<uint8_t> png = read_bytes(path);
    std::vector<uint8_t> chunks;
    for (auto& [keyword, value] : texts) {
        std::vector<uint8_t> chunk = {'t', 'E', 'X', 't'};
        chunk.insert(chunk.end(), keyword.begin(), keyword.end());
        chunk.push_back(0);
        chunk.insert(chunk.end(), value.begin(), value.end());
        put32(&chunks, static_cast<uint32_t>(chunk.size() - 4));
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
        put32(&chunks, crc32_of(chunk.data(), chunk.size()));
    }
    png.insert(png.begin() + 33, chunks.begin(), chunks.end());  // signature 8 + IHDR 25
    write_bytes(path, png);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("XDG_CACHE_HOME", folder.file("cache").c_str());
        environment.set("XDG_DATA_HOME", folder.file("data").c_str());
        environment.set("XDG_DATA_DIRS", folder.file("nowhere").c_str());
        for (const char* size : {"normal", "large", "x-large", "xx-large"})
            std::filesystem::create_directories(folder.file("cache/thumbnails/") + size);
        song = folder.file("music/a song #1.mp3");
        std::filesystem::create_directories(folder.file("music"));
        write_bytes(song, {'I', 'D', '3'});
        struct utimbuf times = {1700000000, 1700000000};
        utime(song.c_str(), &times);
    }

    // The cache file name of the song in a size folder.
    std::string entry(const char* size) const {
        std::string uri = thumbnail_file_uri(song);
        return folder.file("cache/thumbnails/") + size + "/" + lower(md5_hex_upper(uri.data(), uri.size())) + ".png";
    }
    std::vector<std::pair<std::string, std::string>> valid_texts() const {
        return {{"Thumb::URI", thumbnail_file_uri(song)}, {"Thumb::MTime", "1700000000"}};
    }

    // The red byte of the image's first pixel, or -1 for none; the image is released.
    static int red_of(ImageData* image) {
        if (!image) return -1;
        int red = image->pixels[0];
        image_data_destroy(image);
        return red;
    }

    ScratchFolder folder;
    ScopedEnvironment environment;
    std::string song;
};

TEST_F(Thumbnails, FileUriEscapesWhatIsNotAPathCharacter) {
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
    for (const Case& c : cases) {
        write_png(entry("large"), 256, 200, c.texts);
        EXPECT_EQ(red_of(thumbnail_image(name, 100, 100)), c.red) << c.what;
    }
}

TEST_F(Thumbnails, TheSmallestCacheSizeThatHoldsTheRequestWins) {
    write_png(entry("normal"), 128, 1, valid_texts());
    write_png(entry("large"), 256, 2, valid_texts());
    std::u16string name = utf8_string_to_wide(song);
    EXPECT_EQ(red_of(thumbnail_image(name, 100, 120)), 1);
    EXPECT_EQ(red_of(thumbnail_image(name, 200, 129)), 2);
    EXPECT_EQ(red_of(thumbnail_image(name, 0, 0)), 2);      // 0 means 256
    EXPECT_EQ(red_of(thumbnail_image(name, 1000, 10)), 2);  // larger folders empty: the largest below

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
    EXPECT_EQ(image->width, 120);
    EXPECT_EQ(red_of(image), 77);

    EXPECT_EQ(thumbnail_image(utf8_string_to_wide(song), 120, 120), nullptr);
    EXPECT_EQ(thumbnail_image(utf8_string_to_wide(folder.file("music/missing.png")), 120, 120), nullptr);
    EXPECT_EQ(thumbnail_image(u"", 120, 120), nullptr);
}

TEST_F(Thumbnails, AFolderGivesTheThemesFolderIconNearestAboveTheSize) {
    std::u16string music = utf8_string_to_wide(folder.file("music"));
    EXPECT_EQ(thumbnail_image(music, 100, 100), nullptr);  // no theme has one yet

    for (auto [size, red] : {std::pair{48, 48}, std::pair{128, 128}, std::pair{256, 255}}) {
        std::string dir = folder.file("data/icons/hicolor/") + std::to_string(size) + "x" + std::to_string(size) + "/places";
        std::filesystem::create_directories(dir);
        write_png(dir + "/folder.png", size, static_cast<uint8_t>(red));
    }
    EXPECT_EQ(red_of(thumbnail_image(music, 100, 100)), 128);
    EXPECT_EQ(red_of(thumbnail_image(music, 40, 40)), 48);
    EXPECT_EQ(red_of(thumbnail_image(music, 600, 600)), 255);
}

}  // namespace
