#include "support/time/calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "support/core/type_queries.h"
#include "support/time/datetime.h"
#include "helpers/scoped_time_zone.h"

namespace {

// Python's proleptic Gregorian ordinals of the first day of every month of years 1 to 9999, then the
// ordinal of the day after December 31, 9999. Empty when python3 cannot be run.
std::vector<int64_t> python_month_starts() {
    const char* command =
        "python3 -c \"import datetime as d; print(' '.join(str(d.date(y, m, 1).toordinal()) "
        "for y in range(1, 10000) for m in range(1, 13)), d.date(9999, 12, 31).toordinal() + 1)\"";
    std::vector<int64_t> starts;
    FILE* pipe = popen(command, "r");
    if (!pipe) return starts;
    long long value = 0;
    while (std::fscanf(pipe, "%lld", &value) == 1) starts.push_back(value);
    pclose(pipe);
    return starts;
}

}  // namespace

TEST(Calendar, EveryDayOfYears1To9999MatchesPython) {
    std::vector<int64_t> starts = python_month_starts();
    if (starts.size() != 9999 * 12 + 1) GTEST_SKIP() << "python3 did not give the month starts";

    int mismatches = 0;
    for (int64_t year = 1; year <= 9999; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            size_t k = static_cast<size_t>((year - 1) * 12 + month - 1);
            int64_t first = starts[k];
            int64_t length = starts[k + 1] - first;
            if (days_in_month(year, month) != length) {
                ADD_FAILURE() << "days_in_month " << year << "-" << month;
                ++mismatches;
            }
            for (int32_t day = 1; day <= length; ++day) {
                int64_t n = first + day - 1;
                CalendarDate date = date_from_day_number(n);
                if (day_number_from_date(year, month, day) != n || date.year != year || date.month != month ||
                    date.day != day) {
                    ADD_FAILURE() << "day " << n << " is " << year << "-" << month << "-" << day << ", got "
                                  << date.year << "-" << date.month << "-" << date.day;
                    ++mismatches;
                }
                if (mismatches > 10) return;
            }
        }
    }
}

TEST(Calendar, KnownDaysAndLeapCycleEnds) {
    EXPECT_EQ(day_number_from_date(1, 1, 1), 1);
    EXPECT_EQ(day_number_from_date(1970, 1, 1), 719163);
    EXPECT_EQ(day_number_from_date(2000, 1, 1), 730120);
    EXPECT_EQ(date__Z8datetime__iii(1970, 1, 1), 62135683200);
    EXPECT_EQ(days_before_year(0), -366);
    // Day 0 and the days before year 1 stay consistent.
    CalendarDate zero = date_from_day_number(0);
    EXPECT_EQ(zero.year, 0);
    EXPECT_EQ(zero.month, 12);
    EXPECT_EQ(zero.day, 31);
    EXPECT_EQ(day_number_from_date(0, 2, 29), day_number_from_date(0, 3, 1) - 1);
    // The last day of a 400-year cycle (c = 4) and of a four-year group (e = 4).
    CalendarDate cycle_end = date_from_day_number(day_number_from_date(2000, 12, 31));
    EXPECT_EQ(cycle_end.year * 10000 + cycle_end.month * 100 + cycle_end.day, 20001231);
    CalendarDate group_end = date_from_day_number(day_number_from_date(1996, 12, 31));
    EXPECT_EQ(group_end.year * 10000 + group_end.month * 100 + group_end.day, 19961231);
}

TEST(Calendar, MonthsOutsideTheYearCarryIntoIt) {
    EXPECT_EQ(date__Z8datetime__iii(1999, 13, 1), date__Z8datetime__iii(2000, 1, 1));
    EXPECT_EQ(date__Z8datetime__iii(2000, 0, 1), date__Z8datetime__iii(1999, 12, 1));
    EXPECT_EQ(date__Z8datetime__iii(2000, -11, 1), date__Z8datetime__iii(1999, 1, 1));
    EXPECT_EQ(date__Z8datetime__iii(2000, 25, 1), date__Z8datetime__iii(2002, 1, 1));
    EXPECT_EQ(days_in_month(1999, 14), 29);  // February 2000
    EXPECT_EQ(days_in_month(2000, 0), 31);
    // Days outside the month count on.
    EXPECT_EQ(date__Z8datetime__iii(2000, 1, 32), date__Z8datetime__iii(2000, 2, 1));
    EXPECT_EQ(date__Z8datetime__iii(2000, 3, 0), date__Z8datetime__iii(2000, 2, 29));
}

