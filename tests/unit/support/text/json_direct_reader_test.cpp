// The JSON reader's quick path: what it reads gives the map the full reader gives, and what could read
// differently (repeated paths, surrogates, numbers beyond a double) it leaves to the full reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/text_natives_helpers.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"
#include "support/text/json.h"
#include "support/text/json_direct_reader.h"
#include "support/values/map_support.h"
#include "support/values/var_utils.h"

namespace {

// Every entry as "path=type:text", in the map's order; {"<null map>"} for no map.
std::vector<std::string> entries(MAP* m) {
    if (!m) return {"<null map>"};
    std::vector<std::string> out;
    for (const auto& [key, slot] : *m->str_map) {
        const VAR* v = reinterpret_cast<const VAR*>(slot);
        out.push_back((key ? string_to_utf8(key) : "") + "=" + std::to_string(v->type) + ":" +
                      text_test::take(to__PZ6string__PZ3var(v)));
    }
    return out;
}

MAP* read_native(const std::string& text) {
    string* s = string_from_std_string(text);
    MAP* m = json__PA_PZ3var__PZ6string(s);
    string_release(s);
    return m;
}

}  // namespace

// Plain documents of every kind of value: read by the quick path, into the full reader's map.
TEST(JsonDirectReader, ReadsPlainDocumentsAsTheFullReader) {
    const char* const documents[] = {
        "7", "-0", "\"\"", "null", "true", "[]", "{}", "[[], {}]",
        "{\"id\": 3, \"title\": \"Track 9\", \"tags\": [\"rock\", 2], \"rating\": 4.5, \"seen\": false}",
        "[{\"b\": 1, \"a\": {\"z\": [null, \"x\"]}}, {\"a\": 2}]",
        // Integers at the edges of each type, and beyond 64 bits (a double then).
        "[2147483647, -2147483648, 2147483648, 4294967295, 4294967296, 9223372036854775807,"
        " 9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775808,"
        " -9223372036854775809, 123456789012345678901234567890]",
        "[0.1, 1e5, 1E+2, 2.5e-3, -0.0, 1.7976931348623157e308, 5e-324, 0.30000000000000004]",
        // Escapes, UTF-8 and DEL in strings and in member names.
        "{\"caf\\u00e9\": \"\\u20ac \\\" \\\\ \\/ \\b\\f\\n\\r\\t \\u0001\", \"\xC3\xA9t\xC3\xA9\": \"\x7F\xE2\x82\xAC\"}",
        "{\"k\": \"\\u0000 nul\", \"e\\u0301\": 1}",
        " \r\n\t{ \"k\" : [ true , null ] }\n ",
    };
    for (const char* text : documents) {
        MAP* quick = nullptr;
        ASSERT_TRUE(json_read_direct(text, &quick)) << text;
        std::u16string wide = utf8_string_to_wide(text);
        MAP* quick_wide = nullptr;
        ASSERT_TRUE(json_read_direct(wide.data(), wide.size(), &quick_wide)) << text;
        LogCapture log;
        EXPECT_EQ(entries(quick), entries(json_read_parsed(text))) << text;
        EXPECT_EQ(entries(quick_wide), entries(quick)) << text;
        EXPECT_TRUE(log.lines().empty()) << text;
    }
}

// Documents the quick path declines, each with what the native gives for it (the full reader's map).
TEST(JsonDirectReader, LeavesWhatCouldReadDifferentlyToTheFullReader) {
    const std::string I = std::to_string(TYPE_INT32) + ":";
    const std::string S = std::to_string(TYPE_STRING) + ":";
    const std::string D = std::to_string(TYPE_REAL64) + ":";
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        // A repeated name: the later value replaces the earlier whole, an empty one too.
        {"{\"a\": [1, 2], \"a\": [3]}", {"a[0]=" + I + "3"}},
        {"{\"a\": 1, \"a\": {}}", {"<null map>"}},
        {"[{\"x\": 1, \"y\": 2, \"x\": 3}]", {"[0].x=" + I + "3", "[0].y=" + I + "2"}},
        // Names that meet other paths: members are walked in the order of their names' bytes.
        {"{\"a.b\": 1, \"a\": {\"b\": 2}}", {"a.b=" + I + "1"}},
        {"{\"x\": 2, \"\": {\"x\": 1}}", {"x=" + I + "2"}},
        {"{\"a[0]\": 5, \"a\": [6]}", {"a[0]=" + I + "5"}},
        // Surrogate escapes, a byte-order mark, a double below its range.
        {"[\"\\ud83c\\udfb5\"]", {"[0]=" + S + "\xF0\x9F\x8E\xB5"}},
        {"\xEF\xBB\xBF[7]", {"[0]=" + I + "7"}},
        {"[1e-400]", {"[0]=" + D + "0"}},
        // Not JSON: refused by the full reader.
        {"[1,]", {"<null map>"}},
        {"[\"a\tb\"]", {"<null map>"}},
        {"[1e400]", {"<null map>"}},
        {"[01]", {"<null map>"}},
    };
    for (const Case& c : cases) {
        MAP* quick = nullptr;
        EXPECT_FALSE(json_read_direct(c.text, &quick)) << c.text;
        std::u16string wide = utf8_string_to_wide(c.text);  // a byte-order mark is dropped here
        if (wide.size() + 3 > strlen(c.text)) {
            EXPECT_FALSE(json_read_direct(wide.data(), wide.size(), &quick)) << c.text;
        }
        LogCapture log;
        EXPECT_EQ(entries(read_native(c.text)), c.expected) << c.text;
    }
}

// UTF-16 text reads as its UTF-8 form: a surrogate pair as its character and a lone surrogate as
// U+FFFD, in values and in names; a unit whose low byte is a JSON character is only that unit.
TEST(JsonDirectReader, ReadsUtf16TextAsItsUtf8Form) {
    const std::u16string documents[] = {
        u"[\"a\xD800" u"b\", \"\xD83C\xDFB5\", \"x\xDC00\", \"\xDC00\xD800\"]",
        u"{\"\xD800\": 1, \"k\xD83C\xDFB5\": {\"\xDBFF\": 2}}",
        u"{\"\u0122\u015B\": \"\u0130\u012C\u015D\u015C\"}",
        // Not JSON: a unit that would narrow to a digit, a bracket or a quote, a surrogate outside strings.
        u"[1\u0130]", u"\u015B1]", u"[\u0122a\"]", u"[\xD800]", u"{\"a\"\u013A 1}",
    };
    for (const std::u16string& text : documents) {
        std::string utf8 = wide_to_utf8_string(text);
        LogCapture log;
        string* s = string_from_wstring(text);
        EXPECT_EQ(entries(json__PA_PZ3var__PZ6string(s)), entries(json_read_parsed(utf8))) << utf8;
        string_release(s);
    }
}

// Nesting the quick path leaves to the full reader is read there up to its own limit.
TEST(JsonDirectReader, DeepNestingIsTheFullReadersToJudge) {
    std::string deep = std::string(600, '[') + "1" + std::string(600, ']');
    MAP* quick = nullptr;
    EXPECT_FALSE(json_read_direct(deep, &quick));
    std::string path;
    for (int i = 0; i < 600; ++i) path += "[0]";
    EXPECT_EQ(entries(read_native(deep)), std::vector<std::string>{path + "=" + std::to_string(TYPE_INT32) + ":1"});
}
