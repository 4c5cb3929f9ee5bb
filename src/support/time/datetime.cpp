// The datetime and time_unix natives.
#include "support/time/datetime.h"

#include <ctime>

#include "support/time/calendar.h"
#include "support/time/datetime_format.h"
#include "support/core/type_queries.h"

namespace {

// Zone patterns lie past the last numbered picture, so both format functions must catch them
// before calling format_datetime_pattern, which answers such numbers with an empty text.
constexpr int32_t kZoneNamePattern = 33;
constexpr int32_t kZoneOffsetPattern = 34;
constexpr int32_t kDefaultTextPattern = 24;

// Both script types keep their number in the same payload field, so the type tag alone tells a
// datetime from a time_unix.
VAR* new_int64_variant(int32_t type, int64_t value) {
    VAR* v = var_alloc(type);
    v->payload.i64 = value;
    return v;
}

// The split is floored, so negative values still give a proper date and time: -1 is December 30 of
// year 0 at 23:59:59.
CalendarDate datetime_date(int64_t value) { return date_from_day_number(datetime_day_number(value)); }

DayTime datetime_time(int64_t value) { return split_day_seconds(datetime_second_of_day(value)); }

// The UTC broken-down time of a C time; false when the C library cannot represent it.
bool utc_fields(int64_t time, std::tm* out) {
    std::time_t t = static_cast<std::time_t>(time);
    *out = std::tm{};
    return gmtime_r(&t, out) != nullptr;
}

// Reads one member of the UTC time and shifts it from the C library's base to the script's:
// tm_year 124 with offset 1900 gives 2024. On failure the result is 0 without the offset.
int32_t utc_field(int64_t time, int std::tm::*field, int32_t offset) {
    std::tm tm;
    return utc_fields(time, &tm) ? tm.*field + offset : 0;
}

}  // namespace

