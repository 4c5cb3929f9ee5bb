// The choice of media player by file name: extensions compared without case, a "/" after the last
// "." meaning no extension (a "\" does not), the media-foundation family tried first only where
// allowed and falling through on failure to the family of the extension, whose answer ends the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/nativemedia/native_media_common.h"

namespace {

// Three fake factories each append a tag to a shared list and then return either the one static
// player or null. That lets a test read back which families create_native_media tried, and in what
// order. The table test clears the list and sets the media-foundation switch before each row,
// since both are globals and would carry over from the row before. The other two tests leave this
// state alone and check unset factories and the base player.
std::vector<std::string> g_tried;
bool g_media_foundation_opens = false;
NativeMediaCommon g_player;

// The tag is recorded before the outcome is decided, so a failed attempt shows up in the list too.
NativeMediaCommon* media_foundation(const std::u16string&, void*) {
    g_tried.push_back("mf");
    return g_media_foundation_opens ? &g_player : nullptr;
}
// This one fails on purpose: the row expecting {"mf", "qt"} and no player shows that directshow is
// not tried after a null from quicktime.
NativeMediaCommon* quicktime(const std::u16string&, void*) {
    g_tried.push_back("qt");
    return nullptr;
}
NativeMediaCommon* directshow(const std::u16string&, void*) {
    g_tried.push_back("ds");
    return &g_player;
}

TEST(NativeMediaChoice, ExtensionsPickTheirFamilyInOrder) {
    struct Case {
        const char16_t* name;
        bool allowed;
        bool mf_opens;
        std::vector<std::string> tried;
        bool player;
    };
    // The last "." decides, so "d.mp4\\x.avi" goes to directshow. "clip.mpg" tries nothing even
    // where media foundation is allowed: an extension outside the known families never reaches it.
    const Case cases[] = {
        {u"clip.mp4", false, false, {"qt"}, false},
        {u"clip.MP4", false, false, {"qt"}, false},
        {u"movie.mov", false, false, {"qt"}, false},
        {u"movie.M4V", false, false, {"qt"}, false},
        {u"clip.avi", false, false, {"ds"}, true},
        {u"clip.Wmv", false, false, {"ds"}, true},
        {u"clip.wmv", true, false, {"mf", "ds"}, true},
        {u"clip.mp4", true, false, {"mf", "qt"}, false},
        {u"clip.mp4", true, true, {"mf"}, true},
        {u"clip.mpg", true, false, {}, false},
        {u"clip", true, false, {}, false},
        {u"folder.new/clip", true, false, {}, false},
        {u"folder.new\\clip", true, false, {}, false},
        {u"folder.avi/clip", false, false, {}, false},
        {u"d.mp4\\x.avi", false, false, {"ds"}, true},
    };
    NativeMediaFactories factories;
    factories.media_foundation = media_foundation;
    factories.quicktime = quicktime;
    factories.directshow = directshow;
    for (const Case& c : cases) {
        const std::u16string name = c.name;
        SCOPED_TRACE(std::string(name.begin(), name.end()) + (c.allowed ? " (allowed)" : ""));
        g_tried.clear();
        g_media_foundation_opens = c.mf_opens;
        factories.media_foundation_allowed = c.allowed;
        NativeMediaCommon* player = create_native_media(name, nullptr, factories);
        EXPECT_EQ(g_tried, c.tried);
        EXPECT_EQ(player != nullptr, c.player);
    }
}

TEST(NativeMediaChoice, AMissingFamilyHasNoPlayer) {
    // No factory is assigned, so permission for media foundation alone must not yield a player.
    NativeMediaFactories none;
    none.media_foundation_allowed = true;
    EXPECT_EQ(create_native_media(u"clip.mp4", nullptr, none), nullptr);
    EXPECT_EQ(create_native_media(u"clip.avi", nullptr, none), nullptr);
}

TEST(NativeMediaChoice, CloseLeavesTheBasePlayerClosedAndCleared) {
    NativeMediaCommon player;
    // Size and looping get non-default values first, otherwise the zeros expected after close()
    // would prove nothing.
    player.width = 320;
    player.height = 240;
    player.set_looping(true);
    EXPECT_EQ(player.play(), 0);
    EXPECT_EQ(player.state, 1);
    EXPECT_EQ(player.close(), 0);
    EXPECT_EQ(player.state, 3);
    EXPECT_FALSE(player.looping);
    EXPECT_EQ(player.width, 0);
    EXPECT_EQ(player.height, 0);
    uint32_t ms = 77;
    EXPECT_EQ(player.get_position(&ms), -1);
    EXPECT_EQ(ms, 77u) << "written on success only";
}

}  // namespace
