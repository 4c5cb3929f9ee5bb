// Glyphs: size buckets and weight classes, metrics at a fixed size from the committed font, the
// ";" list of files, synthetic italic and bold, blanks the font lacks, and rendering a cached glyph
// again after FreeType was set up for other faces and sizes.
#include "host/fonts/font_glyphs.h"
#include "host/fonts/font_substitutes.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "host/assets/asset_caches.h"
#include "renderers/null_renderer.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "unit/host/fonts/font_test_fonts.h"

namespace {

FontStyle style_of(const std::u16string& files, float size, int32_t bold = 400, bool italic = false) {
    FontStyle style;
    style.font_filename = files;
    style.font_size = size;
    style.bold = bold;
    style.italic = italic;
    return style;
}

// The sum of the coverage bytes of the key's bitmap, rendered afresh; -1 when it does not render.
int64_t coverage_of(const GlyphKey& key, int32_t* width, int32_t* height) {
    GlyphPixels pixels;
    if (!font_glyph_render(key, &pixels)) return -1;
    *width = pixels.width;
    *height = pixels.height;
    int64_t sum = 0;
    for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x) sum += pixels.rows[y * pixels.pitch + x];
    return sum;
}

class FontGlyphsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(process_asset_caches()); }
};

TEST(FontSizes, BucketsAndWeightClasses) {
    const std::pair<float, int32_t> buckets[] = {{12, 14},  {300, 512}, {4, 4},   {3.5f, 4}, {0, 4},    {-3, 4},
                                                 {8.5f, 9}, {11, 11},   {11.01f, 14}, {256, 256}, {256.5f, 512}};
    for (auto [size, bucket] : buckets) EXPECT_EQ(size_bucket(size), bucket) << "size " << size;
    EXPECT_EQ(size_bucket(std::numeric_limits<float>::quiet_NaN()), 512);

    const std::pair<int32_t, int32_t> weights[] = {{649, 600}, {650, 700}, {0, 100},    {2000, 900},
                                                   {400, 400}, {-800, 100}, {849, 800}, {850, 900},
                                                   {std::numeric_limits<int32_t>::max(), 900},
                                                   {std::numeric_limits<int32_t>::min(), 100}};
    for (auto [bold, weight] : weights) EXPECT_EQ(weight_class(bold), weight) << "bold " << bold;
}

TEST(FontNames, SplitOnAnySeparator) {
    using Pieces = std::vector<std::u16string>;
    EXPECT_EQ(split_on(u"a.ttf;b.ttf", u";"), (Pieces{u"a.ttf", u"b.ttf"}));
    EXPECT_EQ(split_on(u";;a;;b;", u";"), (Pieces{u"a", u"b"}));
    EXPECT_EQ(split_on(u"a,b;c", u",;"), (Pieces{u"a", u"b", u"c"}));
    EXPECT_EQ(split_on(u"", u";"), Pieces{});
    EXPECT_EQ(split_on(u";", u";"), Pieces{});
    EXPECT_EQ(split_on(u"one", u";"), Pieces{u"one"});
}

TEST_F(FontGlyphsTest, MetricsAtAFixedSize) {
    FontStyle style = style_of(upright_font_path(), 12);
    float scale = 0;
    const Glyph* glyph = font_get_glyph(&style, 'A', &scale);
    ASSERT_TRUE(glyph);
    EXPECT_FLOAT_EQ(scale, 12.0f / 14.0f);
    // At 14 pixels, unhinted: the face's descender is -483 of 2384 units, -2 pixels in integers.
    EXPECT_EQ(glyph->width, 9);
    EXPECT_EQ(glyph->height, 11);
    EXPECT_EQ(glyph->left_bearing, 0);
    EXPECT_EQ(glyph->top_offset, 11 + 2);
    EXPECT_FLOAT_EQ(glyph->advance, 539.0f / 64.0f);
    ASSERT_TRUE(glyph->key);
    EXPECT_EQ(glyph->key->code, 'A');
    EXPECT_EQ(glyph->key->bucket_size, 14);
    EXPECT_EQ(glyph->key->face, font_load_file(upright_font_path(), 0));

    // Any size of the bucket shares the glyph; the scale follows the size.
    FontStyle nearby = style_of(upright_font_path(), 13);
    EXPECT_EQ(font_get_glyph(&nearby, 'A', &scale), glyph);
    EXPECT_FLOAT_EQ(scale, 13.0f / 14.0f);
    FontStyle hinted = style;
    hinted.hinted = true;
    const Glyph* other = font_get_glyph(&hinted, 'A', &scale);
    ASSERT_TRUE(other);
    EXPECT_NE(other, glyph);
    EXPECT_TRUE(other->key->hinted);
}

