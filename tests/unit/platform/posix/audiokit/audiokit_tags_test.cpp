// Tags of generated files, under the names the kit reports for each kind of tag.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "helpers/audiokit_fixtures.h"
#include "platform/posix/audiokit/audiokit.h"

using namespace audiokit;
using namespace audiotest;

namespace {

using TagList = std::vector<std::pair<std::string, std::string>>;

// The tests open sounds only to read their tags and play nothing, so SDL's dummy driver is enough
// and no sound device is needed.
class AudioKitTags : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // Set before the system is created so that it is in place when the output is opened; the 1
        // replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(System::create(&system), OK);
        ASSERT_EQ(system->init(4, INIT_NORMAL), OK);
    }
    void TearDown() override {
        if (system) system->release();
    }

    // Every text tag of the file in the order the kit hands them out (name, value).
    TagList read_tags(const std::string& file) {
        TagList tags;
        Sound* sound = nullptr;
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and the null check below returns an empty list.
        EXPECT_EQ(system->create_sound(file.c_str(), MODE_OPEN_ONLY, nullptr, &sound), OK) << file;
        if (!sound) return tags;
        Tag tag;
        // With no name and index -1, each call hands out the next tag that has not been read yet.
        // The loop ends when none is left, so it relies on a read marking its tag.
        while (sound->get_tag(nullptr, -1, &tag) == OK) {
            if (tag.datatype == TagDataType::StringUtf8)
                tags.emplace_back(tag.name, std::string(static_cast<const char*>(tag.data), tag.datalen));
            else
                tags.emplace_back(tag.name, "<binary>");
        }
        sound->release();
        return tags;
    }

    // Returns the first match, so of several tags with one name only the earliest is seen.
    static std::string value(const TagList& tags, const std::string& name) {
        for (auto& [key, text] : tags)
            if (key == name) return text;
        return "(missing)";
    }

    // Encoder arguments with neutral keys; each container stores them under its own names. The
    // artist, for example, becomes TPE1 in ID3v2 and AUTHOR in a WMA file.
    std::vector<std::string> metadata() const {
        return {"-metadata", "title=Song Title", "-metadata", "artist=The Artist", "-metadata", "album=The Album",
                "-metadata", "date=2009",       "-metadata", "track=7",           "-metadata", "genre=Rock"};
    }

    TempFolder folder;
    System* system = nullptr;
};

TEST_F(AudioKitTags, EachFormatReportsItsOwnNames) {
    // Only the listed tags are checked, so a file may carry more. The MP3 is written with both
    // ID3v2 and ID3v1, which is why its title is expected as TIT2 and as TITLE.
    const struct {
        const char* file;
        std::vector<std::string> codec;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"id3.mp3",
         {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "3", "-write_id3v1", "1"},
         {{"TIT2", "Song Title"}, {"TPE1", "The Artist"}, {"TALB", "The Album"}, {"TRCK", "7"}, {"TCON", "Rock"},
          {"TITLE", "Song Title"}, {"ARTIST", "The Artist"}, {"ALBUM", "The Album"}, {"YEAR", "2009"},
          {"TRACK", "7"}, {"GENRE", "Rock"}}},
        {"vorbis.flac",
         {"-c:a", "flac"},
         {{"TITLE", "Song Title"}, {"ARTIST", "The Artist"}, {"ALBUM", "The Album"}, {"DATE", "2009"},
          {"TRACKNUMBER", "7"}, {"GENRE", "Rock"}}},
        {"vorbis.ogg",
         {"-c:a", "libvorbis"},
         {{"TITLE", "Song Title"}, {"ARTIST", "The Artist"}, {"ALBUM", "The Album"}, {"DATE", "2009"},
          {"TRACKNUMBER", "7"}, {"GENRE", "Rock"}}},
        {"atoms.m4a",
         {"-c:a", "aac", "-b:a", "64k"},
         {{"TITLE", "Song Title"}, {"ARTIST", "The Artist"}, {"ALBUM", "The Album"}, {"YEAR", "2009"},
          {"TRACK", "7"}, {"GENRE", "Rock"}}},
        {"asf.wma",
         {"-c:a", "wmav2", "-b:a", "64k"},
         {{"TITLE", "Song Title"}, {"AUTHOR", "The Artist"}, {"WM/AlbumTitle", "The Album"}, {"WM/Genre", "Rock"}}},
        {"info.wav", {"-c:a", "pcm_s16le"}, {{"TITLE", "Song Title"}, {"ARTIST", "The Artist"}, {"ALBUM", "The Album"}}},
    };
    // The encoders run side by side; each file is read once all are made.
    std::vector<std::string> files(std::size(cases));
    // The vector of names already has its full size, so each thread writes only its own element
    // and no lock is needed.
    std::vector<std::thread> makers;
    for (size_t i = 0; i < files.size(); ++i)
        makers.emplace_back([&, i] {
            // The index is captured by value because the loop changes it while the threads run;
            // the rest is captured by reference and outlives them.
            files[i] = make_sine(folder.file(cases[i].file), 440, 0.5, 0.5, 44100, 2, cases[i].codec, metadata());
        });
    // All threads are joined before the first assertion, since leaving the test with a joinable
    // thread would end the program.
    for (std::thread& maker : makers) maker.join();
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.file);
        const std::string& file = files[i];
        ASSERT_FALSE(file.empty());
        TagList tags = read_tags(file);
        for (auto& [name, expected] : c.expected) EXPECT_EQ(value(tags, name), expected) << name;
    }
}

