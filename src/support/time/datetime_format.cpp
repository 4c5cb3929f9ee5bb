// The Windows date and time pictures, the numbered datetime patterns, and the zone's name and offset.
#include "support/time/datetime_format.h"

#include <cstdlib>
#include <ctime>

#include "support/core/text_codecs.h"

namespace {

// Appends the decimal text of a non-negative number, zero-padded to at least width digits.
void append_number(std::u16string& out, int64_t value, int width) {
    bool negative = value < 0;
    // Subtracting in unsigned arithmetic gives the magnitude even of the smallest int64_t, whose
    // plain negation would overflow.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char16_t digits[24];
    int count = 0;
    // Digits are collected from the lowest up and written out in reverse below. The loop runs at
    // least once so that 0 yields "0", and 24 places hold the 20 digits a 64-bit number can need.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) out += u'-';
    // Padding comes after the sign, which does not count towards the width: 7 in width 2 gives
    // "07", -5 gives "-05".
    for (int i = count; i < width; ++i) out += u'0';
    while (count > 0) out += digits[--count];
}

// Length of the run of the same character starting at picture[i].
size_t run_length(const char16_t* picture, size_t i) {
    // The caller must not pass the index of the terminator. For other characters the scan stops at
    // the terminator at the latest, since it differs from the repeated character.
    size_t n = 1;
    while (picture[i + n] == picture[i]) ++n;
    return n;
}

// Copies a quoted literal starting at the opening quote picture[i]; returns the index after it. Two
// quotes, inside or outside a literal, stand for one; an unterminated quote runs to the end.
size_t copy_quoted(std::u16string& out, const char16_t* picture, size_t i) {
    // A doubled quote at the start is a quote character and not an empty literal. Inside a literal
    // the same pair is handled below, so 'o''clock' gives o'clock.
    if (picture[i + 1] == u'\'') {
        out += u'\'';
        return i + 2;
    }
    ++i;
    while (picture[i] != 0) {
        if (picture[i] == u'\'') {
            if (picture[i + 1] != u'\'') return i + 1;
            out += u'\'';
            i += 2;
            continue;
        }
        out += picture[i++];
    }
    // Here i is the index of the terminator, so the caller's loop ends as well.
    return i;
}

enum class DatePart { None, Picture, LocaleShort, LocaleLong };
enum class TimePart { None, Picture, Locale };

// How one numbered pattern builds its date half and its time half. A picture pointer is set just
// for the kind Picture; the locale kinds fetch theirs from the current locale at formatting time.
struct Pattern {
    DatePart date_kind;
    const char16_t* date_picture;
    TimePart time_kind;
    const char16_t* time_picture;
};

constexpr Pattern date_only(const char16_t* picture) { return {DatePart::Picture, picture, TimePart::None, nullptr}; }
constexpr Pattern time_only(const char16_t* picture) { return {DatePart::None, nullptr, TimePart::Picture, picture}; }
constexpr Pattern date_time(const char16_t* date, const char16_t* time) {
    return {DatePart::Picture, date, TimePart::Picture, time};
}

// The index is the pattern number that scripts pass, so entries must keep their places. Surplus
// entries fail to compile, but missing ones would be zero-filled and format as an empty text.
constexpr Pattern kPatterns[kLastDatetimePattern + 1] = {
    date_only(u"M/d/yyyy"),                             // 0
    date_only(u"dddd, MMMM d, yyyy"),                   // 1
    date_only(u"MMMM d, yyyy"),                         // 2
    date_only(u"M/d/yy"),                               // 3
    date_only(u"yyyy-MM-dd"),                           // 4
    date_only(u"d-MMM-yy"),                             // 5
    date_only(u"M.d.yyyy"),                             // 6
    date_only(u"MMM. d, yy"),                           // 7
    date_only(u"MMMM d yyyy"),                          // 8
    date_only(u"MMMM yy"),                              // 9
    date_only(u"MMM-yy"),                               // 10
    date_time(u"M/d/yyyy", u"hh:mm tt"),                // 11
    date_time(u"M/d/yyyy", u"hh:mm:ss tt"),             // 12
    time_only(u"hh:mm:ss tt"),                          // 13
    time_only(u"HH:mm"),                                // 14
    time_only(u"HH:mm:ss"),                             // 15
    date_only(u"d/M/yyyy"),                             // 16
    date_only(u"dddd, d MMMM, yyyy"),                   // 17
    date_only(u"d MMMM, yyyy"),                         // 18
    date_only(u"d/M/yy"),                               // 19
    date_only(u"d.M.yyyy"),                             // 20
    date_only(u"d MMM. yy"),                            // 21
    date_only(u"d MMMM yyyy"),                          // 22
    date_time(u"d/M/yyyy", u"hh:mm tt"),                // 23
    date_time(u"d/M/yyyy", u"hh:mm:ss tt"),             // 24
    {DatePart::LocaleShort, nullptr, TimePart::Locale, nullptr},  // 25
    {DatePart::LocaleLong, nullptr, TimePart::Locale, nullptr},   // 26
    date_only(u"ddd, MMMM d"),                          // 27
    time_only(u"hh:mm tt"),                             // 28
    {DatePart::LocaleShort, nullptr, TimePart::None, nullptr},    // 29
    {DatePart::LocaleLong, nullptr, TimePart::None, nullptr},     // 30
    date_only(u"dddd"),                                 // 31
    date_only(u"ddd"),                                  // 32
};

// The moment whose zone rules a value is shown with: the value's own date, or now without one.
std::tm local_moment(int64_t value) {
    // Using the value's own date makes a July value show summer time even when formatted in
    // January. A bare time of day has no date to look up, so the present moment decides.
    std::time_t t = datetime_day_number(value) > 0 ? static_cast<std::time_t>(time_t_from_datetime(value))
                                                   : std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
    }
    return tm;
}

}  // namespace

