// Faces from font files (cached by file and face index, failures warned about once) and from the
// installed families (choice by weight and slant, the Windows families' stand-ins, the fallback family).
#include "host/fonts/font_faces.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "unit/host/fonts/font_test_fonts.h"

namespace {

// The number of captured lines that contain the text.
size_t count_lines(const LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

class FontFacesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(process_asset_caches()); }
    ScratchFolder folder;
};

TEST_F(FontFacesTest, FaceIsLoadedOnceAndItsBytesArePinned) {
    FontFace face = font_load_file(upright_font_path(), 0);
    ASSERT_TRUE(face);
    EXPECT_EQ(std::string(face->family_name), "DejaVu Sans Mono");
    EXPECT_EQ(font_load_file(upright_font_path(), 0), face);
    // The asset cache's purge may not take the bytes the face reads from.
    auto entry = file_cache_acquire(upright_font_path());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->evictable());
    // Even when the cache lets the entry go, the face keeps reading the bytes it was made from.
    process_asset_caches()->file_cache.clear();
    // (Unscaled, so that the face's pixel size stays what the glyph renderer last set.)
    ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, 'A'), FT_LOAD_NO_SCALE), 0);
    EXPECT_GT(face->glyph->outline.n_points, 0);
}

TEST_F(FontFacesTest, FaceCacheKeysOnFileAndFaceIndex) {
    FontFace first = font_load_file(oblique_font_path(), 0);
    ASSERT_TRUE(first);
    // The file holds one face: index 1 is another request and fails rather than answer face 0.
    LogCapture log;
    EXPECT_EQ(font_load_file(oblique_font_path(), 1), nullptr);
    EXPECT_EQ(font_load_file(oblique_font_path(), -1), nullptr);
    EXPECT_EQ(font_load_file(oblique_font_path(), 0), first);
    EXPECT_EQ(count_lines(log, "unable to load font '"), 2u);
}

TEST_F(FontFacesTest, UnreadableFilesAnswerNoneWithOneWarningEach) {
    std::ifstream font(wide_to_utf8_string(upright_font_path()), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    std::ofstream(folder.file("truncated.ttf"), std::ios::binary) << bytes.substr(0, 2048);
    std::ofstream(folder.file("garbage.ttf"), std::ios::binary) << std::string(3000, '\x5a');
    std::ofstream(folder.file("empty.ttf"), std::ios::binary).close();
    for (const char* name : {"missing.ttf", "truncated.ttf", "garbage.ttf", "empty.ttf"}) {
        SCOPED_TRACE(name);
        const std::u16string path = utf8_string_to_wide(folder.file(name));
        LogCapture log;
        EXPECT_EQ(font_load_file(path, 0), nullptr);
        EXPECT_EQ(font_load_file(path, 0), nullptr);
        EXPECT_EQ(count_lines(log, "unable to load font '" + folder.file(name) + "'"), 1u);
    }
    LogCapture log;
    EXPECT_EQ(font_load_file(u"", 0), nullptr);
    EXPECT_TRUE(log.contains("unable to load font ''"));
}

struct PickCase {
    std::vector<std::pair<int32_t, bool>> fonts;  // weight, italic, in listing order
    int32_t bold;
    bool italic;
    int32_t expected;
};

TEST(PickSystemFont, NearestWeightOfTheSlantEarliestOnTies) {
    const PickCase cases[] = {
        {{{400, false}, {700, false}}, 550, false, 0},  // equal distance: the earlier listed
        {{{700, false}, {400, false}}, 550, false, 0},
        {{{400, false}, {700, false}}, 551, false, 1},
        {{{400, false}, {700, false}}, 549, false, 0},
        {{{400, false}, {400, true}, {700, true}}, 400, true, 1},
        {{{400, false}, {400, true}, {700, true}}, 900, false, 0},  // slant beats weight
        {{{400, false}, {700, false}}, 700, true, 1},               // no italic: nearest upright
        {{{300, true}, {800, true}}, 700, false, 1},                // no upright: nearest italic
        {{}, 400, false, -1},
    };
    for (const PickCase& c : cases) {
        std::vector<SystemFont> fonts;
        for (auto [weight, italic] : c.fonts) fonts.push_back(SystemFont{u"", u"", 0, weight, italic});
        std::vector<const SystemFont*> listed;
        for (const SystemFont& font : fonts) listed.push_back(&font);
        EXPECT_EQ(pick_system_font(listed, c.bold, c.italic), c.expected)
            << "bold " << c.bold << " italic " << c.italic << " over " << c.fonts.size() << " fonts";
    }
}

// The installed DejaVu fonts (the fallback family, which the machine must have).
TEST_F(FontFacesTest, InstalledFamiliesByWeightAndSlant) {
    ASSERT_TRUE(font_table_has_family(kFallbackFontFamily));
    struct Case {
        int32_t bold;
        bool italic;
        bool bold_face, italic_face;
    } const cases[] = {
        {400, false, false, false}, {700, false, true, false}, {400, true, false, true}, {700, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bold " << c.bold << " italic " << c.italic);
        FontFace face = font_load_system_family({kFallbackFontFamily, c.bold, c.italic});
        ASSERT_TRUE(face);
        EXPECT_EQ(std::string(face->family_name), "DejaVu Sans");
        EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold_face);
        EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, c.italic_face);
    }
}

