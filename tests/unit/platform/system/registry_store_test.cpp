// The registry store: its seed, transactions on the file, key rules and the text form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/system/registry_store.h"
#include "helpers/temp_config_home.h"

namespace {

const std::u16string kSetupKey = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup\\State";

RegistryValue text_value(uint32_t type, const std::u16string& text) {
    RegistryValue v;
    v.type = type;
    v.text = text;
    return v;
}

TEST(RegistryStore, FirstUseSeedsTheFileWithTheProgramsValues) {
    TempConfigHome home;
    RegistryValue v;
    ASSERT_TRUE(registry_store_read(kSetupKey, u"ImageState", &v));
    EXPECT_EQ(v.type, REGISTRY_STRING);
    EXPECT_EQ(v.text, u"IMAGE_STATE_COMPLETE");
    EXPECT_TRUE(std::filesystem::exists(home.store_file())) << "the seed is written on first use";
    ASSERT_TRUE(registry_store_read(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vosk\\Music", u"InstallPath", &v));
    ASSERT_FALSE(v.text.empty());
    EXPECT_EQ(v.text.back(), u'/') << "the install folder ends with a separator";

    // A store that exists is not seeded again: a value removed by hand stays removed.
    std::ofstream(home.store_file()) << "[HKEY_CURRENT_USER\\Software]\n";
    EXPECT_FALSE(registry_store_read(kSetupKey, u"ImageState", &v));
}

TEST(RegistryStore, EveryValueTypeRoundTripsThroughTheFile) {
    TempConfigHome home;
    const std::u16string key = u"HKEY_CURRENT_USER\\Software\\Example";
    RegistryValue multi;
    multi.type = REGISTRY_MULTI_STRING;
    multi.texts = {u"a", u"b,c", u"100%\nsure=ok"};
    RegistryValue number32;
    number32.type = REGISTRY_NUMBER32;
    number32.number = 0xFFFFFFFEu;
    RegistryValue number64;
    number64.type = REGISTRY_NUMBER64;
    number64.number = 0x8000000000000001ull;
    RegistryValue binary;
    binary.type = REGISTRY_BINARY;
    binary.bytes = std::string("\0\xff\x10", 3);
    const std::pair<std::u16string, RegistryValue> values[] = {
        {u"plain", text_value(REGISTRY_STRING, u"caf\u00e9 [x] #1 \\ path")},
        {u"", text_value(REGISTRY_STRING, u"default value")},
        {u"odd=name[#]", text_value(REGISTRY_EXPAND_STRING, u"%TEMP%\\x\r\n")},
        {u"multi", multi},
        {u"n32", number32},
        {u"n64", number64},
        {u"bytes", binary},
    };
    for (auto& [name, value] : values) ASSERT_TRUE(registry_store_write(key, name, value));
    for (auto& [name, value] : values) {
        RegistryValue read;
        ASSERT_TRUE(registry_store_read(key, name, &read)) << std::string(name.begin(), name.end());
        EXPECT_EQ(read.type, value.type);
        EXPECT_EQ(read.text, value.text);
        EXPECT_EQ(read.texts, value.texts);
        EXPECT_EQ(read.number, value.number);
        EXPECT_EQ(read.bytes, value.bytes);
    }
    // The seed is still there beside what was written.
    RegistryValue seed;
    EXPECT_TRUE(registry_store_read(kSetupKey, u"ImageState", &seed));
}

TEST(RegistryStore, KeysAreCaselessAndListTheirSubKeysAndValues) {
    TempConfigHome home;
    const std::u16string key = u"HKEY_CURRENT_USER\\Software\\Example";
    ASSERT_TRUE(registry_store_write(key + u"\\Beta", u"x", text_value(REGISTRY_STRING, u"1")));
    ASSERT_TRUE(registry_store_write(key + u"\\alpha\\deep", u"x", text_value(REGISTRY_STRING, u"1")));
    for (const char16_t* name : {u"one", u"two", u"three"})
        ASSERT_TRUE(registry_store_write(key, name, text_value(REGISTRY_STRING, u"v")));
    ASSERT_TRUE(registry_store_write(u"HKEY_CURRENT_USER\\SOFTWARE\\example", u"ONE", text_value(REGISTRY_STRING, u"w")));

    std::vector<std::u16string> sub_keys, names;
    ASSERT_TRUE(registry_store_enumerate(key, &sub_keys, &names));
    EXPECT_EQ(sub_keys, (std::vector<std::u16string>{u"alpha", u"Beta"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"one", u"two", u"three"})) << "a caseless name replaces";
    RegistryValue v;
    ASSERT_TRUE(registry_store_read(key, u"One", &v));
    EXPECT_EQ(v.text, u"w");

    EXPECT_FALSE(registry_store_enumerate(key + u"\\missing", &sub_keys, &names));
    EXPECT_FALSE(registry_store_read(key, u"missing", &v));
    EXPECT_FALSE(registry_store_write(u"hkey_current_user\\Software", u"x", v)) << "roots are exact case";
    EXPECT_FALSE(registry_store_write(u"HKEY_NOWHERE\\Software", u"x", v));
}

TEST(RegistryStore, ParsingSkipsMalformedLinesAndTheValuesOfBadKeys) {
    std::vector<RegistryKeyEntry> keys = registry_store_parse(
        "# comment\n"
        "[HKEY_USERS\\A]\r\n"
        "good=dword:7\n"
        "no type here\n"
        "bad=dword:99999999999\n"
        "broken=sz:%4\n"
        "odd=weird:1\n"
        "[HKEY_BOGUS\\B]\n"
        "lost=sz:x\n"
        "[HKEY_USERS\\C]\n"
        "kept=multi_sz:\n");
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_EQ(keys[0].values.size(), 1u);
    EXPECT_EQ(keys[0].values[0].second.number, 7u);
    ASSERT_EQ(keys[1].values.size(), 1u);
    EXPECT_EQ(keys[1].values[0].first, u"kept");
    EXPECT_TRUE(keys[1].values[0].second.texts.empty());
    EXPECT_EQ(registry_store_parse(registry_store_format(keys)).size(), 2u);
}

}  // namespace
