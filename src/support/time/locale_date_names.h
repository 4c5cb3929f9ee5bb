// Date records of the system's installed locales: month and day names, AM/PM designators and the
// short date and time pictures that the C library's locale data gives for a locale identifier.
//
// Invariant: a record handed out is complete (no null text) and lives for the rest of the process;
// each identifier's record is built at most once. Only the *_l functions of the C library are used,
// so the process's own locale settings never change.
#pragma once

#include <cstdint>
#include <string>

#include "support/time/date_locale.h"

// The picture of a strftime date or time format: "%d.%m.%Y" -> "dd.MM.yyyy", "%I:%M:%S %p" ->
// "hh:mm:ss tt". Letters the pictures would read are quoted ("%d de %B" -> "dd' de 'MMMM"). Empty
// when the format holds a conversion that no picture expresses (time zone, week numbers, eras,
// padding flags other than '-', ...) or is empty.
std::u16string picture_from_strftime(const char* format);

// A date record together with the texts it points into; it stays where it was loaded (no copies).
struct LocaleDateRecord {
    DateLocale view{};
    std::u16string texts[12 + 12 + 7 + 7 + 2 + 2];  // months, short months, days, short days, AM/PM, pictures

    LocaleDateRecord() = default;
    LocaleDateRecord(const LocaleDateRecord&) = delete;
    LocaleDateRecord& operator=(const LocaleDateRecord&) = delete;
};

// Loads the record of a POSIX locale key from the locale table ("de_DE", "sr_RS@latin") in the
// locale's UTF-8 form: names from the locale, the short date picture from its date format and the
// time picture from its time format (each the English (United States) one when the format cannot be
// expressed); the long date picture is always the English (United States) one, as the C library has
// no long date format. False, with out untouched, when the C library has no such locale installed.
bool load_locale_date_record(const char* posix_key, LocaleDateRecord* out);

// The record for a locale identifier: English (United States) for 0x0409, for identifiers not in the
// locale table and for locales not installed; otherwise the installed locale's names. Thread-safe;
// records are cached per identifier and never freed.
const DateLocale& date_locale_for_lcid(uint32_t lcid);