TEST_F(FontGlyphsTest, NoGlyphWithoutStyleSizeOrCharacter) {
    float scale = -1;
    EXPECT_EQ(font_get_glyph(nullptr, 'A', &scale), nullptr);
    for (float size : {0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN()}) {
        FontStyle style = style_of(upright_font_path(), size);
        EXPECT_EQ(font_get_glyph(&style, 'A', &scale), nullptr) << "size " << size;
    }
    // An unassigned code point: no installed face has it, asked twice (the answer is kept).
    FontStyle style = style_of(upright_font_path(), 12);
    EXPECT_EQ(font_get_glyph(&style, 0x0378, &scale), nullptr);
    EXPECT_EQ(font_get_glyph(&style, 0x0378, &scale), nullptr);
}

// A character the style's face lacks comes from an installed face that has it, at the style's size
// and on the style's face's baseline; a colour emoji from the colour font's strike, scaled down.
TEST_F(FontGlyphsTest, MissingCharactersComeFromAFaceThatHasThem) {
    FontFace own = font_load_file(upright_font_path(), 0);
    ASSERT_TRUE(own);
    FontStyle style = style_of(upright_font_path(), 16);
    struct Case {
        int32_t code;
        bool color;
    };
    for (Case c : {Case{0x6771, false}, Case{0xC11C, false}, Case{0x1F525, true}}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c.code);
        float scale = 0;
        const Glyph* glyph = font_get_glyph(&style, c.code, &scale);
        ASSERT_TRUE(glyph);
        EXPECT_FLOAT_EQ(scale, 1.0f);
        EXPECT_NE(glyph->key->face, own);
        EXPECT_EQ(glyph->key->line_face, own);
        EXPECT_EQ(glyph->color, c.color);
        // About one em: within the 16-pixel bucket, not the colour strike's 109 pixels.
        EXPECT_GT(glyph->advance, 10);
        EXPECT_LT(glyph->advance, 24);
        EXPECT_LT(glyph->height, 24);
        float again = 0;
        EXPECT_EQ(font_get_glyph(&style, c.code, &again), glyph);
    }
}

TEST_F(FontGlyphsTest, BlanksAlwaysHaveAGlyph) {
    FontStyle style = style_of(upright_font_path(), 16);
    FontFace face = font_load_file(upright_font_path(), 0);
    ASSERT_TRUE(face);
    for (int32_t code : {9, 10, 13, 32}) {
        SCOPED_TRACE(code);
        float scale = 0;
        // Render something else first: a blank the font lacks must not take this glyph's metrics.
        ASSERT_TRUE(font_get_glyph(&style, 'W', &scale));
        const Glyph* glyph = font_get_glyph(&style, code, &scale);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->width * glyph->height, 0);
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) {
            EXPECT_EQ(glyph->top_offset, 0);
            EXPECT_FLOAT_EQ(glyph->advance, code == 32 ? 4.0f : 0.0f);
        } else {
            EXPECT_GT(glyph->advance, 0);
        }
    }
}

