// The exported natives of the script types `datetime` and `time_unix`.
//
// Both types are plain 64-bit signed integers passed by value (see rt_calendar.h for their meaning).
// `datetime` field accessors read the value itself; `time_unix` accessors read its UTC broken-down
// time. Texts are new strings owned by the caller (null when empty).
#pragma once

#include <cstdint>

#include "support/values/string_utils.h"
#include "support/values/var_utils.h"

extern "C" {
// ---- datetime ----

// Pattern 33: the local zone's name; 34: "GMT +h:mm"; 0..32: format_datetime_pattern; others: null.
string* format__PZ6string__Z8datetimei(int64_t value, int32_t pattern);
// Pattern 24.
string* to__PZ6string__Z8datetime(int64_t value);
// "datetime".
string* typeof__PZ6string__Z8datetime(int64_t value);
// The integer the text holds (string_to_int64); 0 for null or empty. Also to__Z9time_unix__PZ6string.
int64_t to__Z8datetime__PZ6string(const string* s);
// A new variant of type datetime holding the value.
VAR* to__PZ3var__Z8datetime(int64_t value);
// The current local (UTC) date and time in whole seconds, and its midnight.
int64_t now__Z8datetime__v();
int64_t now_gmt__Z8datetime__v();
int64_t today__Z8datetime__v();
int64_t today_gmt__Z8datetime__v();
// day_number_from_date × 86400 (a month outside 1..12 carries into the year).
int64_t date__Z8datetime__iii(int32_t year, int32_t month, int32_t day);
// day_seconds of the three numbers (day number 0).
int64_t time__Z8datetime__iii(int32_t hour, int32_t minute, int32_t second);
// Fields: year, month 1..12, day 1..31, hour, minute, second, weekday 0 (Sunday)..6, yearday 1..366.
int32_t year__i__Z8datetime(int64_t value);
int32_t month__i__Z8datetime(int64_t value);
int32_t day__i__Z8datetime(int64_t value);
int32_t hour__i__Z8datetime(int64_t value);
int32_t minute__i__Z8datetime(int64_t value);
int32_t second__i__Z8datetime(int64_t value);
int32_t weekday__i__Z8datetime(int64_t value);
int32_t yearday__i__Z8datetime(int64_t value);
// The C time of a local datetime (time_t_from_datetime); to__Z9time_unix__Z8datetime is the same.
int64_t time_t__x__Z8datetime(int64_t value);
int64_t to__Z9time_unix__Z8datetime(int64_t value);
// The C time of a UTC datetime (as now_gmt and today_gmt make).
int64_t time_t_gmt__x__Z8datetime(int64_t value);
// The local datetime of a C time.
int64_t to__Z8datetime__Z9time_unix(int64_t time);
// Stores the value (a null target does nothing); aS__v__PZ9time_unixZ9time_unix is the same.
void aS__v__PZ8datetimeZ8datetime(int64_t* target, int64_t value);

// ---- time_unix ----

// Pattern 33: "GMT"; 34: "GMT +0:00"; others: format_datetime_pattern of the UTC datetime.
string* format__PZ6string__Z9time_unixi(int64_t time, int32_t pattern);
// Pattern 24 of the UTC datetime.
string* to__PZ6string__Z9time_unix(int64_t time);
// "time_unix".
string* typeof__PZ6string__Z9time_unix(int64_t time);
int64_t to__Z9time_unix__PZ6string(const string* s);
// A new variant of type time_unix holding the value.
VAR* to__PZ3var__Z9time_unix(int64_t time);
// The same number.
int64_t to__Z9time_unix__x(int64_t value);
// UTC fields: year, month 1..12, day, hour, minute, second, weekday 0 (Sunday)..6, yearday 0..365.
// 0 when the C library cannot break the time down.
int32_t year__i__Z9time_unix(int64_t time);
int32_t month__i__Z9time_unix(int64_t time);
int32_t day__i__Z9time_unix(int64_t time);
int32_t hour__i__Z9time_unix(int64_t time);
int32_t minute__i__Z9time_unix(int64_t time);
int32_t second__i__Z9time_unix(int64_t time);
int32_t weekday__i__Z9time_unix(int64_t time);
int32_t yearday__i__Z9time_unix(int64_t time);
void aS__v__PZ9time_unixZ9time_unix(int64_t* target, int64_t value);
}
