// Calendar arithmetic: day numbers, dates, times of day and the C library's time conversions.
#include "support/time/calendar.h"

#include <cassert>
#include <ctime>

namespace {

constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

// Carries a month outside 1..12 into the year, so the month tables are only indexed with 1..12.
void normalise_month(int64_t& year, int64_t& month) {
    int64_t zero_based = month - 1;
    year += floor_div(zero_based, 12);
    month = floor_mod(zero_based, 12) + 1;
}

// Days before the month in that year (month 1..12), counting February 29 of a leap year.
int64_t days_before_month(int64_t year, int64_t month) {
    assert(month >= 1 && month <= 12);
    return kDaysBeforeMonth[month - 1] + ((month > 2 && is_leap_year(year)) ? 1 : 0);
}

int64_t datetime_from_tm(const std::tm& tm) {
    return day_number_from_date(int64_t{tm.tm_year} + 1900, int64_t{tm.tm_mon} + 1, tm.tm_mday) * kSecondsPerDay +
           day_seconds(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace

bool is_leap_year(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t days_in_month(int64_t year, int32_t month) {
    int64_t y = year, m = month;
    normalise_month(y, m);
    return kDaysInMonth[m - 1] + ((m == 2 && is_leap_year(y)) ? 1 : 0);
}

int64_t days_before_year(int64_t year) {
    int64_t y = year - 1;
    return y * 365 + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
}

int64_t day_number_from_date(int64_t year, int64_t month, int64_t day) {
    normalise_month(year, month);
    return days_before_month(year, month) + days_before_year(year) + day;
}

CalendarDate date_from_day_number(int64_t day_number) {
    int64_t r = day_number - 1;
    int64_t q = floor_div(r, kDaysPer400Years);
    r -= q * kDaysPer400Years;  // day within the 400-year cycle
    int64_t c = r / kDaysPer100Years;
    r -= c * kDaysPer100Years;  // century within the cycle, 0..4
    int64_t d = r / kDaysPer4Years;
    r -= d * kDaysPer4Years;    // four-year group, 0..24
    int64_t e = r / 365;
    r -= e * 365;               // year within the group, 0..4; r is the day of the year from 0
    int64_t year = q * 400 + c * 100 + d * 4 + e + 1;

    // The last day of a leap cycle overflows into a fifth year or century: it is December 31.
    if (e == 4 || c == 4) return CalendarDate{static_cast<int32_t>(year - 1), 12, 31};

    bool leap = e == 3 && (d != 24 || c == 3);
    assert(leap == is_leap_year(year));
    int64_t month = (r + 50) >> 5;  // estimate, at most one month late
    int64_t start = kDaysBeforeMonth[month - 1] + ((month > 2 && leap) ? 1 : 0);
    if (start > r) {
        --month;
        start -= days_in_month(year, static_cast<int32_t>(month));
    }
    return CalendarDate{static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(r - start + 1)};
}

DayTime split_day_seconds(int64_t seconds) {
    return DayTime{static_cast<int32_t>(seconds / 3600), static_cast<int32_t>((seconds % 3600) / 60),
                   static_cast<int32_t>(seconds % 60)};
}

int64_t day_seconds(int64_t hour, int64_t minute, int64_t second) { return hour * 3600 + minute * 60 + second; }

int64_t datetime_day_number(int64_t value) { return floor_div(value, kSecondsPerDay); }

int64_t datetime_second_of_day(int64_t value) { return floor_mod(value, kSecondsPerDay); }

int64_t datetime_local_from_time_t(int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return datetime_from_tm(tm);
}

int64_t datetime_utc_from_time_t(int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return 0;
    return datetime_from_tm(tm);
}

int64_t time_t_from_datetime(int64_t value) {
    CalendarDate date = date_from_day_number(datetime_day_number(value));
    DayTime time = split_day_seconds(datetime_second_of_day(value));
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_isdst = -1;  // let the zone's rules decide for this date, whatever season it is now
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t time_t_from_datetime_utc(int64_t value) { return value - kUnixEpochDatetime; }