// An ID3v2.3 tag holding the given text frames (ISO-8859-1), as a byte string.
std::string id3v23(const std::vector<std::pair<std::string, std::string>>& frames) {
    std::string body;
    for (auto& [id, text] : frames) {
        // The frame size counts the encoding byte before the text but not the ten-byte frame
        // header: "First" gives 5 + 1 = 6.
        uint32_t size = static_cast<uint32_t>(text.size() + 1);
        body += id;
        // Frame sizes in version 2.3 are plain big-endian numbers with eight bits in each byte,
        // unlike the tag size below.
        for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((size >> shift) & 0xFF));
        // Two zero flag bytes come first, then encoding 0, which means ISO-8859-1.
        body += std::string(2, '\0') + '\0' + text;
    }
    std::string header = "ID3\x03";
    header += std::string(2, '\0');
    uint32_t size = static_cast<uint32_t>(body.size());
    // The tag size uses only seven bits of each byte and leaves out the ten-byte header. A body of
    // 200 bytes is written as 00 00 01 48, because 200 = 1 * 128 + 72.
    for (int shift = 21; shift >= 0; shift -= 7) header.push_back(static_cast<char>((size >> shift) & 0x7F));
    return header + body;
}

TEST_F(AudioKitTags, RepeatedFramesAreReportedOneByOneInFileOrder) {
    // The encoder writes neither an ID3v2 tag nor a Xing frame, so the tag put in front by hand is
    // the one that gets read.
    std::string bare = make_sine(folder.file("bare.mp3"), 440, 1.0, 0.5, 44100, 1,
                                 {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "0", "-write_xing", "0"});
    ASSERT_FALSE(bare.empty());
    std::ifstream in(bare, std::ios::binary);
    std::string audio((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string file = folder.file("twice.mp3");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is opened for reading.
    std::ofstream(file, std::ios::binary) << id3v23({{"TPE1", "First"}, {"TIT2", "Name"}, {"TPE1", "Second"}}) << audio;

    TagList tags = read_tags(file);
    TagList artists;
    for (auto& tag : tags)
        if (tag.first == "TPE1") artists.push_back(tag);
    EXPECT_EQ(artists, (TagList{{"TPE1", "First"}, {"TPE1", "Second"}}));
    // The named lookup walks the same order.
    Sound* sound = nullptr;
    ASSERT_EQ(system->create_sound(file.c_str(), MODE_OPEN_ONLY, nullptr, &sound), OK);
    Tag tag;
    // The index counts from zero among tags of the same name: 1 means the second TPE1, although
    // the title frame stands between the two.
    ASSERT_EQ(sound->get_tag("TPE1", 1, &tag), OK);
    EXPECT_EQ(std::string(static_cast<const char*>(tag.data), tag.datalen), "Second");
    EXPECT_EQ(sound->get_tag("TPE1", 2, &tag), ERR_TAG_NOT_FOUND);
    EXPECT_EQ(sound->get_tag("TALB", 0, &tag), ERR_TAG_NOT_FOUND);
    int count = 0, updated = 0;
    // The second number counts tags not handed out yet. This sound is newly opened and one lookup
    // has succeeded; the failed ones mark nothing, so 3 - 1 = 2 remain.
    ASSERT_EQ(sound->get_num_tags(&count, &updated), OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(updated, 2);  // the two tags read by name are no longer new
    sound->release();
}

TEST_F(AudioKitTags, TagsOfASoundInMemoryAreRead) {
    std::string file = make_sine(folder.file("mem.flac"), 440, 1.0, 0.5, 44100, 1, {"-c:a", "flac"}, metadata());
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A bare pointer tells nothing about its size, so the length has to come with it. The bytes
    // stay in scope until the sound is released.
    CreateSoundInfo info;
    info.cbsize = sizeof info;
    info.length = static_cast<unsigned>(bytes.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->create_sound(bytes.data(), MODE_OPEN_MEMORY | MODE_OPEN_ONLY, &info, &sound), OK);
    Tag tag;
    ASSERT_EQ(sound->get_tag("TITLE", 0, &tag), OK);
    EXPECT_EQ(std::string(static_cast<const char*>(tag.data), tag.datalen), "Song Title");
    unsigned length = 0;
    ASSERT_EQ(sound->get_length(&length, TIMEUNIT_MS), OK);
    // FLAC stores its exact number of samples, and 44100 of them at 44100 Hz are 1000 ms, so no
    // tolerance is needed.
    EXPECT_EQ(length, 1000u);
    sound->release();
}

}  // namespace
