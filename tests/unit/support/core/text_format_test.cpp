/*
 * Formats values into narrow and UTF-16 text and converts between UTF-8 and UTF-16, comparing
 * exact results. The two formatters differ in what a plain %s takes: narrow text in one, UTF-16 in
 * the other. A bad format gives empty text, while badly encoded input gives replacement characters
 * and keeps the text around them. The locale test changes process-wide state and puts it back.
 */
#include "support/core/text_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "support/core/text_codecs.h"

TEST(TextFormat, NarrowConversions) {
    EXPECT_EQ(format_text("%d|%5d|%-4d|%04x", -7, 42, 3, 255), "-7|   42|3   |00ff");
    EXPECT_EQ(format_text("%I64d %I64u %I64x", INT64_MIN, UINT64_MAX, 255ull), "-9223372036854775808 18446744073709551615 ff");
    // Short length modifiers cut the argument down to their size: 300 - 256 = 44 for %hhd and
    // 70000 - 65536 = 4464 for %hd.
    EXPECT_EQ(format_text("%lld %zu %hhd %hd", -5ll, static_cast<size_t>(9), 300, 70000), "-5 9 44 4464");
    EXPECT_EQ(format_text("%.7g %.15g %.3f %e", 0.1f * 1.0, 0.1, 1.0005, 12345.678), "0.1 0.1 1.000 1.234568e+04");
    EXPECT_EQ(format_text("%s|%ls|%S|%hs", "a", u"\u00E9", u"\u65E5", "z"), "a|\xC3\xA9|\xE6\x97\xA5|z");
    // Precision on a wide string counts source characters, not output bytes: %.1ls keeps one of
    // the two letters, which then takes two bytes.
    EXPECT_EQ(format_text("[%6s][%-3s][%.2s][%.1ls]", "ab", "x", "abc", u"\u00E9\u00E9"), "[    ab][x  ][ab][\xC3\xA9]");
    EXPECT_EQ(format_text("%s %ls", static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)),
              "(null) (null)");
    EXPECT_EQ(format_text("%c%%%*d", 'A', 3, 5), "A%  5");
}

TEST(TextFormat, WideFormatTakesUtf16ForPlainS) {
    EXPECT_EQ(format_wtext(u"%s=%hs (%d)", u"\u00E9t\u00E9", "ok", 3), u"\u00E9t\u00E9=ok (3)");
    EXPECT_EQ(format_wtext(u"%c", u'\u00E9'), u"\u00E9");
}

TEST(TextFormat, UnexpandableFormatsFail) {
    // A failure empties the whole result, so the good text in front of the last percent sign in
    // "abc %" is lost too.
    for (const char* bad : {"%", "abc %", "%y", "%n"}) {
        int n = 0;
        EXPECT_EQ(format_text(bad, &n), "") << bad;
    }
}

TEST(TextFormat, NumbersIgnoreTheProcessLocale) {
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text behind the returned
    // pointer.
    std::string saved = old ? old : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(format_text("%.2f", 1.5), "1.50");
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextCodecs, Utf8ToUtf16AndBack) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"\xEF\xBB\xBF", u""},                      // a byte-order mark alone
        {"\xEF\xBB\xBF" "A", u"A"},
        {"A\xC3\xA9\xE2\x82\xAC", u"A\u00E9\u20AC"},
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},         // outside the BMP: a surrogate pair
    };
    for (auto& c : cases) {
        EXPECT_EQ(utf8_string_to_wide(c.utf8), c.utf16);
        // Decoding drops a leading byte-order mark, so those inputs cannot come back byte for byte
        // and skip the return trip.
        if (c.utf8.rfind("\xEF\xBB\xBF", 0) != 0) { EXPECT_EQ(wide_to_utf8_string(c.utf16), c.utf8); }
    }
}

// A sequence that starts well but is cut short gives one replacement for all its bytes, so E2 82
// before x becomes a single U+FFFD. Bytes that cannot begin or continue a valid sequence are
// replaced one by one, as with the four of F4 90 80 80.
TEST(TextCodecs, InvalidInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\x80" "b", u"a\uFFFDb"},                 // stray continuation byte
        {"\xC3", u"\uFFFD"},                        // truncated sequence at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xE2\x82" "x", u"\uFFFDx"},               // sequence cut short by a plain byte
    };
    for (auto& c : cases) EXPECT_EQ(utf8_string_to_wide(c.utf8), c.utf16) << c.utf8.size();
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(wide_to_utf8(lone, 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}
