// The ISO 3166-1 list reader and the user's nation from the POSIX locale variables.
#include "support/text/nation_names.h"

#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The list Debian ships is about 40 KB; anything far larger is not that list.
constexpr std::streamoff kMaxListBytes = 4 * 1024 * 1024;

constexpr const char* kCLocaleNation = "US";

// The member's text when it is a string, else "".
std::string member_text(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "276" -> 276; 0 for text that is not one to three decimal digits.
int32_t numeric_code(const std::string& text) {
    if (text.empty() || text.size() > 3) return 0;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The entry of one list element; iso2 stays empty when the element has no two-letter code.
NationEntry entry_from(const Json::Value& element) {
    NationEntry e;
    std::string code = member_text(element, "alpha_2");
    if (code.size() != 2 || !is_ascii_letter(code[0]) || !is_ascii_letter(code[1])) return e;
    e.iso2 = {ascii_upper(code[0]), ascii_upper(code[1])};
    e.iso3 = member_text(element, "alpha_3");
    e.numeric = numeric_code(member_text(element, "numeric"));
    std::string common = member_text(element, "common_name");
    e.name = common.empty() ? member_text(element, "name") : common;
    e.official_name = member_text(element, "official_name");
    if (e.official_name.empty()) e.official_name = member_text(element, "name");
    return e;
}

}  // namespace

NationTable NationTable::from_text(const std::string& json) {
    NationTable table;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors) || !root.isObject()) return table;
    const Json::Value& list = root["3166-1"];
    if (!list.isArray()) return table;
    for (const Json::Value& element : list) {
        if (!element.isObject()) continue;
        NationEntry e = entry_from(element);
        if (!e.iso2.empty()) table.entries_.emplace(e.iso2, std::move(e));
    }
    return table;
}

NationTable NationTable::from_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return NationTable();
    std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxListBytes) return NationTable();
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return NationTable();
    return from_text(text);
}

const NationEntry* NationTable::find(const std::string& iso2) const {
    auto it = entries_.find(iso2);
    return it == entries_.end() ? nullptr : &it->second;
}

const NationTable& system_nation_table() {
    // Built on first use (the initialisation is thread-safe) and kept: callers hold references.
    static const NationTable* table = new NationTable(NationTable::from_file(kIsoNationListPath));
    return *table;
}

std::string nation_code_from_posix(const char* posix_name) {
    if (!posix_name) return kCLocaleNation;
    std::string name(posix_name);
    name = name.substr(0, name.find_first_of(".@"));
    size_t separator = name.find('_');
    if (separator == std::string::npos) return kCLocaleNation;  // "C", "POSIX", a bare language
    std::string territory = name.substr(separator + 1);
    if (territory.size() != 2 || !is_ascii_letter(territory[0]) || !is_ascii_letter(territory[1]))
        return kCLocaleNation;
    return {ascii_upper(territory[0]), ascii_upper(territory[1])};
}

std::string user_nation_code() {
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const char* value = getenv(variable);
        if (value && *value) return nation_code_from_posix(value);
    }
    return kCLocaleNation;
}

NationEntry nation_for_code(const NationTable& table, const std::string& iso2) {
    if (const NationEntry* e = table.find(iso2)) return *e;
    NationEntry only_code;
    only_code.iso2 = iso2;
    return only_code;
}
