// The locale data that date and time pictures are formatted with: month and day names, the AM/PM
// designators and the locale's own short date, long date and time pictures.
//
// Until the locale code installs its provider, every locale formats as English (United States).
// Invariant: current_date_locale() always returns a complete record (no null text).
#pragma once

struct DateLocale {
    const char16_t* month_names[12];        // "January" ..
    const char16_t* abbreviated_months[12]; // "Jan" ..
    const char16_t* day_names[7];           // "Sunday" .. "Saturday"
    const char16_t* abbreviated_days[7];    // "Sun" ..
    const char16_t* am_designator;
    const char16_t* pm_designator;
    const char16_t* short_date_picture;     // "M/d/yyyy"
    const char16_t* long_date_picture;      // "dddd, MMMM d, yyyy"
    const char16_t* time_picture;           // "h:mm:ss tt"
};

// The English (United States) record.
const DateLocale& date_locale_en_us();

// The record of the locale the program formats dates in (the SYSTEM object's locale once the locale
// code provides it).
const DateLocale& current_date_locale();

// Installs the function that answers current_date_locale(); null restores English (United States).
// The provider must return a record that lives for the rest of the process.
void set_date_locale_provider(const DateLocale& (*provider)());
