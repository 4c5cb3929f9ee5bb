// Locale names: display name <-> locale identifier, and POSIX locale names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/text/locale_table.h"
#include "support/text/locale_names.h"

// Rows are checked in both directions, so a name and its identifier must be each other's only
// answer. Where a language has several rows in the table, the name picks one exact identifier: the
// Latin-script Serbian row is 0x081A, while plain sr_RS below is 0x0C1A.
TEST(LocaleNames, LookupsBothWays) {
    struct Case {
        const char* name;
        uint32_t lcid;
    } cases[] = {
        {"Afrikaans (South Africa)", 0x0436}, {"English (United States)", 0x0409}, {"Chinese (Taiwan)", 0x0404},
        {"Spanish (Spain)", 0x0C0A},          {"Zulu/isiZulu (South Africa)", 0x0435}, {"K'iche (Guatemala)", 0x0486},
        {"Sami (Inari, Finland)", 0x243B},    {"Serbian (Serbia and Montenegro, Latin)", 0x081A},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locale_id_from_name(c.name), c.lcid) << c.name;
        EXPECT_EQ(locale_name_from_id(c.lcid), c.name) << c.name;
    }
    // Names match exactly: another letter case or one trailing space is a miss, and a miss gives
    // 0. The reverse lookup answers an unknown identifier with an empty text.
    EXPECT_EQ(locale_id_from_name("english (united states)"), 0u);
    EXPECT_EQ(locale_id_from_name("English (United States) "), 0u);
    EXPECT_EQ(locale_id_from_name(""), 0u);
    EXPECT_EQ(locale_name_from_id(0x0000), "");
    EXPECT_EQ(locale_name_from_id(0x7F), "");
}

TEST(LocaleNames, EveryEntryIsUniqueAndFound) {
    std::set<std::string> names, posix;
    std::set<uint32_t> ids;
    for (const LocaleEntry& e : kLocaleEntries) {
        names.insert(e.name);
        ids.insert(e.lcid);
        posix.insert(e.posix);
        // The round trip goes name to identifier to name, so two rows sharing an identifier would
        // fail here: one of them would come back with the other's name.
        EXPECT_EQ(locale_name_from_id(locale_id_from_name(e.name)), e.name);
        EXPECT_EQ(locale_id_from_posix(e.posix), e.lcid) << e.posix;
    }
    // A set drops duplicates, so one repeated value among 206 rows would leave 205. Adding a row
    // to the table means raising all three counts.
    EXPECT_EQ(names.size(), 206u);
    EXPECT_EQ(ids.size(), 206u);
    EXPECT_EQ(posix.size(), 206u);
}

TEST(LocaleNames, PosixNames) {
    struct Case {
        const char* posix;
        uint32_t lcid;
    } cases[] = {
        {"en_US.UTF-8", 0x0409}, {"de_DE.utf8", 0x0407},  {"C", 0x0409},       {"POSIX", 0x0409},
        {"C.UTF-8", 0x0409},     {"sr_RS@latin", 0x081A}, {"sr_RS.UTF-8@latin", 0x081A},
        {"sr_RS", 0x0C1A},       {"de_DE@euro", 0x0407},  // an unknown modifier falls back to the plain name
        {"xx_YY", 0},            {"", 0},
    };
    // The codeset is ignored but a known modifier counts, in either spelling of sr_RS with @latin.
    for (const Case& c : cases) EXPECT_EQ(locale_id_from_posix(c.posix), c.lcid) << c.posix;
    EXPECT_EQ(locale_id_from_posix(nullptr), 0u);
}
