// get_tags, get_album_art and is_drm_protected on sound files that ffmpeg makes for each test: the
// keys and their texts, the one-second floor, the cover picked from ID3v2 and MP4 tags, the name it
// is cached under and the image objects that open it, and clean failures on bad files.
#include "objects/audiotags/audio_tag_natives.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "helpers/audiokit_fixtures.h"
#include "helpers/odd_file_names.h"
#include "helpers/script_strings.h"
#include "host/assets/asset_caches.h"
#include "objects/images/image_source_object.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"
#include "helpers/scanned_fixture.h"

namespace {

using audiotest::run_ffmpeg;

// The string-keyed entries of a tag array, as UTF-8; a null value reads "(null)".
std::map<std::string, std::string> entries(MAP* tags) {
    std::map<std::string, std::string> out;
    // A null array and an empty one both come back as an empty map, so a test that must tell them
    // apart has to look at the pointer itself.
    if (!tags) return out;
    // The cast of each slot below depends on this: only for string elements does a slot hold a
    // string pointer.
    EXPECT_EQ(tags->element_type, TYPE_STRING);
    // The loop walks the string keys alone, so an entry stored under an integer key would go
    // unnoticed without this check.
    EXPECT_TRUE(tags->int_map == nullptr || tags->int_map->empty());
    for (auto& [key, slot] : *tags->str_map) {
        auto* value = reinterpret_cast<string*>(slot);
        out[string_to_utf8(key)] = value ? string_to_utf8(value) : "(null)";
    }
    return out;
}

// The asset caches belong to the process and outlive a single test, while the folder and the
// script strings are made anew with the fixture. Tests therefore clean the caches up after
// themselves and put their files under the folder.
class AudioTagNatives : public ScannedFixture {
protected:
    // A fatal failure here keeps the test body from running, and the bodies use the cache pointer
    // without checking it.
    void SetUp() override { ASSERT_TRUE(process_asset_caches()); }
    void TearDown() override {
        // Decoded images and file bytes are held in separate caches. Both are emptied so that
        // neither an opened cover nor its stored bytes can reach the next test.
        process_asset_caches()->image_cache.clear();
        process_asset_caches()->file_cache.clear();
    }

    // A silent MP3 of the given length with the metadata given as ffmpeg "key=value" pairs.
    std::string silent_mp3(const std::string& name, double seconds, const std::vector<std::string>& metadata) {
        // The silence source has no end of its own, so -t is what stops the encoding. The low
        // sample rate and bit rate keep even a track of three minutes small.
        std::vector<std::string> args = {"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t",
                                         std::to_string(seconds), "-c:a", "libmp3lame", "-b:a", "8k"};
        // Each pair is passed as one argument of its own, so blanks and tabs in a value such as
        // "title= Song " are kept for the trimming test.
        for (const std::string& m : metadata) {
            args.push_back("-metadata");
            args.push_back(m);
        }
        std::string out = folder.file(name);
        // ffmpeg applies options to the file named after them, so the output path must come last.
        // A failed run gives "", which callers check before using the path.
        args.push_back(out);
        return run_ffmpeg(args) ? out : "";
    }

    // A one-frame picture of 8x6 pixels in the format the extension names (jpg, png, gif, bmp).
    std::string picture(const std::string& name, const std::string& colour) {
        std::string out = folder.file(name);
        // The colour source is endless too and is cut off after one frame. The size of 8x6 is what
        // the cover test later expects from the opened image.
        return run_ffmpeg({"-f", "lavfi", "-i", "color=c=" + colour + ":s=8x6", "-frames:v", "1", out}) ? out : "";
    }

    // The sound file with the pictures attached as cover art, in order, written as out.
    std::string with_covers(const std::string& sound, const std::vector<std::string>& pictures,
                            const std::string& out_name, const std::vector<std::string>& format_args) {
        // The sound becomes input 0 and the pictures inputs 1 and up, in the order given; the
        // stream mapping below counts on these numbers.
        std::vector<std::string> args = {"-i", sound};
        for (const std::string& p : pictures) {
            args.push_back("-i");
            args.push_back(p);
        }
        // Only the audio of the sound file is taken over, so the pictures listed here are the only
        // covers in the result.
        args.insert(args.end(), {"-map", "0:a"});
        // Picture i is input i + 1: for two pictures the output gets 0:a, then 1, then 2. The
        // order of the maps fixes the order of the covers, which the tests of the first fitting
        // picture rely on.
        for (size_t i = 0; i < pictures.size(); ++i) args.insert(args.end(), {"-map", std::to_string(i + 1)});
        // Copying instead of encoding keeps the picture's bytes as they are in its own file, so
        // that the cached art can be compared with that file byte for byte.
        args.insert(args.end(), {"-c", "copy", "-disposition:v", "attached_pic"});
        // Format options describe the output and so have to stand before its path.
        args.insert(args.end(), format_args.begin(), format_args.end());
        std::string out = folder.file(out_name);
        args.push_back(out);
        return run_ffmpeg(args) ? out : "";
    }

