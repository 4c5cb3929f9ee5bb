// The CSV reader (rows of string fields, no quoting) and the JSON reader (one flat map of paths).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/core/gc.h"
#include "support/values/map_support.h"
#include "support/text/csv.h"
#include "support/text/json.h"
#include "support/core/type_queries.h"
#include "support/values/var_utils.h"
#include "helpers/log_capture.h"
#include "helpers/text_natives_helpers.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows as texts ("<null>" for a null field).
Rows rows_of(MAP* rows) {
    Rows out;
    for (int32_t r = 0; r < length__i__PZ3map(rows); ++r) {
        MAP* row = *static_cast<MAP**>(i32_ix__Pv__PPZ3mapii(&rows, TYPE_MAP, r));
        out.emplace_back();
        for (int32_t f = 0; f < length__i__PZ3map(row); ++f) {
            string* field = *static_cast<string**>(i32_ix__Pv__PPZ3mapii(&row, TYPE_STRING, f));
            out.back().push_back(field ? string_to_utf8(field) : text_test::kNull);
        }
    }
    return out;
}

Rows csv(const char* text, bool trim) {
    string* s = string_from_utf8(text);
    MAP* rows = csv__PA_PA_PZ6string__PZ6stringb(s, trim);
    string_release(s);
    return rows_of(rows);
}

MAP* json(const char* text) {
    string* s = string_from_utf8(text);
    MAP* m = json__PA_PZ3var__PZ6string(s);
    string_release(s);
    return m;
}

// The variant stored under the path (null when the map has no such entry).
const VAR* entry(MAP* m, const char* path) {
    string* key = string_from_utf8(path);
    const VAR* v = *static_cast<VAR**>(str_ix__Pv__PPZ3mapiPZ6string(&m, TYPE_VAR, key));
    string_release(key);
    return v;
}

std::string text_of(const VAR* v) { return text_test::take(to__PZ6string__PZ3var(v)); }

}  // namespace

