// Nation names: the user's nation from the POSIX locale variables, and the ISO 3166-1 list reader.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "helpers/scoped_environment.h"
#include "support/text/nation_names.h"

namespace {

TEST(NationNames, TerritoryOfPosixLocaleNames) {
    struct Case {
        const char* posix;
        const char* code;
    } cases[] = {
        {"en_US.UTF-8", "US"}, {"de_DE", "DE"},   {"pt_BR.utf8", "BR"}, {"sr_RS@latin", "RS"},
        {"sr_RS.UTF-8@latin", "RS"}, {"pt_br", "BR"},  // lower-case territory
        {"xx_QQ", "QQ"},       // a territory the ISO list may not know still names the nation
        {"C", "US"},           {"POSIX", "US"},   {"C.UTF-8", "US"},    {"", "US"},
        {"de", "US"},          // a bare language has no territory
        {"es_419", "US"},      {"de_D", "US"},    {"de_DEU", "US"},     {"de_D1", "US"},
        {"_", "US"},
    };
    // A territory counts only as exactly two letters after the underscore, and it is raised to
    // upper case, so pt_br gives BR. Digits, one letter or three letters fall back to US, as does
    // a name without a territory.
    for (const Case& c : cases) EXPECT_EQ(nation_code_from_posix(c.posix), c.code) << c.posix;
    EXPECT_EQ(nation_code_from_posix(nullptr), "US");
}

TEST(NationNames, UserNationFollowsLcAllThenLcAddressThenLang) {
    struct Case {
        const char* lc_all;
        const char* lc_address;
        const char* lang;
        const char* code;
    } cases[] = {
        {"pt_BR.UTF-8", "de_DE.UTF-8", "sr_RS@latin", "BR"},
        {nullptr, "de_DE.UTF-8", "sr_RS@latin", "DE"},
        {"", "de_DE.UTF-8", "sr_RS@latin", "DE"},  // set but empty counts as unset
        {nullptr, nullptr, "sr_RS@latin", "RS"},
        {nullptr, nullptr, nullptr, "US"},
        {"C", "de_DE.UTF-8", nullptr, "US"},       // the first one set decides, even "C"
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        // Each row sets all three variables, the null ones too, so that a LANG inherited from the
        // shell running the tests cannot decide the result.
        env.set("LC_ALL", c.lc_all);
        env.set("LC_ADDRESS", c.lc_address);
        env.set("LANG", c.lang);
        // Streaming a null char pointer is undefined, so unset variables are printed as a dash.
        EXPECT_EQ(user_nation_code(), c.code) << (c.lc_all ? c.lc_all : "-") << " / "
                                              << (c.lc_address ? c.lc_address : "-") << " / "
                                              << (c.lang ? c.lang : "-");
    }
}

TEST(NationNames, SystemListGivesCodesAndNames) {
    const NationTable& table = system_nation_table();
    // The list belongs to the machine, not to the program, so an empty table skips the test
    // instead of failing it.
    if (table.size() == 0) GTEST_SKIP() << kIsoNationListPath << " is missing (package iso-codes)";
    // Comparing addresses shows that both calls return the same table object; equal contents would
    // not prove that.
    EXPECT_EQ(&table, &system_nation_table()) << "read once";
    struct Case {
        const char* posix;
        const char* iso2;
        const char* iso3;
        int32_t numeric;
        const char* name;
        const char* official;
    } cases[] = {
        {"en_US.UTF-8", "US", "USA", 840, "United States", "United States of America"},
        {"de_DE.UTF-8", "DE", "DEU", 276, "Germany", "Federal Republic of Germany"},
        {"pt_BR", "BR", "BRA", 76, "Brazil", "Federative Republic of Brazil"},
        {"sr_RS@latin", "RS", "SRB", 688, "Serbia", "Republic of Serbia"},
        {"C", "US", "USA", 840, "United States", "United States of America"},
        {"es_BO", "BO", "BOL", 68, "Bolivia", "Plurinational State of Bolivia"},  // the common name
        {"en_GB", "GB", "GBR", 826, "United Kingdom", "United Kingdom of Great Britain and Northern Ireland"},
        {"xx_QQ", "QQ", "", 0, "", ""},  // unknown: only the code
    };
    for (const Case& c : cases) {
        // The path under test is locale name to code to entry. QQ is missing from the table, yet
        // the result still carries iso2, with empty texts and 0 for the rest, so callers get an
        // entry either way.
        NationEntry e = nation_for_code(table, nation_code_from_posix(c.posix));
        EXPECT_EQ(e.iso2, c.iso2) << c.posix;
        EXPECT_EQ(e.iso3, c.iso3) << c.posix;
        EXPECT_EQ(e.numeric, c.numeric) << c.posix;
        EXPECT_EQ(e.name, c.name) << c.posix;
        EXPECT_EQ(e.official_name, c.official) << c.posix;
    }
}

// Elements well-formed and not; read whole by from_text and one at a time by entry_in_text.
constexpr const char* kMixedList = R"({"3166-1": [
        {"alpha_2": "AA", "alpha_3": "AAA", "numeric": "001", "name": "Aland"},
        {"alpha_2": "bb", "alpha_3": "BBB", "numeric": 2, "name": "Bee", "common_name": "Bees",
         "official_name": "Union of Bees"},
        {"alpha_2": "C", "alpha_3": "CCC", "numeric": "003", "name": "Three letters short"},
        {"alpha_2": 44, "name": "Not a text"},
        {"alpha_2": "EE", "numeric": "12345", "name": ["not", "a", "text"]},
        "not an object",
        {"alpha_2": "FF", "numeric": "-1"},
        {"alpha_2": "GG", "name": "Brace } and \" in a {name\\"},
        {"alpha_2": "HH", "name": "Says \"AA\"", "official_name": "{\"alpha_2\": \"AA\"}"},
        {"alpha_2": "AA", "name": "A second AA, never found"}
    ]})";

