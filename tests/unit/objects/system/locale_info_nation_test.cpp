// locale_info's nation part: the ISO codes and names of the user's nation, read when the record is
// built and kept when a script changes the locale.
#include <gtest/gtest.h>

#include "helpers/layer_fixture.h"
#include "helpers/scoped_environment.h"
#include "objects/system/locale_info_nation.h"
#include "objects/system/system_object.h"
#include "support/core/text_codecs.h"

namespace {

// Checks how a nation's ISO codes and names get into a LOCALE_INFO record. One test hands
// read_locale_info_nation a table built from JSON; the others set locale variables and let the
// constructor or system_object_init read them. Those two check the codes taken from the variables
// first and skip the rest when the system's nation list is empty.
std::string text(const string* s) { return wide_to_utf8_string(string_to_wstring(s)); }

class LocaleInfoNation : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // LC_ALL outranks the other locale variables; these are removed as well, so that a test
        // which drops LC_ALL does not fall back on the machine's own settings.
        env.set("LC_ALL", "de_DE.UTF-8");
        env.set("LC_ADDRESS", nullptr);
        env.set("LC_TIME", nullptr);
        env.set("LANG", nullptr);
    }
    // The size comes from T and the class id from type, so both must name the same object type.
    template <class T>
    T* make(int32_t type) {
        return reinterpret_cast<T*>(make_object(type, nullptr, sizeof(T)));
    }
    ScopedEnvironment env;
};

TEST_F(LocaleInfoNation, MembersFromTheListOrOnlyTheCode) {
    NationTable list = NationTable::from_text(R"({"3166-1": [{"alpha_2": "DE", "alpha_3": "DEU",
        "numeric": "276", "name": "Germany", "official_name": "Federal Republic of Germany"}]})");
    auto* info = make<LOCALE_INFO>(TYPE_LOCALE_INFO);
    info->friendly_name = string_from_utf8("German (Germany)");
    // Set to something other than 0, so that the zeros expected below prove the read resets them.
    info->latitude = info->longitude = 7;

    read_locale_info_nation(info, "DE", list);
    EXPECT_EQ(info->GEOID, 276) << "the ISO numeric code stands for the nation id";
    EXPECT_EQ(text(info->iso2), "DE");
    EXPECT_EQ(text(info->iso3), "DEU");
    EXPECT_EQ(text(info->friendly_name), "Germany");
    EXPECT_EQ(text(info->location), "Federal Republic of Germany");
    EXPECT_EQ(info->latitude, 0);
    EXPECT_EQ(info->longitude, 0);

    // A nation the list lacks (or no list at all): the code alone; the previous ISO members go.
    info->friendly_name = string_from_utf8("German (Germany)");
    // info still holds Germany's values here, so the 0 and the nulls below show clearing, not
    // fields that were never filled.
    read_locale_info_nation(info, "QQ", list);
    EXPECT_EQ(info->GEOID, 0);
    EXPECT_EQ(text(info->iso2), "QQ");
    EXPECT_EQ(info->iso3, nullptr);
    EXPECT_EQ(info->location, nullptr);
    EXPECT_EQ(text(info->friendly_name), "German (Germany)") << "no nation name: the locale's stays";
    read_locale_info_nation(info, "DE", NationTable());
    EXPECT_EQ(text(info->iso2), "DE");
    EXPECT_EQ(info->iso3, nullptr);
}

TEST_F(LocaleInfoNation, ConstructorReadsTheUsersLocaleAndNation) {
    auto* info = make<LOCALE_INFO>(TYPE_LOCALE_INFO);
    C1__v__PZ11locale_info(info);
    EXPECT_EQ(info->LCID, 0x0407);
    EXPECT_TRUE(info->is_metric);
    EXPECT_EQ(text(info->iso2), "DE");
    // The checks above need only the locale's name; the numeric code, the three-letter code and
    // the names come from the list.
    if (system_nation_table().size() == 0) GTEST_SKIP() << kIsoNationListPath << " is missing (package iso-codes)";
    EXPECT_EQ(info->GEOID, 276);
    EXPECT_EQ(text(info->iso3), "DEU");
    EXPECT_EQ(text(info->friendly_name), "Germany") << "the nation's name replaces the locale's";
    EXPECT_EQ(text(info->location), "Federal Republic of Germany");
}

TEST_F(LocaleInfoNation, LocaleChangeKeepsTheNation) {
    env.set("LC_ADDRESS", "pt_BR.UTF-8");
    // LC_ALL has to go, as it would override LC_ADDRESS; LANG then supplies the locale and
    // LC_ADDRESS the nation.
    env.set("LC_ALL", nullptr);
    env.set("LANG", "de_DE.UTF-8");
    auto* system = make<SYSTEM>(TYPE_SYSTEM);
    system_object_init(system, u"/p/x", u"/");
    EXPECT_EQ(text(system->locale), "German (Germany)") << "locale is the locale's display name, not the nation's";
    EXPECT_EQ(text(system->locale_info.iso2), "BR") << "the nation follows LC_ADDRESS";
    // Kept for comparison after the change, which works with the list (76) and without it.
    int32_t geoid = system->locale_info.GEOID;

    system->locale = string_from_utf8("English (United States)");
    // The setter reads the new name from system->locale, so the member is assigned first.
    on_set_locale__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->locale_info.LCID, 0x0409);
    EXPECT_EQ(text(system->locale_info.friendly_name), "English (United States)")
        << "geographical_location shows the locale's display name after a change";
    EXPECT_EQ(text(system->locale_info.iso2), "BR");
    EXPECT_EQ(system->locale_info.GEOID, geoid);
    if (system_nation_table().size() == 0) GTEST_SKIP() << kIsoNationListPath << " is missing (package iso-codes)";
    EXPECT_EQ(geoid, 76);
    EXPECT_EQ(text(system->locale_info.location), "Federative Republic of Brazil");
}

}  // namespace
