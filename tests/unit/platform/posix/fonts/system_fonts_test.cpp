// The system font table from the installed fonts: every face of a family with its file, index,
// weight and slant. The tests rely on the DejaVu fonts the build machine installs.
#include "platform/fonts/system_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SystemFonts, AFamilyListsItsFacesWithFileWeightAndSlant) {
    const SystemFontTable& table = system_font_table();
    auto family = table.families.find(u"DejaVu Sans");
    ASSERT_NE(family, table.families.end());
    bool regular = false, bold = false;
    for (size_t index : family->second) {
        ASSERT_LT(index, table.fonts.size());
        const SystemFont& font = table.fonts[index];
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(font.path)));
        EXPECT_FALSE(font.full_name.empty());
        EXPECT_GE(font.weight, 100);
        EXPECT_LE(font.weight, 900);
        regular |= font.weight == 400 && !font.italic;
        bold |= font.weight == 700 && !font.italic;
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(bold);
    EXPECT_EQ(&system_font_table(), &table) << "built once";
}

}  // namespace
