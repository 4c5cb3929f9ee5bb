// Edit distance with weights and Soundex codes.
#include <gtest/gtest.h>

#include <string>

#include "support/text/text_similarity.h"
#include "helpers/text_natives_helpers.h"

using text_test::apply;
using text_test::kNull;

namespace {

int32_t distance(const char* a, const char* b, int32_t insert = 1, int32_t replace = 1, int32_t remove = 1) {
    string* sa = string_from_utf8(a);
    string* sb = string_from_utf8(b);
    int32_t d = levenshtein__i__PZ6stringPZ6stringiii(sa, sb, insert, replace, remove);
    string_release(sa);
    string_release(sb);
    return d;
}

}  // namespace

TEST(Levenshtein, Table) {
    struct Case {
        const char* a;
        const char* b;
        int32_t insert, replace, remove, expected;
    } cases[] = {
        {"book", "back", 1, 1, 1, 2},
        {"kitten", "sitting", 1, 1, 1, 3},
        {"", "abc", 2, 1, 1, 6},      // empty first: insert cost x length
        {"abcd", "", 1, 1, 3, 12},    // empty second: delete cost x length
        {"abc", "abc", 5, 5, 5, 0},
        {"abc", "abd", 1, 5, 1, 2},   // a delete and an insert beat an expensive replace
        {"ab", "abc", 4, 1, 1, 4},
        {"abc", "ab", 1, 1, 7, 7},
        {"Case", "case", 1, 1, 1, 1}, // no case folding
    };
    for (const Case& c : cases)
        EXPECT_EQ(distance(c.a, c.b, c.insert, c.replace, c.remove), c.expected) << c.a << " / " << c.b;

    string* book = string_from_utf8("book");
    string* back = string_from_utf8("back");
    EXPECT_EQ(levenshtein__i__PZ6stringPZ6string(book, back), 2);
    string_release(book);
    string_release(back);
}

TEST(Levenshtein, TextsLongerThan255UnitsGiveMinusOne) {
    std::string long_text(256, 'x');
    std::string limit_text(255, 'x');
    EXPECT_EQ(distance(long_text.c_str(), "x"), -1);
    EXPECT_EQ(distance("x", long_text.c_str()), -1);
    EXPECT_EQ(distance(limit_text.c_str(), ""), 255);
}

TEST(Soundex, Table) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"Robert", "R163"},  {"Rupert", "R163"}, {"Tymczak", "T522"}, {"Pfister", "P236"},
        {"lee", "L000"},     {"a", "A000"},      {"1234 !", "0000"},  {"", kNull},
        {"o'brien", "O165"}, {"Ashcraft", "A226"},
        {"\xC4\xB1sa", "I200"},  // U+0131 dotless i upper-cases to I
        {"\xC3\xA9mile", "M400"},  // é is no letter A to Z: skipped
    };
    for (const Case& c : cases) EXPECT_EQ(apply(soundex__PZ6string__PZ6string, c.input), c.expected) << c.input;
}