extern "C" {

string* format__PZ6string__Z8datetimei(int64_t value, int32_t pattern) {
    if (pattern == kZoneNamePattern) return string_from_wstring(local_zone_name(value));
    if (pattern == kZoneOffsetPattern) return string_from_wstring(local_gmt_offset_text(value));
    return string_from_wstring(format_datetime_pattern(value, pattern));
}

string* to__PZ6string__Z8datetime(int64_t value) {
    return string_from_wstring(format_datetime_pattern(value, kDefaultTextPattern));
}

string* typeof__PZ6string__Z8datetime(int64_t) { return string_from_utf8("datetime"); }

int64_t to__Z8datetime__PZ6string(const string* s) { return string_to_int64(s); }

VAR* to__PZ3var__Z8datetime(int64_t value) { return new_int64_variant(TYPE_DATETIME, value); }

// The result encodes the local wall clock, so it differs from now_gmt by the zone's offset and is
// not a count of elapsed seconds.
int64_t now__Z8datetime__v() { return datetime_local_from_time_t(std::time(nullptr)); }

int64_t now_gmt__Z8datetime__v() { return datetime_utc_from_time_t(std::time(nullptr)); }

int64_t today__Z8datetime__v() {
    // The clock is read once, so the time of day removed belongs to the same moment; two readings
    // around midnight could disagree.
    int64_t now = now__Z8datetime__v();
    return now - datetime_second_of_day(now);
}

int64_t today_gmt__Z8datetime__v() {
    int64_t now = now_gmt__Z8datetime__v();
    return now - datetime_second_of_day(now);
}

// Days past the month's end run on into the next: 2023, 2, 30 gives March 2. The product is
// computed in 64 bits.
int64_t date__Z8datetime__iii(int32_t year, int32_t month, int32_t day) {
    return day_number_from_date(year, month, day) * kSecondsPerDay;
}

// Hours are not limited to a day: hour 25 gives 90000, which reads back as day number 1 at
// 01:00:00.
int64_t time__Z8datetime__iii(int32_t hour, int32_t minute, int32_t second) {
    return day_seconds(hour, minute, second);
}

// For a bare time of day the date accessors see day number 0, which gives year 0, month 12, day
// 31.
int32_t year__i__Z8datetime(int64_t value) { return datetime_date(value).year; }
int32_t month__i__Z8datetime(int64_t value) { return datetime_date(value).month; }
int32_t day__i__Z8datetime(int64_t value) { return datetime_date(value).day; }
int32_t hour__i__Z8datetime(int64_t value) { return datetime_time(value).hour; }
int32_t minute__i__Z8datetime(int64_t value) { return datetime_time(value).minute; }
int32_t second__i__Z8datetime(int64_t value) { return datetime_time(value).second; }

int32_t weekday__i__Z8datetime(int64_t value) {
    int64_t day_number = datetime_day_number(value);
    // Day number 1 is a Monday, so remainder 0 is Sunday: 719163 (1970-01-01) leaves 4, a
    // Thursday. Adding 7 keeps days below 0 in range, with -1 giving 6.
    return static_cast<int32_t>(((day_number % 7) + 7) % 7);
}

int32_t yearday__i__Z8datetime(int64_t value) {
    int64_t day_number = datetime_day_number(value);
    // January 1 has a day number one above days_before_year, so the count starts at 1: 719163 -
    // 719162 = 1 for 1970-01-01.
    return static_cast<int32_t>(day_number - days_before_year(date_from_day_number(day_number).year));
}

int64_t time_t__x__Z8datetime(int64_t value) { return time_t_from_datetime(value); }
// An alias is a second symbol for the same code, so its target must be defined in this source file
// and the signatures must stay alike.
int64_t to__Z9time_unix__Z8datetime(int64_t value) __attribute__((alias("time_t__x__Z8datetime")));

int64_t time_t_gmt__x__Z8datetime(int64_t value) { return time_t_from_datetime_utc(value); }

int64_t to__Z8datetime__Z9time_unix(int64_t time) { return datetime_local_from_time_t(time); }

void aS__v__PZ8datetimeZ8datetime(int64_t* target, int64_t value) {
    if (target) *target = value;
}

string* format__PZ6string__Z9time_unixi(int64_t time, int32_t pattern) {
    if (pattern == kZoneNamePattern) return string_from_utf8("GMT");
    if (pattern == kZoneOffsetPattern) return string_from_utf8("GMT +0:00");
    // The time becomes a UTC datetime first, so the pictures show UTC fields: time 0 with pattern
    // 4 gives "1970-01-01".
    return string_from_wstring(format_datetime_pattern(datetime_utc_from_time_t(time), pattern));
}

string* to__PZ6string__Z9time_unix(int64_t time) { return format__PZ6string__Z9time_unixi(time, kDefaultTextPattern); }

string* typeof__PZ6string__Z9time_unix(int64_t) { return string_from_utf8("time_unix"); }

int64_t to__Z9time_unix__PZ6string(const string* s) __attribute__((alias("to__Z8datetime__PZ6string")));

VAR* to__PZ3var__Z9time_unix(int64_t time) { return new_int64_variant(TYPE_TIME_UNIX, time); }

int64_t to__Z9time_unix__x(int64_t value) { return value; }

int32_t year__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_year, 1900); }
int32_t month__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_mon, 1); }
int32_t day__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_mday, 0); }
int32_t hour__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_hour, 0); }
int32_t minute__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_min, 0); }
int32_t second__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_sec, 0); }
int32_t weekday__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_wday, 0); }
// tm_yday counts from 0, so January 1 is 0 here but 1 in the datetime accessor. The two results
// are not interchangeable.
int32_t yearday__i__Z9time_unix(int64_t time) { return utc_field(time, &std::tm::tm_yday, 0); }

void aS__v__PZ9time_unixZ9time_unix(int64_t* target, int64_t value) __attribute__((alias("aS__v__PZ8datetimeZ8datetime")));

}  // extern "C"
