// Text forms of `datetime` values: the Windows date and time pictures, the 33 numbered patterns, and
// the local time zone's name and GMT offset.
//
// Pictures follow the Windows date and time formatting rules. Date pictures: d, dd (day), ddd, dddd
// (day name), M, MM (month), MMM, MMMM (month name), y (year mod 100), yy (two digits), yyy and longer
// (full year). Time pictures: h, hh (12-hour clock), H, HH (24-hour clock), m, mm, s, ss, t (first
// letter of the AM/PM designator), tt (the designator). Text in single quotes is copied ('' is one
// quote); every other character is copied as it stands. Names come from current_date_locale().
#pragma once

#include <cstdint>
#include <string>

#include "support/time/date_locale.h"
#include "support/time/calendar.h"

// Highest pattern number format_datetime_pattern knows; 33 and 34 are the zone name and offset.
constexpr int32_t kLastDatetimePattern = 32;

// The date picture filled with the date; weekday 0 is Sunday.
std::u16string format_date_picture(const DateLocale& locale, const CalendarDate& date, int32_t weekday,
                                   const char16_t* picture);
// The time picture filled with the time of day.
std::u16string format_time_picture(const DateLocale& locale, const DayTime& time, const char16_t* picture);

// The value in pattern n (0..32): the date part when the value has a day number above 0 and the
// pattern has one, then a space when needed, then the time part when the pattern has one. Empty for
// a negative value or a pattern number outside 0..32.
std::u16string format_datetime_pattern(int64_t value, int32_t pattern);

// The local zone's abbreviation ("CET", "EDT") in effect at the local datetime; for a value without a
// date (day number 0 or below), in effect now.
std::u16string local_zone_name(int64_t value);
// "GMT +1:00", "GMT -5:00", "GMT +5:30": the local zone's offset east of UTC in effect at the local
// datetime (now, for a value without a date).
std::u16string local_gmt_offset_text(int64_t value);
