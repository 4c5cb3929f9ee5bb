// Calendar arithmetic behind the script types `datetime` and `time_unix`.
//
// A day number is the proleptic Gregorian ordinal: 1 for January 1 of year 1 (a Monday), 719163 for
// 1970-01-01. A `datetime` is day number × 86400 + seconds of the day (0..86399), in local time unless
// made by a "gmt" function; a value below 86400 has day number 0 and stands for a bare time of day.
// A `time_unix` is seconds since 1970-01-01 00:00:00 UTC (the C library's 64-bit time).
//
// Invariant: day_number_from_date and date_from_day_number are inverse for every valid date of every
// year (divisions are floored, so years 0 and below stay consistent too).
#pragma once

#include <cstdint>

// Seconds in a day, and the datetime of 1970-01-01 00:00:00.
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kUnixEpochDayNumber = 719163;
constexpr int64_t kUnixEpochDatetime = kUnixEpochDayNumber * kSecondsPerDay;  // 62135683200

struct CalendarDate {
    int32_t year;
    int32_t month;  // 1..12
    int32_t day;    // 1..31
};

struct DayTime {
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// Leap year: divisible by 4 and not by 100, or divisible by 400.
bool is_leap_year(int64_t year);
// Days of the month (1..12) in that year: 29 for February of a leap year. A month outside 1..12 is
// first carried into the year (13 is January of the next year, 0 December of the year before).
int32_t days_in_month(int64_t year, int32_t month);
// Days from day number 0 up to January 1 of the year: with y = year - 1, 365y + y/4 - y/100 + y/400,
// divided with floor (so -366 for year 0).
int64_t days_before_year(int64_t year);
// Day number of the date. No range check on the day: day 0 or day 32 simply count on. A month outside
// 1..12 carries into the year like days_in_month, so month 13 of 1999 is January of 2000.
int64_t day_number_from_date(int64_t year, int64_t month, int64_t day);
// The date of a day number (day number 0 is December 31 of year 0).
CalendarDate date_from_day_number(int64_t day_number);
// Hours, minutes and seconds of a second count within the day.
DayTime split_day_seconds(int64_t seconds);
// h × 3600 + m × 60 + s.
int64_t day_seconds(int64_t hour, int64_t minute, int64_t second);

// Floored splits of a datetime into its day number and its second of the day (0..86399).
int64_t datetime_day_number(int64_t value);
int64_t datetime_second_of_day(int64_t value);

// A datetime from the local (respectively UTC) broken-down time of a C time; 0 when the C library
// cannot break the time down.
int64_t datetime_local_from_time_t(int64_t time);
int64_t datetime_utc_from_time_t(int64_t time);
// The C time of a local datetime. Whether daylight saving applies is decided for that date itself
// (not copied from the current moment); in the hour repeated at the end of daylight saving the C
// library's choice stands. -1 when the date cannot be represented.
int64_t time_t_from_datetime(int64_t value);
// The C time of a UTC datetime: plain arithmetic, no time zone involved.
int64_t time_t_from_datetime_utc(int64_t value);
