// Nation names: the user's nation as the territory of the POSIX locale, and the ISO 3166-1 codes
// and English names of each nation from the system's ISO code list (Debian's iso-codes package).
//
// Invariant: a NationTable is immutable once read; the system table is read at most once per process
// (on first use, from any thread) and lives to the end of the process. A missing or unreadable list
// gives an empty table, never an error. Start-up needs only the user's nation: system_nation reads
// that one element of the list and parses nothing else (the whole list costs milliseconds).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The ISO 3166-1 list the system table is read from.
constexpr const char* kIsoNationListPath = "/usr/share/iso-codes/json/iso_3166-1.json";

// One nation. Texts are UTF-8; fields the list does not give are empty (numeric 0).
struct NationEntry {
    std::string iso2;           // "DE"
    std::string iso3;           // "DEU"
    int32_t numeric = 0;        // 276, the ISO 3166-1 numeric code
    std::string name;           // English short name, its common form where the list has one: "Germany"
    std::string official_name;  // "Federal Republic of Germany"; the short name where there is none
};

// The nations of an ISO 3166-1 list, keyed by their two-letter code.
class NationTable {
public:
    // Reads the list in the iso-codes JSON form ({"3166-1": [{"alpha_2": ..}, ..]}) from path. A file
    // that is missing, too large, not JSON or not of that form gives an empty table; entries without
    // a two-letter code are skipped.
    static NationTable from_file(const std::string& path);
    // Same, from the text of such a file.
    static NationTable from_text(const std::string& json);
    // The entry of an upper-case two-letter code in the text of such a file, reading only the
    // elements of the list that could hold it: the same entry the whole list's table finds, or
    // null when it has none. A list broken in another element still gives this one.
    static std::optional<NationEntry> entry_in_text(const std::string& json, const std::string& iso2);

    // The entry of an upper-case two-letter code, or null.
    const NationEntry* find(const std::string& iso2) const;
    size_t size() const { return entries_.size(); }

private:
    std::map<std::string, NationEntry> entries_;
};

// The table read from kIsoNationListPath on the first call; thread-safe; never destroyed.
const NationTable& system_nation_table();
// The nation of a two-letter code from kIsoNationListPath (nation_for_code of the system table), read
// afresh from the file without building the table; thread-safe.
NationEntry system_nation(const std::string& iso2);

// The upper-case territory of a POSIX locale name: "de_DE.UTF-8" -> "DE", "sr_RS@latin" -> "RS",
// "pt_br" -> "BR". "C", "POSIX", a null or empty name and a name whose territory is not two ASCII
// letters give "US", the nation of the C locale.
std::string nation_code_from_posix(const char* posix_name);
// The user's nation code: nation_code_from_posix of the first of LC_ALL, LC_ADDRESS and LANG that is
// set and not empty ("US" when none is).
std::string user_nation_code();

// The nation of a two-letter code: the table's entry, or an entry holding only the code when the
// table does not know it.
NationEntry nation_for_code(const NationTable& table, const std::string& iso2);