TEST(CsvReader, Table) {
    const std::string N = text_test::kNull;
    struct Case {
        const char* text;
        bool trim;
        Rows expected;
    } cases[] = {
        {"a,b\n", false, {{"a", "b"}}},
        // A last line without a line feed keeps its last field, and its last row.
        {"a,b", false, {{"a", "b"}}},
        {"x,y\nStanislaus", false, {{"x", "y"}, {"Stanislaus"}}},
        {"1\n2,3,", false, {{"1"}, {"2", "3", N}}},  // an empty last field after a final comma
        {"a,b\r", false, {{"a", "b"}}},
        {"a, b \r\n c ", true, {{"a", "b"}, {"c"}}},
        {"a\n\r", false, {{"a"}}},  // nothing but a carriage return after the last line feed
        {"a,\"b,c\"", false, {{"a", "\"b", "c\""}}},  // still no quoting
        {"a,b\r\nc,d\r\n", false, {{"a", "b"}, {"c", "d"}}},
        {"  ,x \n", false, {{"  ", "x "}}},
        {"  ,x \n", true, {{N, "x"}}},
        {"\n", false, {{N}}},  // an empty line is a row with one null field
        {"a\n\nb,\n", false, {{"a"}, {N}, {"b", N}}},
        {"\"q,r\"\n", false, {{"\"q", "r\""}}},  // quotes are ordinary characters
        {",,", false, {{N, N, N}}},
        {"\xC3\xA9,\xE2\x82\xAC\n", false, {{"\xC3\xA9", "\xE2\x82\xAC"}}},
        {"\t\xE3\x80\x80v\xC2\xA0,\n", true, {{"v", N}}},  // Unicode white space is trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(csv(c.text, c.trim), c.expected) << c.text;
}

TEST(CsvReader, NullWithoutSeparators) {
    for (const char* text : {"", "abc", "abc\r"}) {
        string* s = string_from_utf8(text);
        EXPECT_EQ(csv__PA_PA_PZ6string__PZ6stringb(s, false), nullptr) << text;
        string_release(s);
    }
    EXPECT_EQ(csv__PA_PA_PZ6string__PZ6stringb(nullptr, true), nullptr);
}

TEST(CsvReader, LogsItsRunningTime) {
    LogCapture log;
    csv("a,b\n", false);
    EXPECT_TRUE(log.contains("CSV ; ")) << (log.lines().empty() ? "" : log.lines()[0]);
}

// Results read and dropped one after the other are reclaimed as the reading goes on, with no frame
// running finalisers in between: 200 reads of 8,192 rows stay far below the 2 GB that keeping them
// would take. (The readers let the heap grow while they build; the garbage of before must still go.)
TEST(CsvReader, DroppedResultsAreReclaimedBetweenReads) {
    std::string table;
    for (int row = 0; row < 8192; ++row) table += "alpha,beta,gamma\n";
    string* text = string_from_utf8(table.c_str());
    const int64_t mib = 1024 * 1024;
    const int64_t start = private_bytes__x__v() / mib;
    int64_t peak = 0;
    for (int read = 0; read < 200; ++read) {
        EXPECT_EQ(length__i__PZ3map(csv__PA_PA_PZ6string__PZ6stringb(text, false)), 8192);
        peak = std::max(peak, private_bytes__x__v() / mib - start);
    }
    string_release(text);
    // The collector sizes its heap by what the process held before (other cases of the same shard),
    // so the growth is a few hundred MB at most; keeping the results would take about 2 GB.
    EXPECT_LT(peak, 400) << "MB of growth";
}

TEST(JsonReader, FlattensTheExampleObject) {
    MAP* m = json("{\"c\": {\"d\": null}, \"b\": [true, \"x\"], \"a\": 1}");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(length__i__PZ3map(m), 4);
    EXPECT_EQ(entry(m, "a")->type, TYPE_INT32);
    EXPECT_EQ(entry(m, "a")->payload.i32, 1);
    EXPECT_EQ(entry(m, "b[0]")->type, TYPE_BOOL);
    EXPECT_TRUE(entry(m, "b[0]")->payload.b);
    EXPECT_EQ(entry(m, "b[1]")->type, TYPE_STRING);
    EXPECT_EQ(text_of(entry(m, "b[1]")), "x");
    EXPECT_EQ(entry(m, "c.d")->type, TYPE_STRING);
    EXPECT_EQ(entry(m, "c.d")->payload.str, nullptr);
    // Keys come out in the map's order, which follows the member names' byte order here.
    string* keys = nullptr;
    MAP* key_list = keys__PZ3map__PZ3map(m);
    std::vector<std::string> names;
    for (int32_t i = 0; i < length__i__PZ3map(key_list); ++i) {
        keys = *static_cast<string**>(i32_ix__Pv__PPZ3mapii(&key_list, TYPE_STRING, i));
        names.push_back(string_to_utf8(keys));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b[0]", "b[1]", "c.d"}));
}

TEST(JsonReader, NumbersAreClassifiedByRange) {
    struct Case {
        const char* text;
        int32_t type;
        const char* value;
    } cases[] = {
        {"7", TYPE_INT32, "7"},
        {"-2147483648", TYPE_INT32, "-2147483648"},
        {"2147483648", TYPE_UINT32, "2147483648"},
        {"4294967296", TYPE_INT64, "4294967296"},
        {"-2147483649", TYPE_INT64, "-2147483649"},
        {"18446744073709551615", TYPE_UINT64, "18446744073709551615"},
        {"1.5", TYPE_REAL64, "1.5"},
        {"-2.5e300", TYPE_REAL64, "-2.5e+300"},
        {"false", TYPE_BOOL, "0"},
        {"\"caf\\u00e9\"", TYPE_STRING, "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        MAP* m = json(c.text);
        ASSERT_NE(m, nullptr) << c.text;
        EXPECT_EQ(length__i__PZ3map(m), 1) << c.text;
        const VAR* v = entry(m, "");  // a bare value sits under the empty key
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->type, c.type) << c.text;
        EXPECT_EQ(text_of(v), c.value) << c.text;
    }
}

TEST(JsonReader, NestingEmptyContainersAndRepeatedPaths) {
    MAP* m = json("[[1, []], {}, {\"k\": {\"l\": [null]}}]");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(length__i__PZ3map(m), 2);
    EXPECT_EQ(entry(m, "[0][0]")->payload.i32, 1);
    EXPECT_NE(entry(m, "[2].k.l[0]"), nullptr);

    m = json("{\"a.b\": 1, \"a\": {\"b\": 2}}");  // both flatten to "a.b": the later value wins
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(length__i__PZ3map(m), 1);
    EXPECT_EQ(entry(m, "a.b")->payload.i32, 1);  // members go in byte order: "a" before "a.b"

    EXPECT_EQ(json("[]"), nullptr);
    EXPECT_EQ(json("{\"a\": {}}"), nullptr);
}

TEST(JsonReader, MalformedTextWarnsAndGivesNull) {
    // Each a text that is not JSON: one warning, no entries.
    const char* const malformed[] = {
        "{", "{\"a\" 1}", "[1 2]", "1e400", "nul", "\"open", "\xFF",
        // Nothing, or white space only.
        "", " ", "\n\t ",
        // Anything after the value.
        "[1]]", "[][]", "{\"a\":1}}x", "[1] x", "1 2", "{} {}",
        // Comments.
        "[1] // note", "/* note */ [1]", "[1, /* note */ 2]", "{\"a\": 1 # note\n}",
        // Trailing or doubled commas, missing values, unquoted or single-quoted names.
        "[1,]", "{\"a\":1,}", "[1,,2]", "[,1]", "{,}", "{1:2}", "{a:1}", "{'a':1}", "['a']", "{\"a\"}",
        // Numbers outside JSON's grammar.
        "[-]", "-", "[+1]", "+1", "[012]", "[-01]", "[01.5]", "[00]", "[1.]", "[1.e5]", "[.5]", "[-.5]",
        "[1e]", "[1e+]", "[1E-]", "[1.5.5]", "[--1]", "[1e5.5]", "[0x10]", "[NaN]", "[Infinity]",
        "[-Infinity]", "[1_000]",
        // Raw control characters in strings and member names.
        "[\"a\tb\"]", "[\"a\nb\"]", "[\"\x01\"]", "{\"a\x1f\": 1}", "\"\r\"",
        // Bad escapes and literals.
        "[\"\\x41\"]", "[\"\\u12\"]", "[tru]", "[True]", "[null1]", "[\"a\" \"b\"]",
    };
    for (const char* bad : malformed) {
        LogCapture log;
        EXPECT_EQ(json(bad), nullptr) << bad;
        EXPECT_TRUE(log.contains("failed to parse json str: ")) << bad;
        EXPECT_EQ(log.lines().size(), 1u) << bad;
    }
}

TEST(JsonReader, ValidDocumentsReadAsBefore) {
    struct Case {
        const char* text;
        const char* path;
        int32_t type;
        const char* value;
        int32_t entries;
    } cases[] = {
        {"[-0]", "[0]", TYPE_INT32, "0", 1},
        {"[0]", "[0]", TYPE_INT32, "0", 1},
        {"-0.0", "", TYPE_REAL64, "-0", 1},
        {"[1E5]", "[0]", TYPE_REAL64, "100000", 1},
        {"[1e+2, 2]", "[0]", TYPE_REAL64, "100", 2},
        {"0.5e-3", "", TYPE_REAL64, "0.0005", 1},
        {"-1.25E-2", "", TYPE_REAL64, "-0.0125", 1},
        {"10", "", TYPE_INT32, "10", 1},
        {"[\"a\\tb\\n\\u0001\\/\\\"\"]", "[0]", TYPE_STRING, "a\tb\n\x01/\"", 1},  // escaped controls
        {"[\"\x7F\xC3\xA9\"]", "[0]", TYPE_STRING, "\x7F\xC3\xA9", 1},  // DEL and UTF-8 are plain text
        {"{\"a\": 1, \"a\": 2}", "a", TYPE_INT32, "2", 1},  // a repeated name: the later value
        {"\xEF\xBB\xBF[7]", "[0]", TYPE_INT32, "7", 1},  // a byte-order mark is skipped
        {" \r\n\t{ \"k\" : [ true , null ] }\n ", "k[0]", TYPE_BOOL, "1", 2},
        {"{\"\": {\"\": 3}}", "", TYPE_INT32, "3", 1},  // empty names add nothing to the path
        {"{\"n\": null}", "n", TYPE_STRING, "<null>", 1},  // null: an empty string
        {"[\"1,2\", \"-\", \"+1\", \"012\"]", "[3]", TYPE_STRING, "012", 4},  // number-like strings
        {"[[[[[[[[[[1]]]]]]]]]]", "[0][0][0][0][0][0][0][0][0][0]", TYPE_INT32, "1", 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        MAP* m = json(c.text);
        ASSERT_NE(m, nullptr) << c.text;
        EXPECT_TRUE(log.lines().empty()) << c.text;
        EXPECT_EQ(length__i__PZ3map(m), c.entries) << c.text;
        const VAR* v = entry(m, c.path);
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->type, c.type) << c.text;
        EXPECT_EQ(text_of(v), c.value) << c.text;
    }
}

TEST(JsonReader, LargeArraysKeepEveryEntry) {
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) text += (i ? "," : "") + std::to_string(i);
    text += "]";
    MAP* m = json(text.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(length__i__PZ3map(m), 20000);
    EXPECT_EQ(entry(m, "[19999]")->payload.i32, 19999);
    EXPECT_EQ(entry(m, "[0]")->payload.i32, 0);
}

TEST(JsonReader, DeepNestingFailsWithoutThrowing) {
    std::string deep(5000, '[');
    LogCapture log;
    EXPECT_EQ(json(deep.c_str()), nullptr);
    EXPECT_TRUE(log.contains("failed to parse json str: "));
}
