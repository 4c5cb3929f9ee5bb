// Date names from the installed locales: strftime formats as pictures, and the records per locale
// identifier (German needs the de_DE.UTF-8 locale that tools/bootstrap generates).
#include "support/time/locale_date_names.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

#include "support/core/text_codecs.h"
#include "support/time/datetime.h"
#include "support/time/datetime_format.h"

namespace {

constexpr uint32_t kGerman = 0x0407;

bool german_installed() {
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (l) freelocale(l);
    return l != locale_t(0);
}

#define SKIP_WITHOUT_GERMAN() \
    if (!german_installed()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (tools/bootstrap)"

std::string utf8(const std::u16string& text) { return wide_to_utf8_string(text); }

TEST(LocaleDateNames, StrftimeFormatsAsPictures) {
    struct Case {
        const char* format;
        const char* picture;  // "" when no picture expresses the format
    } cases[] = {
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%m/%d/%Y", "MM/dd/yyyy"},
        {"%-d/%-m/%y", "d/M/yy"},
        {"%e %b %Y", "d MMM yyyy"},
        {"%A, %d. %B %Y", "dddd, dd. MMMM yyyy"},
        {"%a %h", "ddd MMM"},
        {"%F", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%T", "HH:mm:ss"},
        {"%R", "HH:mm"},
        {"%r", "hh:mm:ss tt"},
        {"%I:%M:%S %p", "hh:mm:ss tt"},
        {"%l:%M %P", "h:mm tt"},
        {"%k.%-M.%-S", "H.m.s"},
        {"%-H:%-I", "H:h"},
        {"%d de %B de %Y", "dd' de 'MMMM' de 'yyyy"},  // literal letters the picture would read are quoted
        {"%Y年%m月%d日", "yyyy年MM月dd日"},  // text beyond ASCII is copied
        {"%d'%m", "dd''MM"},            // a quote is doubled
        {"at %H o'clock", "'at 'HH o''clock"},
        {"100%% %d", "100% dd"},
        {"%d%d", ""},                   // would read as one "dddd"
        {"%H:%M:%S %Z", ""},            // no picture for a zone
        {"%Ey", ""},                    // nor for eras
        {"%_d", ""},                    // nor for space padding
        {"%U", ""},
        {"%d %", ""},
        {"%-", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(picture_from_strftime(c.format)), c.picture) << c.format;
    EXPECT_EQ(picture_from_strftime(nullptr), u"");
}

TEST(LocaleDateNames, GermanNamesAndPicturesFromTheInstalledLocale) {
    SKIP_WITHOUT_GERMAN();
    std::string process_locale = std::setlocale(LC_ALL, nullptr);
    const DateLocale& de = date_locale_for_lcid(kGerman);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), process_locale) << "the process's own locale stays";
    EXPECT_EQ(&de, &date_locale_for_lcid(kGerman)) << "one record per identifier";
    EXPECT_NE(&de, &date_locale_en_us());
    EXPECT_EQ(utf8(de.month_names[0]), "Januar");
    EXPECT_EQ(utf8(de.month_names[2]), "M\xC3\xA4rz") << "decoded from UTF-8";
    EXPECT_EQ(utf8(de.abbreviated_months[9]), "Okt");
    EXPECT_EQ(utf8(de.day_names[0]), "Sonntag");
    EXPECT_EQ(utf8(de.day_names[1]), "Montag");
    EXPECT_EQ(utf8(de.abbreviated_days[1]), "Mo");
    EXPECT_EQ(utf8(de.am_designator), "");
    EXPECT_EQ(utf8(de.short_date_picture), "dd.MM.yyyy");
    EXPECT_EQ(utf8(de.time_picture), "HH:mm:ss");
    EXPECT_EQ(utf8(de.long_date_picture), utf8(date_locale_en_us().long_date_picture));

    CalendarDate monday{2024, 1, 1};
    EXPECT_EQ(utf8(format_date_picture(de, monday, 1, de.short_date_picture)), "01.01.2024");
    EXPECT_EQ(utf8(format_date_picture(de, monday, 1, u"dddd, d. MMMM yyyy")), "Montag, 1. Januar 2024");
    EXPECT_EQ(utf8(format_time_picture(de, DayTime{14, 5, 9}, de.time_picture)), "14:05:09");
}

TEST(LocaleDateNames, UnknownOrMissingLocalesFormatAsEnglish) {
    const DateLocale& en = date_locale_en_us();
    EXPECT_EQ(&date_locale_for_lcid(0x0409), &en);
    EXPECT_EQ(&date_locale_for_lcid(0), &en) << "an unknown locale name";
    EXPECT_EQ(&date_locale_for_lcid(0x7FFF), &en) << "not in the locale table";
    // A locale of the table that is not generated here (the test machine generates only German).
    locale_t inuktitut = newlocale(LC_ALL_MASK, "iu_CA.UTF-8", locale_t(0));
    if (inuktitut) freelocale(inuktitut);
    else EXPECT_EQ(&date_locale_for_lcid(0x045D), &en);  // Inuktitut (Canada, Syllabics): iu_CA

    LocaleDateRecord record;
    EXPECT_FALSE(load_locale_date_record("xx_QQ", &record));
    EXPECT_FALSE(load_locale_date_record("", &record));
    EXPECT_FALSE(load_locale_date_record(nullptr, &record));
    EXPECT_EQ(record.view.month_names[0], nullptr) << "left untouched";
}

}  // namespace
