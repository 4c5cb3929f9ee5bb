// Playlists: recognised by content, their first usable entry, and what an entry may lead to.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/audiokit/playlist.h"

using namespace audiokit;

namespace {

// Hands literal playlist text straight to sniff_playlist and parse_playlist and compares what
// comes back, so no file or connection is needed. Text reaches the sniffer as raw bytes with a
// length, and parsed entries are reduced to their addresses where only those matter. The checks
// follow the way a list is used: its kind first, then order and titles, then what an entry becomes
// beside the address of its list. The tests share no state and can run in any order.
PlaylistKind sniff(const std::string& text) {
    return sniff_playlist(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Keeps the parser's order and leaves out titles, so one comparison of vectors checks the number,
// order and text of the addresses. An entry the parser drops leaves no gap.
std::vector<std::string> locations(PlaylistKind kind, const std::string& text, const std::string& base,
                                   bool from_network) {
    std::vector<std::string> out;
    for (const PlaylistEntry& entry : parse_playlist(kind, text, base, from_network)) out.push_back(entry.location);
    return out;
}

TEST(AudioKitPlaylist, KindIsRecognisedByContent) {
    // The ID3 row and the row starting with FF FB give an explicit length, because a string built
    // from a plain literal ends at its first zero byte.
    const struct {
        std::string text;
        PlaylistKind kind;
    } cases[] = {
        {"[playlist]\nFile1=http://a/b\n", PlaylistKind::Pls},
        {"\xEF\xBB\xBF  [Playlist]\r\nfile1=x.mp3\r\n", PlaylistKind::Pls},
        {"#EXTM3U\n#EXTINF:-1,Radio\nhttp://a/b\n", PlaylistKind::M3u},
        {"http://radio.example/stream\n", PlaylistKind::M3u},
        {"# my list\nmusic/a.mp3\n", PlaylistKind::M3u},
        {"<ASX version=\"3.0\"><entry><ref href=\"http://a\"/></entry></ASX>", PlaylistKind::Asx},
        {"<?xml version=\"1.0\"?>\n<asx version=\"3\"></asx>", PlaylistKind::Asx},
        {"hello world\nthis is text\n", PlaylistKind::None},
        {std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10), PlaylistKind::None},
        {std::string("\xFF\xFB\x90\x64\x00\x00\x00\x00", 8), PlaylistKind::None},
        {"RIFF\x24\x00\x00\x00WAVEfmt ", PlaylistKind::None},
        {"", PlaylistKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(sniff(c.text), c.kind) << c.text;
}

TEST(AudioKitPlaylist, EntriesComeInListOrderWithTitles) {
    // The numbers in the keys decide the order, not the lines or the alphabet: as text, File10
    // would sort before File2. Gaps are allowed, so three entries may be numbered 1, 2 and 10.
    auto pls = parse_playlist(PlaylistKind::Pls,
                              "[playlist]\nNumberOfEntries=3\nFile10=http://h/ten\nFile2=http://h/two\n"
                              "Title2=Second\nFile1=http://h/one\nLength1=-1\n",
                              "", true);
    ASSERT_EQ(pls.size(), 3u);
    EXPECT_EQ(pls[0].location, "http://h/one");
    EXPECT_EQ(pls[1].location, "http://h/two");
    EXPECT_EQ(pls[1].title, "Second");
    EXPECT_EQ(pls[2].location, "http://h/ten");

    // The second address has no EXTINF line of its own, so its title must be empty and not carried
    // over from the first. The blank line between them makes no entry.
    auto m3u = parse_playlist(PlaylistKind::M3u, "#EXTM3U\r\n#EXTINF:123,Artist - Song\r\nhttp://h/a.mp3\r\n\r\nhttp://h/b.mp3\r\n", "", true);
    ASSERT_EQ(m3u.size(), 2u);
    EXPECT_EQ(m3u[0].title, "Artist - Song");
    EXPECT_EQ(m3u[1].title, "");

    // Tag and attribute names match in either case, spaces may surround the equals sign, both
    // quote styles work, and &amp; in an address is decoded to &.
    EXPECT_EQ(locations(PlaylistKind::Asx,
                        "<asx><entry><REF HREF = 'http://h/a?x=1&amp;y=2' /></entry><entry><ref href=\"http://h/b\"/>"
                        "</entry></asx>",
                        "", true),
              (std::vector<std::string>{"http://h/a?x=1&y=2", "http://h/b"}));
}

TEST(AudioKitPlaylist, EntriesResolveAgainstTheListAndOnlyUsableOnesRemain) {
    const struct {
        const char* entry;
        const char* base;
        bool from_network;
        const char* expected;  // "" when the entry is dropped
    } cases[] = {
        {"https://h/x.mp3", "/music/list.m3u", false, "https://h/x.mp3"},
        {"song.mp3", "/music/list.m3u", false, "/music/song.mp3"},
        {"sub\\song.mp3", "/music/list.m3u", false, "/music/sub/song.mp3"},
        {"/abs/song.mp3", "/music/list.m3u", false, "/abs/song.mp3"},
        {"file:///music/a%20b.mp3", "/music/list.m3u", false, "/music/a b.mp3"},
        {"song.mp3", "http://h:8000/lists/radio.pls?id=3", true, "http://h:8000/lists/song.mp3"},
        {"/stream", "http://h:8000/lists/radio.pls", true, "http://h:8000/stream"},
        {"//other/stream", "https://h/radio.pls", true, "https://other/stream"},
        // A list from the network never leads to local files or other protocols.
        {"file:///etc/passwd", "http://h/radio.pls", true, ""},
        {"mms://h/stream", "http://h/radio.asx", true, ""},
        {"rtsp://h/stream", "/music/list.m3u", false, ""},
        {"ftp://h/a.mp3", "/music/list.m3u", false, ""},
    };
    for (const auto& c : cases) {
        // The kind is passed in explicitly, so the .pls and .asx endings of some bases serve only
        // for resolving the entry.
        std::string text = std::string("#EXTM3U\n") + c.entry + "\n";
        auto found = locations(PlaylistKind::M3u, text, c.base, c.from_network);
        if (*c.expected)
            EXPECT_EQ(found, std::vector<std::string>{c.expected}) << c.entry;
        else
            EXPECT_TRUE(found.empty()) << c.entry;
    }
    // The first usable entry is the first entry of the list that remains.
    EXPECT_EQ(locations(PlaylistKind::Pls, "[playlist]\nFile1=mms://h/s\nFile2=http://h/s\n", "http://h/l.pls", true),
              std::vector<std::string>{"http://h/s"});
}

}  // namespace