TEST(Datetime, FieldAccessors) {
    // December 31, 2000 (a leap year's last day), 23:59:58, as a datetime and as the matching time_unix.
    int64_t v = date__Z8datetime__iii(2000, 12, 31) + time__Z8datetime__iii(23, 59, 58);
    int64_t u = time_t_gmt__x__Z8datetime(v);
    struct Case {
        const char* field;
        int32_t of_datetime, of_time_unix, expected;
    } cases[] = {
        {"year", year__i__Z8datetime(v), year__i__Z9time_unix(u), 2000},
        {"month", month__i__Z8datetime(v), month__i__Z9time_unix(u), 12},
        {"day", day__i__Z8datetime(v), day__i__Z9time_unix(u), 31},
        {"hour", hour__i__Z8datetime(v), hour__i__Z9time_unix(u), 23},
        {"minute", minute__i__Z8datetime(v), minute__i__Z9time_unix(u), 59},
        {"second", second__i__Z8datetime(v), second__i__Z9time_unix(u), 58},
        {"weekday", weekday__i__Z8datetime(v), weekday__i__Z9time_unix(u), 0},  // Sunday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.of_datetime, c.expected) << c.field;
        EXPECT_EQ(c.of_time_unix, c.expected) << c.field;
    }
    // The datetime counts the year's days from 1, the time_unix from 0.
    EXPECT_EQ(yearday__i__Z8datetime(v), 366);
    EXPECT_EQ(yearday__i__Z9time_unix(u), 365);
    EXPECT_EQ(yearday__i__Z8datetime(date__Z8datetime__iii(2001, 1, 1)), 1);
    EXPECT_EQ(weekday__i__Z8datetime(date__Z8datetime__iii(2000, 1, 1)), 6);  // Saturday
    EXPECT_EQ(weekday__i__Z9time_unix(946684800), 6);
    EXPECT_EQ(weekday__i__Z8datetime(date__Z8datetime__iii(1, 1, 1)), 1);     // Monday

    // A bare time of day has day number 0.
    int64_t t = time__Z8datetime__iii(9, 30, 15);
    EXPECT_EQ(t, 9 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(hour__i__Z8datetime(t), 9);
}

TEST(Datetime, TextAndVariantConversions) {
    string* text = to__PZ6string__PKc("62135683200");
    EXPECT_EQ(to__Z8datetime__PZ6string(text), 62135683200);
    EXPECT_EQ(to__Z9time_unix__PZ6string(text), 62135683200);
    string_release(text);
    EXPECT_EQ(to__Z8datetime__PZ6string(nullptr), 0);
    string* words = to__PZ6string__PKc("soon");
    EXPECT_EQ(to__Z8datetime__PZ6string(words), 0);
    string_release(words);

    VAR* v = to__PZ3var__Z8datetime(62135683200);
    EXPECT_EQ(v->type, TYPE_DATETIME);
    EXPECT_EQ(to__Z8datetime__PZ3var(v), 62135683200);
    var_release(v);
    VAR* u = to__PZ3var__Z9time_unix(-5);
    EXPECT_EQ(u->type, TYPE_TIME_UNIX);
    EXPECT_EQ(to__Z9time_unix__PZ3var(u), -5);
    var_release(u);

    int64_t slot = 0;
    aS__v__PZ8datetimeZ8datetime(&slot, 7);
    aS__v__PZ9time_unixZ9time_unix(&slot, slot + 1);
    EXPECT_EQ(slot, 8);
    EXPECT_EQ(to__Z9time_unix__x(42), 42);
}

TEST(Datetime, NowAndTodayAgreeWithTheClock) {
    ScopedTimeZone zone("UTC");
    int64_t now = now__Z8datetime__v();
    int64_t today = today__Z8datetime__v();
    EXPECT_EQ(today % 86400, 0);
    EXPECT_LE(today, now);
    EXPECT_LT(now - today, 86400 + 5);  // the clock may pass midnight between the two reads
    EXPECT_LE(std::abs(now_gmt__Z8datetime__v() - now), 5);
    EXPECT_EQ(today_gmt__Z8datetime__v() % 86400, 0);
    EXPECT_LE(std::abs(time_t_gmt__x__Z8datetime(now_gmt__Z8datetime__v()) - std::time(nullptr)), 5);
}

// Local conversions decide daylight saving for the date converted, in both seasons, whatever the
// season is now; the GMT conversion never depends on the zone.
TEST(Datetime, LocalConversionsFollowTheSeasonOfTheDate) {
    struct Case {
        const char* zone;
        int32_t month, day, hour;
        int64_t unix_time;
    } cases[] = {
        {"Europe/Berlin", 7, 1, 12, 1688205600},     // CEST, UTC+2
        {"Europe/Berlin", 1, 15, 12, 1673780400},    // CET, UTC+1
        {"America/New_York", 7, 1, 12, 1688227200},  // EDT, UTC-4
        {"America/New_York", 1, 15, 12, 1673802000}, // EST, UTC-5
    };
    for (const Case& c : cases) {
        SKIP_WITHOUT_ZONE(c.zone);
        ScopedTimeZone zone(c.zone);
        int64_t local = date__Z8datetime__iii(2023, c.month, c.day) + time__Z8datetime__iii(c.hour, 0, 0);
        EXPECT_EQ(time_t__x__Z8datetime(local), c.unix_time) << c.zone << " month " << c.month;
        EXPECT_EQ(to__Z9time_unix__Z8datetime(local), c.unix_time) << c.zone;
        EXPECT_EQ(to__Z8datetime__Z9time_unix(c.unix_time), local) << c.zone;
        // The GMT conversion reads the same fields as UTC.
        int64_t as_utc = time_t_gmt__x__Z8datetime(local);
        EXPECT_EQ(as_utc, (day_number_from_date(2023, c.month, c.day) - 719163) * 86400 + c.hour * 3600);
        EXPECT_NE(as_utc, c.unix_time);
    }
}

TEST(Datetime, TheSpringGapMovesForward) {
    SKIP_WITHOUT_ZONE("Europe/Berlin");
    ScopedTimeZone zone("Europe/Berlin");
    // 2023-03-26 02:30 does not exist in Berlin; the C library reads it as 03:30 CEST (01:30 UTC).
    int64_t missing = date__Z8datetime__iii(2023, 3, 26) + time__Z8datetime__iii(2, 30, 0);
    EXPECT_EQ(time_t__x__Z8datetime(missing), 1679794200);
    // The minute before the change is still winter time.
    int64_t before = date__Z8datetime__iii(2023, 3, 26) + time__Z8datetime__iii(1, 59, 0);
    EXPECT_EQ(time_t__x__Z8datetime(before), 1679792340);
}