    std::string file_bytes(const std::string& path) {
        // A file that cannot be opened reads as "", just like an empty one.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The bytes the file cache holds under the name, or "" when it holds none.
    std::string cached_bytes(const std::string& name) {
        // The cache is keyed by wide text, so the UTF-8 name is converted before the lookup.
        auto entry = process_asset_caches()->file_cache.find(utf8_chars_to_wide(name.data(), name.size()));
        // An entry that exists but is not ready counts as none, since its data may not be read
        // yet.
        if (!entry || !entry->is_ready()) return "";
        return std::string(reinterpret_cast<const char*>(entry->data()), entry->size());
    }

    // The first four bytes of the picture an image object opens under the name; "" when it opens none.
    std::string first_pixel(const std::string& name) {
        // The record is zeroed, constructed and given its name by hand. Storing the filename in
        // the field opens nothing, so the setter's function has to be called after it.
        image_source source{};
        C1__v__PZ12image_source(&source);
        source.filename = string_from_std_string(name);
        on_set_filename__v__PZ12image_source(&source);
        std::string pixel;
        // The bytes are copied into a string of their own, because the image is used only until
        // the destructor call below.
        if (source.base.IMAGE_OUT) pixel.assign(reinterpret_cast<const char*>(source.base.IMAGE_OUT->pixels), 4);
        D1__v__PZ12image_source(&source);
        return pixel;
    }

    // Built for each test, so equal file names in different tests do not meet on disk.
    audiotest::TempFolder folder;
    ScriptStrings text;
};

TEST_F(AudioTagNatives, TagsOfALongTrackAreTrimmedAndKeyedAsListed) {
    // 185 seconds are 3 * 60 + 5, hence "3:05". The values carry spaces and a tab at either end to
    // show that both sides are trimmed, while the blank inside "The Band" stays.
    std::string song = silent_mp3("song.mp3", 185,
                                  {"title= Song ", "artist=The Band", "album=\tFirst  ", "date=1999",
                                   "track=7", "genre=  "});
    ASSERT_FALSE(song.empty());
    std::map<std::string, std::string> expected = {
            {"DURATION", "185"}, {"MM:SS", "3:05"}, {"TITLE", "Song"},   {"ARTIST", "The Band"},
            {"ALBUM", "First"},  {"YEAR", "1999"},  {"TRACK", "7"},
            {"GENRE", "(null)"},  // only blanks: the key stays, its value is null
    };
    EXPECT_EQ(entries(get_tags__PA_PZ6string__PZ6string(text(song))), expected);
}

TEST_F(AudioTagNatives, KeysAppearOnlyForWhatTheFileHas) {
    // Each case makes its own file, and the whole map is compared, so an extra key fails as surely
    // as a missing one.
    struct Case {
        const char* name;
        double seconds;
        std::vector<std::string> metadata;
        std::map<std::string, std::string> expected;  // empty: get_tags answers null
    };
    // The first case shows the minute carried over, 61 = 1 * 60 + 1, and the second the padding of
    // seconds to two digits, "0:09". A date or track of 0 counts as absent and leaves out its key,
    // unlike the blank genre above, which keeps its key with a null value.
    const Case cases[] = {
            {"plain.mp3", 61, {}, {{"DURATION", "61"}, {"MM:SS", "1:01"}}},
            {"zeros.mp3", 9, {"title=Zero", "date=0", "track=0"}, {{"DURATION", "9"}, {"MM:SS", "0:09"}, {"TITLE", "Zero"}}},
            {"short.mp3", 0.5, {"title=Short", "artist=Someone"}, {}},  // under a second: nothing, tags or not
    };
    for (const Case& c : cases) {
        std::string file = silent_mp3(c.name, c.seconds, c.metadata);
        ASSERT_FALSE(file.empty()) << c.name;
        MAP* tags = get_tags__PA_PZ6string__PZ6string(text(file));
        // The pointer is compared directly here, because entries() would turn an empty array into
        // the same empty map as null.
        if (c.expected.empty())
            EXPECT_EQ(tags, nullptr) << c.name;
        else
            EXPECT_EQ(entries(tags), c.expected) << c.name;
    }
}

TEST_F(AudioTagNatives, FilesAreReadUnderTheNamesTheirFolderListsThem) {
    for (const OddFileName& name : odd_file_names(folder.path(), ".mp3")) {
        // The file is written under its on-disk name but looked up below under its listed name, so
        // the reader has to find its way from one to the other.
        ASSERT_FALSE(silent_mp3(name.on_disk, 3, {"title=Odd"}).empty()) << name.listed;
        std::map<std::string, std::string> tags = entries(get_tags__PA_PZ6string__PZ6string(text(folder.file(name.listed))));
        // Indexing the map yields "" for a key that is missing, so a file that could not be read
        // fails these comparisons without stopping the remaining names.
        EXPECT_EQ(tags["DURATION"], "3") << name.listed;
        EXPECT_EQ(tags["TITLE"], "Odd") << name.listed;
    }
}

TEST_F(AudioTagNatives, UnreadableFilesGiveNullAndFalse) {
    std::string broken = folder.file("broken.mp3");
    // The file has a music extension and 4096 bytes, all alike, so it fails on its content rather
    // than on its name or on being empty.
    std::ofstream(broken, std::ios::binary) << std::string(4096, '\x5a');
    std::string empty = folder.file("empty.m4a");
    // Opening the stream already creates the file, which stays at zero bytes.
    std::ofstream(empty, std::ios::binary).flush();
    // The count is taken before any call and compared afterwards, so the check does not depend on
    // the cache starting out empty.
    size_t cached = process_asset_caches()->file_cache.size();
    // Four kinds of failure go through all three functions: unusable content, no content, no such
    // file and an empty name.
    for (const std::string& name : {broken, empty, folder.file("missing.mp3"), std::string()}) {
        EXPECT_EQ(get_tags__PA_PZ6string__PZ6string(text(name)), nullptr) << name;
        EXPECT_EQ(get_album_art__PZ6string__PZ6string(text(name)), nullptr) << name;
        EXPECT_FALSE(is_drm_protected__b__PZ6string(text(name))) << name;
    }
    EXPECT_EQ(process_asset_caches()->file_cache.size(), cached) << "nothing was cached for failed files";
}

TEST_F(AudioTagNatives, ArtBaseNameCutsTheExtensionOnlyAfterAFolder) {
    // The cut is made at the last dot, and only if a "/" comes before it: "/music/many.dots.flac"
    // loses ".flac" but keeps "many.dots". Backslashes do not count as a folder here, which
    // explains the longer art name expected in the cover test.
    const std::pair<std::u16string, std::u16string> cases[] = {
            {u"C:/music/a.mp3", u"C:/music/a"},
            {u"C:\\music\\a.mp3", u"C:\\music\\a.mp3"},  // no "/" before the dot
            {u"a.mp3", u"a.mp3"},
            {u"/music/track", u"/music/track"},
            {u"/music/many.dots.flac", u"/music/many.dots"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(album_art_base_name(name), base) << wide_to_utf8_string(name);
}

TEST_F(AudioTagNatives, CoversComeFromTheFirstFittingPictureAndOpenAsImages) {
    std::string sound = silent_mp3("sound.mp3", 2, {"title=Cover"});
    std::string jpeg = picture("cover.jpg", "red");
    std::string png = picture("cover.png", "blue");
    std::string gif = picture("cover.gif", "green");
    std::string bmp = picture("cover.bmp", "yellow");
    // The MP4 tracks need a sound of their own, since with_covers copies the audio without
    // encoding it again.
    std::string aac = folder.file("sound.m4a");
    ASSERT_TRUE(run_ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "2", "-c:a", "aac", aac}));
    // One check for all the pictures is enough, as each helper returns "" when ffmpeg fails.
    ASSERT_FALSE(sound.empty() || jpeg.empty() || png.empty() || gif.empty() || bmp.empty());
    const std::vector<std::string> id3 = {"-id3v2_version", "3"};
    const std::vector<std::string> mp4 = {"-f", "mp4"};

    // Kept in a variable because the next case uses the same file under another spelling of its
    // path.
    std::string jpeg_mp3 = with_covers(sound, {jpeg}, "jpeg.mp3", id3);
    std::string backslashed = jpeg_mp3;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');

    struct Case {
        std::string file;
        std::string expected_name;  // "" for no art
        std::string picture;        // whose bytes are stored
    };
    // The two containers differ in how they pass over an unfit picture. In the MP3 a leading GIF
    // ends the search, although a JPEG follows; in the MP4 the BMP is skipped and the PNG behind
    // it taken. The extension of the art name follows the picture found, not its place in the
    // list.
    const Case cases[] = {
            {jpeg_mp3, folder.file("jpeg_album.jpg"), jpeg},
            // Backslashes open as separators, but the name keeps the extension.
            {backslashed, backslashed + "_album.jpg", jpeg},
            {with_covers(sound, {png, jpeg}, "png.mp3", id3), folder.file("png_album.png"), png},
            // Only the first APIC frame counts, and the MP4 reading of an MP3 finds nothing.
            {with_covers(sound, {gif, jpeg}, "gif.mp3", id3), "", ""},
            {with_covers(aac, {jpeg}, "jpeg.m4a", mp4), folder.file("jpeg_album.jpg"), jpeg},
            {with_covers(aac, {bmp, png}, "bmp.m4a", mp4), folder.file("bmp_album.png"), png},
            {sound, "", ""},
            {aac, "", ""},
    };
    for (const Case& c : cases) {
        // The table calls with_covers directly, so a failed ffmpeg run shows up only here, as an
        // empty path.
        ASSERT_FALSE(c.file.empty());
        string* name = get_album_art__PZ6string__PZ6string(text(c.file));
        EXPECT_EQ(string_to_utf8(name), c.expected_name) << c.file;
        // Without art there is no name to look up or open, so the remaining checks apply only to
        // covers that were found.
        if (c.expected_name.empty()) continue;
        // The stored bytes are the encoded picture itself, not decoded pixels, so they equal the
        // source file.
        EXPECT_EQ(cached_bytes(c.expected_name), file_bytes(c.picture)) << c.file;

        // An image object opens the cached name although no such file exists on disk.
        EXPECT_FALSE(std::ifstream(c.expected_name).good());
        image_source source{};
        C1__v__PZ12image_source(&source);
        // The image object gets a string of its own, so name is not shared with the record that is
        // destroyed below.
        source.filename = string_copy(name);
        on_set_filename__v__PZ12image_source(&source);
        EXPECT_TRUE(source.base.IMAGE_OUT) << c.file;
        // The size proves that the cached bytes were decoded; 8 by 6 is what picture() asks ffmpeg
        // for.
        EXPECT_EQ(source.base.native.x, 8.0f) << c.file;
        EXPECT_EQ(source.base.native.y, 6.0f) << c.file;
        D1__v__PZ12image_source(&source);
        // The MP3 and the MP4 with the JPEG cover share the name jpeg_album.jpg. Without this the
        // later case could be served the image already opened by the earlier one.
        process_asset_caches()->image_cache.clear();
    }
}

// The kernel tells a file opened for writing by the event of its close, even when nothing was
// written: the readers of tags and covers must leave every music file closed unwritten.
TEST_F(AudioTagNatives, MusicFilesAreOpenedForReadingOnly) {
    std::string sound = silent_mp3("sound.mp3", 2, {"title=Read only"});
    std::string jpeg = picture("cover.jpg", "red");
    std::string aac = folder.file("sound.m4a");
    ASSERT_TRUE(run_ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "2", "-c:a", "aac", aac}));
    ASSERT_FALSE(sound.empty() || jpeg.empty());
    // One track for each tag format, since the covers are found by different readers.
    const std::string tracks[] = {with_covers(sound, {jpeg}, "cover.mp3", {"-id3v2_version", "3"}),
                                  with_covers(aac, {jpeg}, "cover.m4a", {"-f", "mp4"})};
    for (const std::string& track : tracks) {
        ASSERT_FALSE(track.empty());
        // Non-blocking, so that the read loop below ends once the queue is drained instead of
        // waiting for another event.
        int watch = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        // The watch starts after ffmpeg has finished with the track, so the writes that made the
        // file are not counted.
        ASSERT_GE(inotify_add_watch(watch, track.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY), 0);
        EXPECT_FALSE(entries(get_tags__PA_PZ6string__PZ6string(text(track))).empty()) << track;
        EXPECT_NE(get_album_art__PZ6string__PZ6string(text(track)), nullptr) << track;
        int opened = 0, closed_unwritten = 0, written = 0;
        // Events are read in place through a cast, so the buffer needs their alignment. One read
        // can deliver several of them.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                opened += (event->mask & IN_OPEN) != 0;
                closed_unwritten += (event->mask & IN_CLOSE_NOWRITE) != 0;
                written += (event->mask & (IN_CLOSE_WRITE | IN_MODIFY)) != 0;
                // Events vary in length: a fixed header is followed by len bytes of name, and
                // stepping by the header alone would misread the next event.
                at += sizeof(inotify_event) + event->len;
            }
        close(watch);
        // At least one open for each of the two calls. Without this lower bound, events that never
        // arrived would satisfy the two checks below with zeros.
        EXPECT_GE(opened, 2) << track << ": the tags and the cover are read from the file";
        // Equal counts also mean that no handle on the track is still open after the calls.
        EXPECT_EQ(closed_unwritten, opened) << track;
        EXPECT_EQ(written, 0) << track << " was opened for writing";
    }
}

