// The show-sql trace text: quoted values hidden, identifiers and comments kept.
#include <gtest/gtest.h>

#include "objects/data/sql_trace.h"

namespace {

TEST(SqlTrace, LiteralsAreHiddenAndTheRestIsKept) {
    // An apostrophe inside a quoted identifier or a comment must not open a literal, or the hiding
    // would run on into the text behind it. A doubled '' stays inside its literal, so 'it''s
    // secret' gives a single '?'. A literal that never ends is hidden to the end and still traced
    // as '?'.
    const struct {
        const char* sql;
        const char* traced;
    } cases[] = {
        {"SELECT 1", "SELECT 1"},
        {"INSERT INTO s VALUES('token', 42)", "INSERT INTO s VALUES('?', 42)"},
        {"UPDATE s SET v = 'it''s secret' WHERE k = 'a'", "UPDATE s SET v = '?' WHERE k = '?'"},
        {"INSERT INTO b VALUES(X'DEADBEEF')", "INSERT INTO b VALUES(X'?')"},
        {"SELECT \"col'name\", `odd'`, [br'k] FROM t", "SELECT \"col'name\", `odd'`, [br'k] FROM t"},
        {"SELECT 1 -- it's a comment\n, 'x'", "SELECT 1 -- it's a comment\n, '?'"},
        {"SELECT /* don't */ 'y'", "SELECT /* don't */ '?'"},
        {"SELECT 'never ended", "SELECT '?'"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sql_text_for_trace(c.sql), c.traced) << c.sql;
}

}  // namespace