TEST_F(FontGlyphsTest, FilesOfAListAreTriedInOrder) {
    FontFace upright = font_load_file(upright_font_path(), 0);
    FontFace oblique = font_load_file(oblique_font_path(), 0);
    ASSERT_TRUE(upright && oblique);
    ASSERT_EQ(FT_Get_Char_Index(oblique, 0x01DE), 0u);
    FontStyle style = style_of(oblique_font_path() + u";" + upright_font_path(), 24);
    float scale = 0;
    const Glyph* a = font_get_glyph(&style, 'a', &scale);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->key->face, oblique);
    const Glyph* missing_in_first = font_get_glyph(&style, 0x01DE, &scale);
    ASSERT_TRUE(missing_in_first);
    EXPECT_EQ(missing_in_first->key->face, upright);

    LogCapture log;
    FontStyle after_missing = style_of(u"/nonexistent/fonts/none.ttf;" + upright_font_path(), 24);
    const Glyph* served = font_get_glyph(&after_missing, 'a', &scale);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->key->face, upright);
    EXPECT_TRUE(log.contains("unable to load font '/nonexistent/fonts/none.ttf'"));
}

TEST_F(FontGlyphsTest, SyntheticItalicOnlyForUprightFaces) {
    float scale = 0;
    FontStyle upright = style_of(upright_font_path(), 32);
    FontStyle slanted = style_of(upright_font_path(), 32, 400, true);
    const Glyph* straight = font_get_glyph(&upright, '|', &scale);
    const Glyph* obliqued = font_get_glyph(&slanted, '|', &scale);
    ASSERT_TRUE(straight && obliqued);
    EXPECT_FALSE(straight->key->synthetic_italic);
    EXPECT_TRUE(obliqued->key->synthetic_italic);
    // The vertical bar leans: its bitmap widens by the slant over its height.
    EXPECT_GT(obliqued->width, straight->width + obliqued->height / 8);
    EXPECT_EQ(obliqued->height, straight->height);

    // The italic face is drawn as it is, whether or not the style asks for italic.
    FontStyle italic_face = style_of(oblique_font_path(), 32, 400, true);
    FontStyle italic_face_plain = style_of(oblique_font_path(), 32);
    const Glyph* asked = font_get_glyph(&italic_face, '|', &scale);
    const Glyph* plain = font_get_glyph(&italic_face_plain, '|', &scale);
    ASSERT_TRUE(asked && plain);
    EXPECT_FALSE(asked->key->synthetic_italic);
    EXPECT_EQ(asked, plain);
}

TEST_F(FontGlyphsTest, SyntheticBoldFromWeightClass800TwiceAt900) {
    struct Drawn {
        const Glyph* glyph;
        int64_t coverage;
    };
    std::vector<Drawn> drawn;
    for (int32_t bold : {400, 700, 800, 900}) {
        FontStyle style = style_of(upright_font_path(), 48, bold);
        float scale = 0;
        const Glyph* glyph = font_get_glyph(&style, 'H', &scale);
        ASSERT_TRUE(glyph) << bold;
        EXPECT_EQ(glyph->key->weight_class, bold);
        int32_t width = 0, height = 0;
        drawn.push_back({glyph, coverage_of(*glyph->key, &width, &height)});
        EXPECT_EQ(width, glyph->width);
        EXPECT_EQ(height, glyph->height);
    }
    // 700 is the face's own weight; 800 thickens the strokes once and 900 twice.
    EXPECT_NE(drawn[0].glyph, drawn[1].glyph);
    EXPECT_EQ(drawn[1].coverage, drawn[0].coverage);
    EXPECT_EQ(drawn[1].glyph->width, drawn[0].glyph->width);
    EXPECT_GT(drawn[2].coverage, drawn[1].coverage);
    EXPECT_GT(drawn[3].coverage, drawn[2].coverage);
    EXPECT_GT(drawn[3].glyph->advance, drawn[2].glyph->advance);
    EXPECT_GT(drawn[2].glyph->advance, drawn[0].glyph->advance);
}