TEST(NationNames, ListReaderTakesWhatIsWellFormedAndSkipsTheRest) {
    NationTable table = NationTable::from_text(kMixedList);
    // Ten elements go in and four drop out: the one-letter code C, the numeric code 44, the bare
    // string and the second AA. That leaves AA, BB, EE, FF, GG and HH.
    EXPECT_EQ(table.size(), 6u);
    const NationEntry* a = table.find("AA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->iso3, "AAA");
    // The text "001" is read as a decimal number, so its leading zeros vanish.
    EXPECT_EQ(a->numeric, 1);
    EXPECT_EQ(a->official_name, "Aland") << "no official name: the short name";
    const NationEntry* b = table.find("BB");
    ASSERT_NE(b, nullptr) << "codes are kept upper case";
    EXPECT_EQ(b->numeric, 0) << "a number that is not text";
    EXPECT_EQ(b->name, "Bees");
    EXPECT_EQ(b->official_name, "Union of Bees");
    // A bad field does not cost the element its place. EE has a five-digit number, a list for a
    // name and no alpha_3, and each of these is blanked on its own while the code stays findable.
    const NationEntry* e = table.find("EE");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->numeric, 0);
    EXPECT_EQ(e->name, "");
    EXPECT_EQ(e->iso3, "");
    ASSERT_NE(table.find("FF"), nullptr);
    // A sign is not accepted in the number text, so "-1" gives 0 like other malformed numbers.
    EXPECT_EQ(table.find("FF")->numeric, 0);
    EXPECT_EQ(table.find("C"), nullptr);

    // Broken JSON, a wrong top-level type, a missing "3166-1" member and a member that is not a
    // list all end in an empty table.
    for (const char* broken : {"", "{", "[]", R"({"3166-1": {}})", R"({"3166-2": []})", "null"})
        EXPECT_EQ(NationTable::from_text(broken).size(), 0u) << broken;
    EXPECT_EQ(NationTable::from_file("/nonexistent/iso_3166-1.json").size(), 0u);
    EXPECT_EQ(nation_for_code(NationTable(), "DE").iso2, "DE") << "without a list the code stays";
}

