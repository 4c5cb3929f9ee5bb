// The nation part of locale_info: where the user lives, as ISO 3166-1 codes and English names.
//
// Invariant: GEOID is the nation's ISO 3166-1 numeric code (0 when the nation is not in the ISO list);
// latitude and longitude stay 0, since the system has no coordinates for nations. The locale part
// (LCID, is_metric) is never touched here.
#pragma once

#include <string>

#include "objects/system/system_object.h"
#include "support/text/nation_names.h"

// Fills the nation part for the two-letter code from the table: GEOID, iso2, iso3, location (the
// official name) and friendly_name (the short name; the locale's display name is kept when the
// nation has no name in the table). Coordinates are set to 0.
void read_locale_info_nation(LOCALE_INFO* info, const std::string& iso2, const NationTable& table);

// The nation part for the user's nation (user_nation_code) from the system's ISO list, reading only
// that nation's element of it.
void read_user_locale_info_nation(LOCALE_INFO* info);
