// Fills locale_info's nation members from the ISO 3166-1 list.
#include "objects/system/locale_info_nation.h"

#include <cassert>

namespace {

// Replaces a string member by UTF-8 text; empty text leaves the member null.
void set_member(string** member, const std::string& utf8) {
    string_release(*member);
    *member = string_from_std_string(utf8);
}

// The members from one nation.
void fill_locale_info_nation(LOCALE_INFO* info, const NationEntry& nation) {
    assert(info);
    info->GEOID = nation.numeric;
    info->latitude = info->longitude = 0;
    if (!nation.name.empty()) set_member(&info->friendly_name, nation.name);
    set_member(&info->iso2, nation.iso2);
    set_member(&info->iso3, nation.iso3);
    set_member(&info->location, nation.official_name);
}

}  // namespace

void read_locale_info_nation(LOCALE_INFO* info, const std::string& iso2, const NationTable& table) {
    fill_locale_info_nation(info, nation_for_code(table, iso2));
}

void read_user_locale_info_nation(LOCALE_INFO* info) {
    fill_locale_info_nation(info, system_nation(user_nation_code()));
}