// Reading one element must give exactly what the whole list's table holds for that code.
void expect_entry_in_text_as_table(const std::string& json, const std::string& code) {
    // The same text is read along two paths, and the whole-list table serves as the reference for
    // the single-entry reader.
    NationTable table = NationTable::from_text(json);
    std::optional<NationEntry> one = NationTable::entry_in_text(json, code);
    const NationEntry* whole = table.find(code);
    // A failed ASSERT returns from this helper only, so the caller's loop still tries the
    // remaining codes. It also guards the reads of the optional below, which need a value.
    ASSERT_EQ(one.has_value(), whole != nullptr) << code << " in " << json.substr(0, 60);
    // Both readers found nothing, which counts as agreement.
    if (!whole) return;
    EXPECT_EQ(one->iso2, whole->iso2) << code;
    EXPECT_EQ(one->iso3, whole->iso3) << code;
    EXPECT_EQ(one->numeric, whole->numeric) << code;
    EXPECT_EQ(one->name, whole->name) << code;
    EXPECT_EQ(one->official_name, whole->official_name) << code;
}

TEST(NationNames, OneEntryIsTheWholeListsEntry) {
    // GG and HH are the hard ones for reading a single element: braces and escaped quotes inside
    // texts must not end an element, and in GG the doubled backslash is one character, so the
    // quote after it does close the text. HH even holds an alpha_2 member as plain text. For codes
    // such as C, QQ and the empty one, the two readers must agree on absence.
    for (const char* code : {"AA", "BB", "C", "EE", "FF", "GG", "HH", "QQ", "bb", ""})
        expect_entry_in_text_as_table(kMixedList, code);
    // Lists of another form hold no entry, read whole or in part.
    for (const char* other : {R"({"3166-2": [{"alpha_2": "AA"}]})", R"([{"alpha_2": "AA"}])",
                              R"({"3166-1": {"x": {"alpha_2": "AA"}}})", R"({"3166-1": [[{"alpha_2": "AA"}]]})",
                              R"({"x": {"3166-1": [{"alpha_2": "AA"}]}})", R"({"3166-1": [{"alpha_2": "AA")"})
        EXPECT_FALSE(NationTable::entry_in_text(other, "AA").has_value()) << other;

    // Every nation of the system's list, and one it lacks, read alone from the file.
    const NationTable& table = system_nation_table();
    // The skip comes after the checks on built-in texts, so those run even on a machine without
    // the list.
    if (table.size() == 0) GTEST_SKIP() << kIsoNationListPath << " is missing (package iso-codes)";
    // QQ stands for a code the list lacks; both sides must then give the entry with only its code.
    std::vector<std::string> codes = {"QQ"};
    // All 676 two-letter pairs are tried, and the ones the table finds become the codes to
    // compare.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            if (table.find({a, b})) codes.push_back({a, b});
    // A lower bound lets the installed list grow or shrink a little, yet keeps the loop below from
    // passing with hardly any codes to compare.
    EXPECT_GT(codes.size(), 200u);
    for (const std::string& code : codes) {
        // This entry comes from the single-nation lookup, the next one from the table already
        // loaded; all five fields must match.
        NationEntry one = system_nation(code);
        NationEntry whole = nation_for_code(table, code);
        EXPECT_EQ(one.iso2, whole.iso2) << code;
        EXPECT_EQ(one.iso3, whole.iso3) << code;
        EXPECT_EQ(one.numeric, whole.numeric) << code;
        EXPECT_EQ(one.name, whole.name) << code;
        EXPECT_EQ(one.official_name, whole.official_name) << code;
    }
}

}  // namespace