TEST_F(AudioTagNatives, ArtExtractedAgainReplacesTheBytesButNotForHolders) {
    std::string sound = silent_mp3("sound.mp3", 2, {});
    // Both pictures are PNGs on purpose: the art name is made of the track name and the picture's
    // type, so both covers lead to the same name.
    std::string red = picture("red.png", "red");
    std::string blue = picture("blue.png", "blue");
    ASSERT_FALSE(sound.empty() || red.empty() || blue.empty());
    std::string track = with_covers(sound, {red}, "track.mp3", {"-id3v2_version", "3"});
    ASSERT_FALSE(track.empty());
    std::string name = folder.file("track_album.png");
    // This lookup fails on purpose, so that the one after the extraction shows a failure is not
    // remembered for the name.
    EXPECT_EQ(first_pixel(name), "") << "no picture before the art is extracted";

    EXPECT_EQ(string_to_utf8(get_album_art__PZ6string__PZ6string(text(track))), name);
    std::string red_pixel = first_pixel(name);
    EXPECT_NE(red_pixel, "") << "the failed attempt before is forgotten";
    // The entry is held for the rest of the test, standing for a user who still reads the first
    // cover when it is replaced.
    auto held = process_asset_caches()->file_cache.find(utf8_chars_to_wide(name.data(), name.size()));
    ASSERT_TRUE(held && held->is_ready());
    EXPECT_FALSE(held->evictable()) << "the cache keeps art it cannot read back from disk";
    EXPECT_EQ(string_to_utf8(get_album_art__PZ6string__PZ6string(text(track))), name);
    EXPECT_EQ(process_asset_caches()->file_cache.find(utf8_chars_to_wide(name.data(), name.size())), held)
            << "the same picture again keeps its entry";

    // The same track name with another cover.
    ASSERT_FALSE(with_covers(sound, {blue}, "track.mp3", {"-id3v2_version", "3"}).empty());
    // The name stays the same although the cover changed, so the new bytes have to take the place
    // of the old ones under it.
    EXPECT_EQ(string_to_utf8(get_album_art__PZ6string__PZ6string(text(track))), name);
    EXPECT_EQ(cached_bytes(name), file_bytes(blue));
    // Replacing puts a new entry under the name and does not write into the old one, so the held
    // entry still matches the red file.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(held->data()), held->size()), file_bytes(red))
            << "a holder of the first picture keeps its bytes";
    // A red pixel here would mean that the image decoded earlier was still served under the name
    // after its bytes had been replaced.
    std::string blue_pixel = first_pixel(name);
    EXPECT_NE(blue_pixel, "");
    EXPECT_NE(blue_pixel, red_pixel) << "images opened now show the new picture";
    // The cover exists only in this cache, as no file of that name is on disk, so an entry dropped
    // by a purge could not be loaded again.
    for (int purge = 0; purge < 4; ++purge) process_asset_caches()->file_cache.purge(1);
    EXPECT_EQ(cached_bytes(name), file_bytes(blue)) << "purges leave art alone";
}

}  // namespace
