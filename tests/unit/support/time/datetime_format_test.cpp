/*
 * Checks the text made from datetime and time_unix values, mainly through numbered patterns. Date
 * and time parts are separate int64 values that the tests add together, so a sum stands for a
 * moment and a time alone has no day number. Each formatting call yields a pooled string or null,
 * which take_text turns into a std::string and releases. Zone and locale provider are process-wide
 * inputs to the result, so tests that depend on them set them first. Lower-level tests call the
 * picture formatters directly, without a pattern number.
 */
#include "support/time/datetime_format.h"

#include <gtest/gtest.h>

#include "support/time/datetime.h"
#include "support/core/text_codecs.h"
#include "helpers/scoped_time_zone.h"

namespace {

// The text of a new string, given back to the pool; "<null>" for null.
std::string take_text(string* s) {
    // The text is copied out before the release, because s must not be read afterwards. Null gets
    // a visible marker, so an expected null cannot be confused with an empty string.
    std::string text = s ? string_to_utf8(s) : "<null>";
    string_release(s);
    return text;
}

std::string pattern_text(int64_t value, int32_t pattern) {
    return take_text(format__PZ6string__Z8datetimei(value, pattern));
}

// Tuesday, February 29, 2000, 13:05:09.
int64_t leap_day_afternoon() { return date__Z8datetime__iii(2000, 2, 29) + time__Z8datetime__iii(13, 5, 9); }

}  // namespace

// The position in the table is the pattern number, so a row inserted in the middle shifts every
// later expectation. The date has a two-digit day above 12, which keeps day and month
// distinguishable, and the afternoon hour separates 13 from 01 PM.
TEST(DatetimeFormat, EveryPatternInEnglishUnitedStates) {
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    ScopedTimeZone zone("Europe/Berlin");
    const char* expected[] = {
        "2/29/2000",                              // 0
        "Tuesday, February 29, 2000",             // 1
        "February 29, 2000",                      // 2
        "2/29/00",                                // 3
        "2000-02-29",                             // 4
        "29-Feb-00",                              // 5
        "2.29.2000",                              // 6
        "Feb. 29, 00",                            // 7
        "February 29 2000",                       // 8
        "February 00",                            // 9
        "Feb-00",                                 // 10
        "2/29/2000 01:05 PM",                     // 11
        "2/29/2000 01:05:09 PM",                  // 12
        "01:05:09 PM",                            // 13
        "13:05",                                  // 14
        "13:05:09",                               // 15
        "29/2/2000",                              // 16
        "Tuesday, 29 February, 2000",             // 17
        "29 February, 2000",                      // 18
        "29/2/00",                                // 19
        "29.2.2000",                              // 20
        "29 Feb. 00",                             // 21
        "29 February 2000",                       // 22
        "29/2/2000 01:05 PM",                     // 23
        "29/2/2000 01:05:09 PM",                  // 24
        "2/29/2000 1:05:09 PM",                   // 25
        "Tuesday, February 29, 2000 1:05:09 PM",  // 26
        "Tue, February 29",                       // 27
        "01:05 PM",                               // 28
        "2/29/2000",                              // 29
        "Tuesday, February 29, 2000",             // 30
        "Tuesday",                                // 31
        "Tue",                                    // 32
        "CET",                                    // 33: the zone in effect on that date
        "GMT +1:00",                              // 34
    };
    // Ties the table length to the loop bound below: patterns 0 to 34 are valid, and 35 is checked
    // as out of range in the next test.
    static_assert(sizeof(expected) / sizeof(expected[0]) == 35);
    for (int32_t n = 0; n < 35; ++n) EXPECT_EQ(pattern_text(leap_day_afternoon(), n), expected[n]) << "pattern " << n;
    // The conversion without a pattern gives the same text as pattern 24, day before month.
    EXPECT_EQ(take_text(to__PZ6string__Z8datetime(leap_day_afternoon())), "29/2/2000 01:05:09 PM");
}

