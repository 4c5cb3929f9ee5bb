/*
 * Checks colours packed into 32 bits, red in the top byte and alpha in the lowest, through their
 * conversions to and from text, integers and variants, their grey and sepia tones, and the keyword
 * table. Text is the lossy path: colours print as unsigned decimals but are read back as signed
 * numbers. Names are resolved by an installed lookup when the thread has a current layer and by
 * the built-in table otherwise, so parsing depends on that per-thread state.
 */
#include "support/geometry/color.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/geometry/color_keywords.h"
#include "support/core/library_globals.h"
#include "support/core/type_queries.h"

namespace {

// Takes over the caller's reference: the text is copied out before the release. A null string
// shows as "<null>", which keeps it apart from an empty one.
std::string take_text(string* s) {
    std::string text = s ? string_to_utf8(s) : "<null>";
    string_release(s);
    return text;
}

uint32_t parse(const char* text) {
    string* s = to__PZ6string__PKc(text);
    uint32_t value = to__Z5color__PZ6string(s);
    string_release(s);
    return value;
}

}  // namespace

// The start of the text picks one of three readings: hexadecimal after a lower-case 0x, a keyword
// after color. or colour. in either case, and otherwise a signed decimal. A bare "white" has no
// prefix, so it is read as a number without digits and gives 0.
TEST(ColorText, Parsing) {
    struct Case {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"0x11223344", 0x11223344u},
        {"0x112233445566", 0x11223344u},  // eight digits at most
        {"0xFF", 0x000000FFu},
        {"0xaBc", 0x00000ABCu},
        {"0x12zz", 0x12u},                 // digits stop at the first non-digit
        {"0xg1", 0u},
        {"0x", 0u},
        {"0X11", 0u},                      // upper-case X reads as a decimal: 0
        {"Color.red", 0xFF0000FFu},
        {"colour.red", 0xFF0000FFu},
        {"COLOUR.dark_sea_green", 0x8FBC8BFFu},
        {"color.Red", 0u},                 // names are case-sensitive
        {"color.transparent", 0u},
        {"color.nosuch", 0u},
        {"color.", 0u},
        {"255", 0x000000FFu},
        {"-1", 0xFFFFFFFFu},
        {"  42xyz", 42u},
        {"4294967295", 0x7FFFFFFFu},       // the reading is signed and clamps
        {"-99999999999", 0x80000000u},
        {"white", 0u},
        {"", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.text;
    EXPECT_EQ(to__Z5color__PZ6string(nullptr), 0u);
}

TEST(ColorText, TextIsUnsignedSoLargeValuesDoNotReadBack) {
    EXPECT_EQ(take_text(to__PZ6string__Z5color(0xFFFFFFFFu)), "4294967295");
    string* white = to__PZ6string__Z5color(0xFFFFFFFFu);
    // White prints as 4294967295, which is above the signed maximum and clamps to 0x7FFFFFFF on
    // the way back.
    EXPECT_EQ(to__Z5color__PZ6string(white), 0x7FFFFFFFu);
    string_release(white);
    // Values up to 0x7FFFFFFF round-trip.
    for (uint32_t c : {0u, 1u, 0x008000FFu, 0x7FFFFFFFu}) {
        string* s = to__PZ6string__Z5color(c);
        EXPECT_EQ(to__Z5color__PZ6string(s), c);
        string_release(s);
    }
    uint32_t stored = 0x11223344u;
    EXPECT_EQ(take_text(to__PZ6string__PZ5color(&stored)), "287454020");
    EXPECT_EQ(take_text(to__PZ6string__PZ5color(nullptr)), "0");
    EXPECT_EQ(take_text(typeof__PZ6string__Z5color(0)), "color");
    // The type name comes from the static type, so a null pointer still answers "color".
    EXPECT_EQ(take_text(typeof__PZ6string__PZ5color(nullptr)), "color");
}

TEST(ColorValue, IntegerAndVariantConversions) {
    EXPECT_EQ(to__Z5color__j(0xDEADBEEFu), 0xDEADBEEFu);
    EXPECT_EQ(to__j__Z5color(0xDEADBEEFu), 0xDEADBEEFu);
    uint32_t slot = 0;
    aS__v__PZ5colorZ5color(&slot, 0xCAFEBABEu);
    EXPECT_EQ(to__j__PZ5color(&slot), 0xCAFEBABEu);
    EXPECT_EQ(to__j__PZ5color(nullptr), 0u);

    // A colour variant keeps all 32 bits, so white survives here although it does not survive the
    // trip through text.
    VAR* v = to__PZ3var__Z5color(0xFFFFFFFFu);
    EXPECT_EQ(v->type, TYPE_COLOR);
    EXPECT_EQ(to__Z5color__PZ3var(v), 0xFFFFFFFFu);
    var_release(v);
    VAR* number = to__PZ3var__i(255);
    EXPECT_EQ(to__Z5color__PZ3var(number), 255u);
    var_release(number);
    EXPECT_EQ(to__Z5color__PZ3var(nullptr), 0u);
}

// Grey puts one level in all three channels, such as 0x3C for pure red. Sepia is not a plain
// scaling: black comes out with 0x30 in red.
TEST(ColorTone, GreyAndSepia) {
    struct Case {
        uint32_t in, grey, sepia;
    } cases[] = {
        {0xFFFFFFFFu, 0xFEFEFEFFu, 0xFFF1C6FFu},  // the grey weights sum to just under 1
        {0x000000FFu, 0x000000FFu, 0x300000FFu},
        {0xFF0000FFu, 0x3C3C3CFFu, 0x7C3E13FFu},
        {0x0000FF80u, 0x13131380u, 0x4D0F0080u},  // alpha kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_monochrome__Z5color__Z5color(c.in), c.grey) << std::hex << c.in;
        EXPECT_EQ(to_grey_scale__Z5color__Z5color(c.in), c.grey);
        EXPECT_EQ(to_gray_scale__Z5color__Z5color(c.in), c.grey);
        EXPECT_EQ(to_sepia__Z5color__Z5color(c.in), c.sepia) << std::hex << c.in;
    }
}

TEST(ColorKeywords, TableHoldsEveryConstantOnce) {
    const ColorKeyword* table = color_keywords();
    std::set<std::string> names;
    for (size_t i = 0; i < kColorKeywordCount; ++i) {
        // insert reports false for a name already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
        // Every keyword is opaque except the last, transparent, whose value is 0 and is checked
        // separately below.
        if (i + 1 < kColorKeywordCount) { EXPECT_EQ(table[i].value & 0xFF, 0xFFu) << table[i].name; }
    }
    EXPECT_STREQ(table[0].name, "alice_blue");
    EXPECT_EQ(table[0].value, 0xF0F8FFFFu);
    EXPECT_STREQ(table[kColorKeywordCount - 1].name, "transparent");
    EXPECT_EQ(table[kColorKeywordCount - 1].value, 0u);
    uint32_t value = 0;
    ASSERT_TRUE(color_keyword_value("green", &value));
    EXPECT_EQ(value, 0x008000FFu);
    ASSERT_TRUE(color_keyword_value("white", &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    // The return value is what tells a missing name from a colour of 0; parsing gives 0 for both.
    EXPECT_FALSE(color_keyword_value("Green", &value));
}

namespace {

// Knows a single name, ignores the layer it is given and leaves the output untouched on a miss.
bool registry_answer(Layer*, std::string_view name, uint32_t* value) {
    if (name != "brand") return false;
    *value = 0x12345678u;
    return true;
}

}  // namespace

// With a current layer the installed registry lookup answers; without one the built-in table does.
TEST(ColorText, NamesComeFromTheCurrentLayersRegistry) {
    set_color_constant_lookup(&registry_answer);
    // Installing the lookup changes nothing while there is no current layer: brand is unknown to
    // the built-in table and red is found there.
    EXPECT_EQ(parse("color.brand"), 0u);
    EXPECT_EQ(parse("color.red"), 0xFF0000FFu);
    // The lookup does not read the layer, so any non-null address will do to make one current.
    alignas(16) static char fake_layer[16];
    Layer* previous = current_layer();
    set_current_layer(reinterpret_cast<Layer*>(fake_layer));
    uint32_t brand = parse("color.brand");
    uint32_t red = parse("color.red");
    // Both results are already in locals, so the layer and the lookup are put back before anything
    // is checked.
    set_current_layer(previous);
    set_color_constant_lookup(nullptr);
    EXPECT_EQ(brand, 0x12345678u);
    // A miss in the registry is final: the built-in table is not tried after it, so even red gives
    // 0.
    EXPECT_EQ(red, 0u);
}