TEST_F(FontFacesTest, UnknownFamilyIsWarnedAboutOnceAndServedByTheFallback) {
    LogCapture log;
    FontFace none = font_load_system_family({u"", 400, false});
    ASSERT_TRUE(none);
    EXPECT_EQ(std::string(none->family_name), "DejaVu Sans");
    EXPECT_TRUE(log.lines().empty());
    for (int pass = 0; pass < 2; ++pass) {
        FontFace face = font_load_system_family({u"No Such Family 7Q", 700, false});
        ASSERT_TRUE(face);
        EXPECT_EQ(std::string(face->family_name), "DejaVu Sans");
        EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD);
    }
    EXPECT_EQ(count_lines(log, "unable to load font family 'No Such Family 7Q'"), 1u);
    // Family names compare exactly.
    EXPECT_FALSE(font_table_has_family(u"dejavu sans"));
}

// The Windows families scripts name resolve to installed stand-ins of their kind without a warning;
// an installed family stays itself. (The bootstrap installs the DejaVu and Noto families.)
TEST_F(FontFacesTest, WindowsFamiliesResolveToInstalledStandIns) {
    const struct {
        const char16_t* family;
        bool with_defaults;
        const char16_t* expected;
    } cases[] = {
        {u"Segoe UI", false, u"Noto Sans"},
        {u"  segoe UI ", false, u"Noto Sans"},
        {u"Arial", false, u"Noto Sans"},
        {u"Tahoma", false, u"DejaVu Sans"},
        {u"Verdana", false, u"DejaVu Sans"},
        {u"Calibri", false, u"Noto Sans"},
        {u"Times New Roman", false, u"Noto Serif"},
        {u"Georgia", false, u"Noto Serif"},
        {u"Courier New", false, u"Noto Sans Mono"},
        {u"Consolas", false, u"Noto Sans Mono"},
        {u"DejaVu Serif", false, u"DejaVu Serif"},
        {u"No Such Family 7Q", false, u""},
        {u"No Such Family 7Q", true, kFallbackFontFamily},
        {u"", false, u""},
        {u"", true, kFallbackFontFamily},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(wide_to_utf8_string(c.family));
        EXPECT_EQ(font_resolve_family(c.family, c.with_defaults), std::u16string(c.expected));
    }
    EXPECT_FALSE(log.contains("unable to load font family 'Segoe UI'"));
    // Bold and italic requests pick the stand-in's faces of that weight and slant.
    FontFace face = font_load_system_family({u"Segoe UI", 700, true});
    ASSERT_TRUE(face);
    EXPECT_EQ(std::string(face->family_name), "Noto Sans");
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD);
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_ITALIC);
}

}  // namespace