TEST_F(FontGlyphsTest, CachedGlyphRendersAgainAfterOtherFacesAndSizes) {
    FontStyle small = style_of(upright_font_path(), 10);
    float scale = 0;
    const Glyph* glyph = font_get_glyph(&small, 'g', &scale);
    ASSERT_TRUE(glyph);
    int32_t width = 0, height = 0;
    const int64_t first = coverage_of(*glyph->key, &width, &height);
    ASSERT_GT(first, 0);
    // FreeType is now set up for another face and size, then for the same face at another size.
    FontStyle large_oblique = style_of(oblique_font_path(), 100);
    ASSERT_TRUE(font_get_glyph(&large_oblique, 'g', &scale));
    EXPECT_EQ(coverage_of(*glyph->key, &width, &height), first);
    EXPECT_EQ(width, glyph->width);
    FontStyle large = style_of(upright_font_path(), 200);
    ASSERT_TRUE(font_get_glyph(&large, 'g', &scale));
    EXPECT_EQ(coverage_of(*glyph->key, &width, &height), first);
    EXPECT_EQ(height, glyph->height);
}

// A new glyph is packed into the process's pages as a bordered alpha region whose fill renders the
// same bitmap, rows packed; blanks take no room.
TEST_F(FontGlyphsTest, GlyphsArePackedIntoBorderedAlphaRegions) {
    struct PageRenderer : NullRenderer {
        PageRenderer() : NullRenderer(nullptr, 64, 64) {}
    } renderer;
    TextureManager manager(&renderer);
    TextureManager* before = process_texture_manager();
    set_process_texture_manager(&manager);
    FontStyle style = style_of(upright_font_path(), 23);  // a bucket no other case uses
    float scale = 0;
    const Glyph* glyph = font_get_glyph(&style, 'Q', &scale);
    const Glyph* space = font_get_glyph(&style, ' ', &scale);
    set_process_texture_manager(before);
    ASSERT_TRUE(glyph && space);
    ASSERT_NE(glyph->region, nullptr);
    EXPECT_EQ(space->region, nullptr);
    EXPECT_EQ(glyph->region->kind, static_cast<int32_t>(TEXTURE_ALPHA));
    EXPECT_EQ(glyph->region->flags & kRegionBordered, kRegionBordered);
    EXPECT_EQ(glyph->region->width, glyph->width + 16);
    EXPECT_EQ(glyph->region->height, glyph->height + 16);

    const auto* packed = static_cast<const uint8_t*>(glyph_region_pixels(const_cast<GlyphKey*>(glyph->key)));
    ASSERT_NE(packed, nullptr);
    int64_t packed_sum = 0;
    for (int32_t i = 0; i < glyph->width * glyph->height; ++i) packed_sum += packed[i];
    int32_t width = 0, height = 0;
    EXPECT_EQ(packed_sum, coverage_of(*glyph->key, &width, &height));
    EXPECT_EQ(glyph_region_pixels(nullptr), nullptr);
    EXPECT_EQ(return_zero_real(&style, 'A', 'V', scale), 0.0f);
    manager.drop_page_textures();
}

TEST_F(FontGlyphsTest, GlyphsOfAnInstalledFamily) {
    FontStyle style = style_of(u"", 20);
    style.family = u"DejaVu Sans";
    float scale = 0;
    const Glyph* glyph = font_get_glyph(&style, 'x', &scale);
    ASSERT_TRUE(glyph);
    EXPECT_FLOAT_EQ(scale, 20.0f / 24.0f);
    EXPECT_EQ(std::string(glyph->key->face->family_name), "DejaVu Sans");
    EXPECT_GT(glyph->width, 0);
}