TEST(DatetimeFormat, BareTimesAndOutOfRangeInputs) {
    int64_t morning = time__Z8datetime__iii(9, 30, 0);
    EXPECT_EQ(pattern_text(morning, 11), "09:30 AM");  // time part only, no leading space
    // Pattern 25 writes the hour without a leading zero, where pattern 11 pads it to 09.
    EXPECT_EQ(pattern_text(morning, 25), "9:30:00 AM");
    EXPECT_EQ(pattern_text(morning, 0), "<null>");     // no date part without a day number
    EXPECT_EQ(pattern_text(0, 14), "00:00");
    EXPECT_EQ(pattern_text(0, 28), "12:00 AM");        // midnight on the 12-hour clock
    // Hours 0 and 12 both show as 12 on this clock; only the designator tells midnight from noon.
    EXPECT_EQ(pattern_text(time__Z8datetime__iii(12, 0, 0), 28), "12:00 PM");
    // A negative value gives null whatever the pattern asks for: a date, a time, both, or a day
    // name.
    for (int32_t n : {0, 13, 24, 32}) EXPECT_EQ(pattern_text(-1, n), "<null>") << n;
    // One past the last pattern and one below the first, with a valid value, so the null comes
    // from the pattern number alone.
    EXPECT_EQ(pattern_text(leap_day_afternoon(), 35), "<null>");
    EXPECT_EQ(pattern_text(leap_day_afternoon(), -1), "<null>");
    EXPECT_EQ(pattern_text(date__Z8datetime__iii(2000, 2, 29) + time__Z8datetime__iii(12, 0, 0), 4), "2000-02-29");
}

// The length of a run of one letter selects the form: one letter for the bare number, two for zero
// padding, three for the short name, four for the full name. Year runs differ: 2009 gives 9, 09,
// then 2009 for four or more letters. Quoted text is copied, a doubled quote gives one quote, and
// a missing closing quote lets the literal run to the end.
TEST(DatetimeFormat, PictureElements) {
    const DateLocale& en = date_locale_en_us();
    CalendarDate date{2009, 3, 5};
    struct Case {
        const char16_t* picture;
        const char* expected;
    } date_cases[] = {
        {u"d dd ddd dddd", "5 05 Thu Thursday"},
        {u"M MM MMM MMMM", "3 03 Mar March"},
        {u"y yy yyyy yyyyy", "9 09 2009 2009"},
        {u"'day' d 'o''clock' ''", "day 5 o'clock '"},
        {u"d 'unterminated", "5 unterminated"},
    };
    // The weekday is passed in separately from the date; 4 is Thursday, counting from Sunday as 0.
    for (const Case& c : date_cases)
        EXPECT_EQ(wide_to_utf8_string(format_date_picture(en, date, 4, c.picture)), c.expected);

    // At hour 7 both clocks agree, so these rows show padding only. The check at 23 hours below
    // separates them: h gives 23 - 12 = 11.
    DayTime time{7, 4, 3};
    Case time_cases[] = {
        {u"h hh H HH", "7 07 7 07"},
        {u"m mm s ss", "4 04 3 03"},
        {u"t tt", "A AM"},
        {u"HH'h'mm", "07h04"},
    };
    for (const Case& c : time_cases)
        EXPECT_EQ(wide_to_utf8_string(format_time_picture(en, time, c.picture)), c.expected);
    EXPECT_EQ(wide_to_utf8_string(format_time_picture(en, DayTime{23, 0, 0}, u"h t")), "11 P");
}

namespace {

// Starts from the English record and replaces only what the test date needs: index 1 is February,
// and index 2 is Tuesday with Sunday at 0. The provider returns a reference, so the record is a
// function static that outlives every formatting call.
const DateLocale& german_names() {
    static const DateLocale german = [] {
        DateLocale l = date_locale_en_us();
        l.month_names[1] = u"Februar";
        l.day_names[2] = u"Dienstag";
        l.long_date_picture = u"dddd, d. MMMM yyyy";
        l.time_picture = u"HH:mm:ss";
        return l;
    }();
    return german;
}

}  // namespace

