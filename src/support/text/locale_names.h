// Locale names: the two-way table between English display names ("English (United States)") and
// Windows locale identifiers (LCIDs), and the POSIX locale ("en_US.UTF-8") that stands for each on
// this platform.
//
// Invariant: the 206 entries have unique names, identifiers and POSIX keys. The two maps are built
// empty with the library's globals and filled once, on the first lookup of either kind; lookups are
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>

// Builds / destroys the two empty maps; part of the library's globals.
void locale_maps_build();
void locale_maps_destroy();

// Fills both maps with the 206 pairs, once; later calls do nothing.
void locale_table_build();
// The identifier of a display name (UTF-8, compared byte by byte, case-sensitive); 0 when unknown.
uint32_t locale_id_from_name(const std::string& name);
// The display name (UTF-8) of an identifier; "" when unknown.
std::string locale_name_from_id(uint32_t lcid);

// The identifier of a POSIX locale name: language_TERRITORY with an optional ".codeset" (ignored) and
// "@modifier" ("sr_RS@latin"); "C" and "POSIX" count as English (United States). 0 when unknown.
uint32_t locale_id_from_posix(const char* posix_name);
// The user's regional-format locale from LC_ALL, LC_TIME or LANG (the first that is set), as an
// identifier; English (United States) when none is set or the locale is not in the table.
uint32_t user_default_locale_id();
