// Splitting command lines by the original platform's rules.
#include <gtest/gtest.h>

#include "support/core/text_codecs.h"
#include "support/text/command_line.h"

namespace {

TEST(CommandLine, SplitsByTheOriginalRules) {
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> args;
    };
    const Case cases[] = {
        {u"", {}},
        {u"   \t ", {}},
        {u"prog", {u"prog"}},
        {u"  prog  a   b ", {u"prog", u"a", u"b"}},
        {u"\"C:\\Program Files\\x.exe\" arg", {u"C:\\Program Files\\x.exe", u"arg"}},
        {u"prog \"a b\" c", {u"prog", u"a b", u"c"}},
        {u"prog a\\\"b", {u"prog", u"a\"b"}},           // odd backslashes: literal quote
        {u"prog a\\\\\"b c\"", {u"prog", u"a\\b c"}},    // even backslashes: quote opens
        {u"prog a\\\\b", {u"prog", u"a\\\\b"}},          // backslashes without quote stay
        {u"prog \"a\"\"b\"", {u"prog", u"a\"b"}},        // "" inside quotes
        {u"prog \"\"", {u"prog", u""}},                  // an empty argument
        {u"prog ab\"c d\"e", {u"prog", u"abc de"}},
        {u"prog \"unterminated arg", {u"prog", u"unterminated arg"}},
        {u"\"unterminated prog", {u"unterminated prog"}},
        {u"pro\\g\\ x", {u"pro\\g\\", u"x"}},            // the program keeps its backslashes
    };
    for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << wide_to_utf8_string(c.line);
}

}  // namespace
