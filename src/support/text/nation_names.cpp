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

// The list's array: the member of the top-level object under this key.
constexpr const char* kListKey = "3166-1";

// Whether the span holds the code as a whole string in either case ("de" stands for "DE").
bool span_has_code_text(const char* begin, const char* end, const std::string& iso2) {
    for (const char* p = begin; p + 4 <= end; ++p)
        if (p[0] == '"' && p[3] == '"' && ascii_upper(p[1]) == iso2[0] && ascii_upper(p[2]) == iso2[1]) return true;
    return false;
}

// The element of the list whose code is iso2, parsed alone; empty when this span holds another one.
std::optional<NationEntry> entry_of_span(const char* begin, const char* end, const std::string& iso2) {
    if (!span_has_code_text(begin, end, iso2)) return std::nullopt;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value element;
    std::string errors;
    if (!reader->parse(begin, end, &element, &errors) || !element.isObject()) return std::nullopt;
    NationEntry e = entry_from(element);
    if (e.iso2 != iso2) return std::nullopt;
    return e;
}

}  // namespace

std::optional<NationEntry> NationTable::entry_in_text(const std::string& json, const std::string& iso2) {
    if (iso2.size() != 2) return std::nullopt;
    // A walk over the structure by its brackets outside strings: each object directly inside the
    // list's array is an element, handed to the JSON reader only when its text names the code.
    std::string containers;  // the open '{' and '[' from the outside in
    std::string top_level_text;  // the last string of the top-level object: the key of what follows
    bool in_list = false;     // inside the array under kListKey
    size_t element_start = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '"') {
            size_t start = ++i;
            while (i < json.size() && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
            if (i >= json.size()) return std::nullopt;
            if (containers == "{") top_level_text.assign(json, start, i - start);
        } else if (c == '{' || c == '[') {
            if (c == '[' && containers == "{") in_list = top_level_text == kListKey;
            if (c == '{' && in_list && containers == "{[") element_start = i;
            containers.push_back(c);
        } else if (c == '}' || c == ']') {
            if (containers.empty() || containers.back() != (c == '}' ? '{' : '[')) return std::nullopt;
            containers.pop_back();
            if (c == '}' && in_list && containers == "{[") {
                std::optional<NationEntry> found = entry_of_span(json.data() + element_start, json.data() + i + 1, iso2);
                if (found) return found;
            }
            if (c == ']' && containers == "{") in_list = false;
        }
    }
    return std::nullopt;
}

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

namespace {

// The text of a list file; false when it is missing, empty, unreadable or too large.
bool read_list_text(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxListBytes) return false;
    in.seekg(0);
    text->assign(static_cast<size_t>(size), '\0');
    return static_cast<bool>(in.read(text->data(), size));
}

}  // namespace

NationTable NationTable::from_file(const std::string& path) {
    std::string text;
    return read_list_text(path, &text) ? from_text(text) : NationTable();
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

NationEntry system_nation(const std::string& iso2) {
    std::string text;
    std::optional<NationEntry> found;
    if (read_list_text(kIsoNationListPath, &text)) found = NationTable::entry_in_text(text, iso2);
    return found ? *found : nation_for_code(NationTable(), iso2);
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