std::u16string format_date_picture(const DateLocale& locale, const CalendarDate& date, int32_t weekday,
                                   const char16_t* picture) {
    std::u16string out;
    if (!picture) return out;
    // An invalid month falls back to index 0 so that the name tables are not read out of bounds;
    // numeric forms still print the month as given. The weekday is wrapped into 0..6 for the same
    // reason.
    int32_t month_index = (date.month >= 1 && date.month <= 12) ? date.month - 1 : 0;
    int32_t day_index = ((weekday % 7) + 7) % 7;
    for (size_t i = 0; picture[i] != 0;) {
        char16_t c = picture[i];
        if (c == u'\'') {
            i = copy_quoted(out, picture, i);
            continue;
        }
        // Characters without a meaning in date pictures are copied as they stand, including time
        // letters such as 'h' and separators such as '/'.
        if (c != u'd' && c != u'M' && c != u'y') {
            out += c;
            ++i;
            continue;
        }
        // The length of the run selects the form. For the 5th, a Friday, "d" gives 5, "dd" 05,
        // "ddd" Fri and "dddd" or longer Friday.
        size_t n = run_length(picture, i);
        i += n;
        switch (c) {
            case u'd':
                if (n <= 2) append_number(out, date.day, static_cast<int>(n));
                else out += n == 3 ? locale.abbreviated_days[day_index] : locale.day_names[day_index];
                break;
            case u'M':
                if (n <= 2) append_number(out, date.month, static_cast<int>(n));
                else out += n == 3 ? locale.abbreviated_months[month_index] : locale.month_names[month_index];
                break;
            default:  // y
                // One or two letters print the year within its century: 2005 gives 5 for "y" and
                // 05 for "yy". The extra addition keeps years below 0 in 0..99. Longer runs print
                // the whole year without padding.
                if (n <= 2) append_number(out, ((date.year % 100) + 100) % 100, static_cast<int>(n));
                else append_number(out, date.year, 1);
                break;
        }
    }
    return out;
}