// Text whose style names no family, a family the system lacks, a Windows family or Windows font
// files still draws: each glyph comes from an installed face and has coverage.
TEST_F(FontGlyphsTest, StylesWithoutAnInstalledFontDrawGlyphPixels) {
    const struct {
        const char* what;
        const char16_t* files;
        const char16_t* family;
        int32_t bold;
        const char* face_family;
    } cases[] = {
        {"no family", u"", u"", 400, "DejaVu Sans"},
        {"unknown family", u"", u"Nowhere Grotesk", 400, "DejaVu Sans"},
        {"Segoe UI", u"", u"Segoe UI", 400, "Noto Sans"},
        {"Segoe UI bold", u"", u"Segoe UI", 700, "Noto Sans"},
        {"Courier New", u"", u"Courier New", 400, "Noto Sans Mono"},
        {"Windows font files", u"/nonexistent/Fonts/segoeuib.ttf;/nonexistent/Fonts/malgunbd.ttf", u"", 700,
         "Noto Sans"},
        {"unknown files, a family", u"/nonexistent/fonts/none.ttf", u"Times New Roman", 400, "Noto Serif"},
        {"unknown files, no family", u"/nonexistent/fonts/none.ttf", u"", 400, "DejaVu Sans"},
    };
    LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FontStyle style = style_of(c.files, 24, c.bold);
        style.family = c.family;
        float scale = 0;
        const Glyph* glyph = font_get_glyph(&style, 'A', &scale);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(std::string(glyph->key->face->family_name), c.face_family);
        EXPECT_EQ((glyph->key->face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold == 700);
        int32_t width = 0, height = 0;
        EXPECT_GT(coverage_of(*glyph->key, &width, &height), 255 * 20);
        EXPECT_GT(width * height, 0);
    }
}

}  // namespace

// A missing Windows font file is drawn by its stand-in in the face the file holds: a bold or italic
// file draws bold or italic whatever the style's weight and slant, and a regular file takes them
// from the style.
TEST_F(FontGlyphsTest, MissingWindowsFontFilesDrawInTheirOwnFace) {
    const struct {
        const char16_t* file;
        int32_t style_bold;
        bool style_italic;
        bool bold;
        bool italic;
    } cases[] = {
        {u"/nonexistent/Fonts/segoeuib.ttf", 400, false, true, false},
        {u"/nonexistent/Fonts/segoeuiz.ttf", 400, false, true, true},
        {u"/nonexistent/Fonts/SEGOEUII.TTF", 400, false, false, true},
        {u"/nonexistent/Fonts/segoeuil.ttf", 700, false, false, false},
        {u"/nonexistent/Fonts/arialbd.ttf", 400, false, true, false},
        {u"/nonexistent/Fonts/segoeui.ttf", 700, true, true, true},
        {u"/nonexistent/Fonts/segoeui.ttf", 400, false, false, false},
    };
    LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(wide_to_utf8_string(c.file) + " bold " + std::to_string(c.style_bold));
        FontStyle style = style_of(c.file, 24, c.style_bold, c.style_italic);
        float scale = 0;
        const Glyph* glyph = font_get_glyph(&style, 'A', &scale);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(std::string(glyph->key->face->family_name), "Noto Sans");
        EXPECT_EQ((glyph->key->face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold);
        EXPECT_EQ((glyph->key->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, c.italic);
    }
}

TEST(FontSubstitutes, WindowsFontFilesNameTheirFace) {
    const struct {
        const char16_t* path;
        const char16_t* family;
        int32_t weight;
        bool italic;
    } cases[] = {
        {u"C:/Windows/Fonts/SegoeUIb.ttf", u"Segoe UI", 700, false},
        {u"segoeuil.ttf", u"Segoe UI", 300, false},
        {u"C:\\Windows\\Fonts\\seguisb.ttf", u"Segoe UI", 600, false},
        {u"/usr/share/fonts/meiryob.ttc", u"Meiryo", 700, false},
        {u"/usr/share/fonts/couri.ttf", u"Courier New", 0, true},
        {u"/usr/share/fonts/malgun.ttf", u"Malgun Gothic", 0, false},
        {u"/usr/share/fonts/unknown.ttf", u"", 0, false},
    };
    for (const auto& c : cases) {
        const FontFileFace face = font_file_face(c.path);
        EXPECT_EQ(face.family, c.family) << wide_to_utf8_string(c.path);
        EXPECT_EQ(face.weight, c.weight) << wide_to_utf8_string(c.path);
        EXPECT_EQ(face.italic, c.italic) << wide_to_utf8_string(c.path);
        EXPECT_EQ(font_file_family(c.path), c.family);
    }
}
