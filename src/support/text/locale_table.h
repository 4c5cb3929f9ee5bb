// The fixed list behind the locale names (see rt_locale.h): one entry per locale, 206 in all.
// Invariant: names, identifiers and POSIX keys are each unique.
#pragma once

#include <cstddef>
#include <cstdint>

struct LocaleEntry {
    const char* name;   // English display name, "English (United States)"
    uint32_t lcid;      // Windows locale identifier, 0x0409
    const char* posix;  // POSIX locale without codeset, "en_US"
};

constexpr size_t kLocaleEntryCount = 206;
extern const LocaleEntry kLocaleEntries[kLocaleEntryCount];
