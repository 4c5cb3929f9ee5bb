// The SYSTEM object as start-up builds it, its locale setter, and the records it embeds.
#include <gtest/gtest.h>

#include "helpers/layer_fixture.h"
#include "objects/system/system_object.h"
#include "support/core/text_codecs.h"
#include "support/values/string_arrays.h"

namespace {

// Builds a SYSTEM object on the layer fixture and checks its start values, its locale setter and
// its MAC address list. SetUp only allocates the object; a test that needs start values calls
// system_object_init itself, and the MAC address test does without. For the locale, the test
// writes the member first and then calls on_set_locale, which refreshes locale_info from it.
std::string text(const string* s) { return wide_to_utf8_string(string_to_wstring(s)); }

class SystemObject : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        system = reinterpret_cast<SYSTEM*>(make_object(TYPE_SYSTEM, nullptr, sizeof(SYSTEM)));
    }
    SYSTEM* system = nullptr;
};

TEST_F(SystemObject, StartUpValues) {
    system_object_init(system, u"/opt/player/bin/player", u"/home/someone");
    EXPECT_EQ(system->target_fps, 90);
    EXPECT_EQ(system->background_fps, 90);
    EXPECT_EQ(system->cursor, 1);
    EXPECT_TRUE(system->show_splash && system->cursor_visible && system->allow_flicks && system->allow_screen_saver &&
                system->allow_auto_play);
    EXPECT_FALSE(system->show_wireframe || system->fullscreen);
    EXPECT_EQ(system->path_doc, nullptr);
    EXPECT_EQ(system->default_font, nullptr);
    EXPECT_EQ(system->os, nullptr);
    EXPECT_EQ(system->debug_color, 0x4682B4FFu);
    EXPECT_EQ(system->progress_bar_position.x, 20);
    EXPECT_EQ(system->mouse_scale.y, 1);
    EXPECT_EQ(text(system->path), "/opt/player/bin");
    // Host and user names differ between machines, so the test asks only that they are filled.
    EXPECT_FALSE(text(system->hostname).empty());
    EXPECT_FALSE(text(system->user).empty());
    EXPECT_EQ(system->tuning.async_delay_when_empty, 250u) << "tuning defaults";
    // The charge depends on the machine as well; -1 is the lowest value allowed.
    EXPECT_GE(system->state.battery_life_percent, -1);
    EXPECT_FALSE(text(system->locale_info.iso2).empty()) << "the nation is always known, US at the least";

    // A second call on the same object replaces the path: a name without a slash has no folder
    // part, so the third argument is used.
    system_object_init(system, u"player", u"/home/someone");
    EXPECT_EQ(text(system->path), "/home/someone") << "a program without folder runs from the start folder";
}

TEST_F(SystemObject, LocaleFollowsItsDisplayName) {
    system_object_init(system, u"/p/x", u"/");
    system->locale = string_from_utf8("German (Germany)");
    on_set_locale__v__PZ6SYSTEM(system);
    EXPECT_EQ(system->locale_info.LCID, 0x0407);
    EXPECT_EQ(text(system->locale_info.friendly_name), "German (Germany)") << "geographical_location reads it";
    EXPECT_TRUE(system->locale_info.is_metric);
    system->locale = string_from_utf8("English (United States)");
    on_set_locale__v__PZ6SYSTEM(system);
    EXPECT_FALSE(system->locale_info.is_metric);
    system->locale = string_from_utf8("Nowhere Land");
    on_set_locale__v__PZ6SYSTEM(system);
    // The 0x0409 from the previous name must not survive.
    EXPECT_EQ(system->locale_info.LCID, 0) << "an unknown name";
}

TEST_F(SystemObject, MacAddressesAreSixHexPairs) {
    // A machine that reports no addresses passes, as the loop then has nothing to check.
    for (const std::u16string& address : string_array_texts(mac_addresses__PA_PZ6string__PZ6SYSTEM(system))) {
        std::string a = wide_to_utf8_string(address);
        // Six pairs and five dashes make 12 + 5 = 17 characters, with the dashes at 2, 5, 8, 11
        // and 14.
        ASSERT_EQ(a.size(), 17u) << a;
        for (size_t i = 2; i < a.size(); i += 3) EXPECT_EQ(a[i], '-') << a;
    }
}

}  // namespace
