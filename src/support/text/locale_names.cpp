/*
 * Translates between locale names, numeric ids and POSIX locale strings from one static table.
 * Name and id lookups use two maps in a global slot, filled once by the first call that finds them
 * built; while the slot is empty they return 0 or an empty string. POSIX lookups scan the table
 * itself and need no maps.
 */
#include "support/text/locale_names.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "support/core/global_slot.h"
#include "support/text/locale_table.h"

namespace {

constexpr uint32_t kEnglishUnitedStates = 0x0409;

struct LocaleMaps {
    std::map<std::string, uint32_t> by_name;
    std::map<uint32_t, std::string> by_id;
    std::once_flag filled;
};

GlobalSlot<LocaleMaps> g_locale_maps;

// emplace keeps an existing key, so when a name or id repeats, the earliest table entry wins.
void add_pair(LocaleMaps* maps, const char* name, uint32_t lcid) {
    maps->by_name.emplace(name, lcid);
    maps->by_id.emplace(lcid, name);
}

}  // namespace

void locale_maps_build() { g_locale_maps.build(); }

void locale_maps_destroy() { g_locale_maps.destroy(); }

void locale_table_build() {
    LocaleMaps* maps = g_locale_maps.get();
    if (!maps) return;
    std::call_once(maps->filled, [maps] {
        for (const LocaleEntry& e : kLocaleEntries) add_pair(maps, e.name, e.lcid);
    });
}

uint32_t locale_id_from_name(const std::string& name) {
    locale_table_build();
    const LocaleMaps* maps = g_locale_maps.get();
    if (!maps) return 0;
    auto it = maps->by_name.find(name);
    return it == maps->by_name.end() ? 0 : it->second;
}

std::string locale_name_from_id(uint32_t lcid) {
    locale_table_build();
    const LocaleMaps* maps = g_locale_maps.get();
    if (!maps) return std::string();
    auto it = maps->by_id.find(lcid);
    return it == maps->by_id.end() ? std::string() : it->second;
}

uint32_t locale_id_from_posix(const char* posix_name) {
    if (!posix_name || !*posix_name) return 0;
    std::string name(posix_name);
    size_t modifier = name.find('@');
    std::string suffix = modifier == std::string::npos ? std::string() : name.substr(modifier);
    // With neither mark present, min gives npos and the name stays whole; "de_DE.UTF-8@euro"
    // splits into "de_DE" and "@euro".
    name = name.substr(0, std::min(name.find('.'), modifier));
    if (name == "C" || name == "POSIX") return kEnglishUnitedStates;
    // The key with its modifier goes first, so "de_DE@euro" is preferred over plain "de_DE".
    for (const std::string& key : {name + suffix, name})
        for (const LocaleEntry& e : kLocaleEntries)
            if (key == e.posix) return e.lcid;
    return 0;
}

uint32_t user_default_locale_id() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = getenv(variable);
        if (value && *value) {
            // The first non-empty variable decides: an unknown value gives the default, and later
            // variables are not tried.
            uint32_t lcid = locale_id_from_posix(value);
            return lcid ? lcid : kEnglishUnitedStates;
        }
    }
    return kEnglishUnitedStates;
}