TEST(DatetimeFormat, TheLocaleProviderSuppliesNamesAndPictures) {
    set_date_locale_provider(&german_names);
    // Both texts are taken while the German provider is active; the comparisons wait until it has
    // been removed.
    std::string long_form = pattern_text(leap_day_afternoon(), 26);
    std::string named = pattern_text(leap_day_afternoon(), 1);
    // Null brings back the English names, as the last check confirms. Without this reset, later
    // tests in the process would format in German.
    set_date_locale_provider(nullptr);
    EXPECT_EQ(long_form, "Dienstag, 29. Februar 2000 13:05:09");
    // Pattern 1 keeps its own order of parts and takes only the names from the locale, whereas
    // pattern 26 above also follows the locale's long date and time pictures.
    EXPECT_EQ(named, "Dienstag, Februar 29, 2000");
    EXPECT_EQ(pattern_text(leap_day_afternoon(), 1), "Tuesday, February 29, 2000");
}

// July and January rows for one zone show that the offset belongs to the formatted date, not to
// the day the test runs. For St. John's the sign covers the whole offset: -3:30 is three and a
// half hours behind.
TEST(DatetimeFormat, ZoneNameAndOffsetFollowTheDate) {
    struct Case {
        const char* zone;
        int32_t month;
        const char* name;
        const char* offset;
    } cases[] = {
        {"Europe/Berlin", 7, "CEST", "GMT +2:00"},
        {"Europe/Berlin", 1, "CET", "GMT +1:00"},
        {"America/New_York", 7, "EDT", "GMT -4:00"},
        {"America/New_York", 1, "EST", "GMT -5:00"},
        {"Asia/Kolkata", 1, "IST", "GMT +5:30"},
        {"America/St_Johns", 1, "NST", "GMT -3:30"},
        {"UTC", 1, "UTC", "GMT +0:00"},
    };
    for (const Case& c : cases) {
        SKIP_WITHOUT_ZONE(c.zone);
        // Lives for one iteration, so each zone is undone before the next one is set.
        ScopedTimeZone zone(c.zone);
        int64_t noon = date__Z8datetime__iii(2023, c.month, 15) + time__Z8datetime__iii(12, 0, 0);
        EXPECT_EQ(pattern_text(noon, 33), c.name) << c.zone;
        EXPECT_EQ(pattern_text(noon, 34), c.offset) << c.zone;
    }
}

// A time_unix value counts seconds from 1970 in UTC. 946684800 is midnight on 1 January 2000; read
// in New York time it would be 7 PM on the day before. 951829509 is the leap-day moment used
// above, 13:05:09.
TEST(TimeUnixFormat, UtcTextForms) {
    SKIP_WITHOUT_ZONE("America/New_York");
    ScopedTimeZone zone("America/New_York");  // the zone must not matter
    EXPECT_EQ(take_text(to__PZ6string__Z9time_unix(946684800)), "1/1/2000 12:00:00 AM");
    EXPECT_EQ(take_text(format__PZ6string__Z9time_unixi(951829509, 4)), "2000-02-29");
    EXPECT_EQ(take_text(format__PZ6string__Z9time_unixi(951829509, 15)), "13:05:09");
    // The zone name is the fixed GMT here, while a datetime under the UTC zone gives "UTC".
    EXPECT_EQ(take_text(format__PZ6string__Z9time_unixi(0, 33)), "GMT");
    EXPECT_EQ(take_text(format__PZ6string__Z9time_unixi(0, 34)), "GMT +0:00");
    EXPECT_EQ(take_text(typeof__PZ6string__Z9time_unix(0)), "time_unix");
    EXPECT_EQ(take_text(typeof__PZ6string__Z8datetime(0)), "datetime");
}