std::u16string format_time_picture(const DateLocale& locale, const DayTime& time, const char16_t* picture) {
    std::u16string out;
    if (!picture) return out;
    // Hours 0 to 11 take the AM text and later ones the PM text, whichever hour letter the picture
    // uses.
    const char16_t* designator = time.hour < 12 ? locale.am_designator : locale.pm_designator;
    for (size_t i = 0; picture[i] != 0;) {
        char16_t c = picture[i];
        if (c == u'\'') {
            i = copy_quoted(out, picture, i);
            continue;
        }
        if (c != u'h' && c != u'H' && c != u'm' && c != u's' && c != u't') {
            out += c;
            ++i;
            continue;
        }
        size_t n = run_length(picture, i);
        i += n;
        // Runs longer than two letters print like two, so "hhh" gives the same text as "hh".
        int width = n >= 2 ? 2 : 1;
        switch (c) {
            case u'h': {
                // The 12-hour clock has no 0: hours 0 and 12 both print 12, and 13 prints 1.
                int32_t hour12 = time.hour % 12;
                append_number(out, hour12 == 0 ? 12 : hour12, width);
                break;
            }
            case u'H': append_number(out, time.hour, width); break;
            case u'm': append_number(out, time.minute, width); break;
            case u's': append_number(out, time.second, width); break;
            default:  // t
                if (n == 1) {
                    // A locale may have an empty designator; without this test its terminator
                    // would be appended as a character.
                    if (designator[0] != 0) out += designator[0];
                } else {
                    out += designator;
                }
                break;
        }
    }
    return out;
}

// Joins the date and time halves of a numbered pattern. With pattern 24, 62135733900 (1970-01-01
// 14:05:00) gives "1/1/1970 02:05:00 PM", while the bare time 50700 gives just "02:05:00 PM".
std::u16string format_datetime_pattern(int64_t value, int32_t pattern) {
    if (value < 0 || pattern < 0 || pattern > kLastDatetimePattern) return {};
    const Pattern& p = kPatterns[pattern];
    // The record is fetched once, so names, designators and pictures within one text come from the
    // same locale even if the provider changes meanwhile.
    const DateLocale& locale = current_date_locale();

    std::u16string out;
    int64_t day_number = datetime_day_number(value);
    // Day number 0 carries no date, so its date half is dropped and a date-only pattern returns an
    // empty text.
    if (day_number > 0 && p.date_kind != DatePart::None) {
        const char16_t* picture = p.date_kind == DatePart::Picture       ? p.date_picture
                                  : p.date_kind == DatePart::LocaleShort ? locale.short_date_picture
                                                                         : locale.long_date_picture;
        out = format_date_picture(locale, date_from_day_number(day_number), static_cast<int32_t>(day_number % 7),
                                  picture);
    }
    if (p.time_kind != TimePart::None) {
        // The space is added just when a date was written, so a time on its own does not start
        // with a blank.
        if (!out.empty()) out += u' ';
        const char16_t* picture = p.time_kind == TimePart::Picture ? p.time_picture : locale.time_picture;
        out += format_time_picture(locale, split_day_seconds(datetime_second_of_day(value)), picture);
    }
    return out;
}

std::u16string local_zone_name(int64_t value) {
    std::tm tm = local_moment(value);
    // The C library may supply no zone abbreviation, in which case the name is empty.
    return tm.tm_zone ? utf8_cstr_to_wide(tm.tm_zone) : std::u16string();
}

std::u16string local_gmt_offset_text(int64_t value) {
    std::tm tm = local_moment(value);
    long offset = tm.tm_gmtoff;  // seconds east of UTC
    // The sign is written separately, so hours and minutes are split from the magnitude; dividing
    // a negative offset would put a minus on the minutes too. An offset of -12600 gives 3 hours
    // and 30 minutes, hence "GMT -3:30".
    long magnitude = std::labs(offset);
    std::u16string out = u"GMT ";
    out += offset < 0 ? u'-' : u'+';
    append_number(out, magnitude / 3600, 1);
    out += u':';
    append_number(out, (magnitude % 3600) / 60, 2);
    return out;
}
