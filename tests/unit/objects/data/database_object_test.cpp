// The database_sqlite natives on scratch database files: the column to variant mapping (64-bit
// integers whole), several statements in one text, the sorted table list, failures that are logged
// and stop the text, a busy database, an open that failed and is tried again, the show-sql trace, the
// error state that tells a locked database from an empty result, the timeout, and bound values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <filesystem>
#include <map>
#include <thread>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "objects/data/database_object.h"
#include "objects/data/sql_statement_cache.h"
#include "objects/data/sql_statements.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_codecs.h"
#include "support/values/var_utils.h"

namespace {

using Row = std::map<std::string, VAR*>;

class DatabaseObject : public LayerFixture {
protected:
    // The test keeps the record and the results in memory the collector does not scan: collections
    // wait until the test ends.
    void SetUp() override {
        LayerFixture::SetUp();
        gc_disable_collection();
        C1__v__PZ15database_sqlite(&db);
        db.filename = string_from_std_string(folder.file("test.db"));
    }
    void TearDown() override {
        close__v__PZ15database_sqlite(&db);
        gc_enable_collection();
        LayerFixture::TearDown();
    }

    void exec(const std::string& sql) {
        string* text = string_from_std_string(sql);
        exec__v__PZ15database_sqlitePZ6string(&db, text);
        string_release(text);
    }
    MAP* select(const std::string& sql) {
        string* text = string_from_std_string(sql);
        MAP* rows = select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(&db, text);
        string_release(text);
        return rows;
    }
    // The rows of a select result, in key order, each as column name -> variant.
    static std::vector<Row> rows_of(MAP* rows) {
        std::vector<Row> out;
        if (!rows) return out;
        for (const auto& [key, slot] : *rows->int_map) {
            Row row;
            auto* map = reinterpret_cast<MAP*>(slot);
            if (map)
                for (const auto& [name, value] : *map->str_map)
                    row[string_to_utf8(name)] = reinterpret_cast<VAR*>(value);
            out.push_back(row);
        }
        return out;
    }
    static std::vector<std::string> texts_of(MAP* names) {
        std::vector<std::string> out;
        if (names)
            for (const auto& [key, slot] : *names->int_map) out.push_back(string_to_utf8(reinterpret_cast<string*>(slot)));
        return out;
    }
    // The values as a script's var array, keyed from 0.
    static MAP* values_of(std::initializer_list<VAR*> values) {
        MAP* array = nullptr;
        int32_t key = 0;
        for (VAR* v : values) *static_cast<VAR**>(i32_ix_create__Pv__PPZ3mapii(&array, TYPE_VAR, key++)) = v;
        return array;
    }
    void exec_with(const std::string& sql, MAP* values) {
        string* text = string_from_std_string(sql);
        exec__v__PZ15database_sqlitePZ6stringPA_PZ3var(&db, text, values);
        string_release(text);
    }
    MAP* select_with(const std::string& sql, MAP* values) {
        string* text = string_from_std_string(sql);
        MAP* rows = select__PA_PA_PZ3var__PZ15database_sqlitePZ6stringPA_PZ3var(&db, text, values);
        string_release(text);
        return rows;
    }
    std::string error_message() const { return string_to_utf8(db.error_message); }
    int64_t count(const std::string& table) {
        std::vector<Row> rows = rows_of(select("SELECT count(*) AS n FROM " + table));
        return rows.size() == 1 ? to__y__PZ3var(rows[0]["n"]) : -1;
    }

    ScratchFolder folder;
    database_sqlite db{};
};

TEST_F(DatabaseObject, ColumnValuesBecomeVariantsWithIntegersKeptWhole) {
    exec("CREATE TABLE t(v)");
    struct Case {
        const char* literal;
        int32_t type;
        int64_t integer;  // for the integer types
        double real;      // for real64
        const char* text; // for strings; null for the null string
    };
    const Case cases[] = {
        {"7", TYPE_INT32, 7, 0, nullptr},
        {"2147483647", TYPE_INT32, INT32_MAX, 0, nullptr},
        {"-2147483648", TYPE_INT32, INT32_MIN, 0, nullptr},
        {"2147483648", TYPE_INT64, 2147483648LL, 0, nullptr},
        {"9007199254740993", TYPE_INT64, 9007199254740993LL, 0, nullptr},  // not exact as a double
        {"-9223372036854775808", TYPE_INT64, INT64_MIN, 0, nullptr},
        {"1.5", TYPE_REAL64, 0, 1.5, nullptr},
        {"-2.5e300", TYPE_REAL64, 0, -2.5e300, nullptr},
        {"'plain'", TYPE_STRING, 0, 0, "plain"},
        {"'h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB5'", TYPE_STRING, 0, 0, "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB5"},
        {"''", TYPE_STRING, 0, 0, nullptr},
        {"NULL", TYPE_STRING, 0, 0, nullptr},
    };
    for (const Case& c : cases) exec(std::string("INSERT INTO t VALUES(") + c.literal + ")");
    std::vector<Row> rows = rows_of(select("SELECT v FROM t ORDER BY rowid"));
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        VAR* v = rows[i]["v"];
        ASSERT_NE(v, nullptr) << c.literal;
        EXPECT_EQ(v->type, c.type) << c.literal;
        switch (c.type) {
        case TYPE_INT32: EXPECT_EQ(v->payload.i32, c.integer) << c.literal; break;
        case TYPE_INT64: EXPECT_EQ(v->payload.i64, c.integer) << c.literal; break;
        case TYPE_REAL64: EXPECT_EQ(v->payload.f64, c.real) << c.literal; break;
        default:
            if (c.text) {
                EXPECT_EQ(string_to_utf8(v->payload.str), c.text) << c.literal;
            } else {
                EXPECT_EQ(v->payload.str, nullptr) << c.literal;
            }
        }
    }
    EXPECT_EQ(string_length(rows[9]["v"]->payload.str), 10) << "the note is one surrogate pair";
}

TEST_F(DatabaseObject, RowsAreKeyedByColumnAndBlobsAreLeftOutWithAWarning) {
    exec("CREATE TABLE a(id INTEGER, name TEXT, note, data BLOB)");
    exec("INSERT INTO a VALUES(1, 'one', NULL, X'00FF'); INSERT INTO a VALUES(2, 'two', NULL, X'01')");
    LogCapture log;
    std::vector<Row> rows = rows_of(select("SELECT * FROM a ORDER BY id"));
    ASSERT_EQ(rows.size(), 2u);
    for (const Row& row : rows) {
        EXPECT_EQ(row.size(), 3u);
        EXPECT_EQ(row.count("data"), 0u);
        ASSERT_EQ(row.count("note"), 1u);
        EXPECT_EQ(row.at("note")->type, TYPE_STRING);
        EXPECT_EQ(row.at("note")->payload.str, nullptr);
    }
    EXPECT_EQ(rows[1].at("id")->payload.i32, 2);
    EXPECT_EQ(string_to_utf8(rows[1].at("name")->payload.str), "two");
    int warnings = 0;
    for (const std::string& line : log.lines()) warnings += line.find("Unsupported type for column 'data'") != std::string::npos;
    EXPECT_EQ(warnings, 2) << "one per row";
}

TEST_F(DatabaseObject, TextsOfSeveralStatementsRunInOrder) {
    exec("CREATE TABLE a(x); INSERT INTO a VALUES(1);\n  -- a comment between\n INSERT INTO a VALUES(2);;  ");
    EXPECT_EQ(count("a"), 2);
    std::vector<Row> rows = rows_of(select("SELECT x FROM a WHERE x = 2; SELECT x * 10 AS y FROM a ORDER BY x"));
    ASSERT_EQ(rows.size(), 3u) << "the rows of both statements in one result";
    EXPECT_EQ(rows[0]["x"]->payload.i32, 2);
    EXPECT_EQ(rows[1]["y"]->payload.i32, 10);
    EXPECT_EQ(rows[2]["y"]->payload.i32, 20);
    EXPECT_EQ(select("SELECT x FROM a WHERE x > 5"), nullptr) << "no rows: a null array";
}

TEST_F(DatabaseObject, TablesAndViewsAreListedSorted) {
    EXPECT_EQ(tables__PA_PZ6string__PZ15database_sqlite(&db), nullptr) << "a new database has none";
    exec("CREATE TABLE b(x); CREATE VIEW a AS SELECT x FROM b; CREATE TEMP TABLE c(y); CREATE INDEX bx ON b(x)");
    EXPECT_EQ(texts_of(tables__PA_PZ6string__PZ15database_sqlite(&db)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DatabaseObject, AFailedStatementIsLoggedAndEndsTheText) {
    exec("CREATE TABLE u(x UNIQUE); INSERT INTO u VALUES(1)");
    {
        LogCapture log;
        exec("INSERT INTO u VALUES(1); CREATE TABLE later(x)");
        EXPECT_TRUE(log.contains("unable to execute statement(s): UNIQUE constraint failed: u.x"));
    }
    {
        LogCapture log;
        exec("INSERT INTO missing VALUES(1); CREATE TABLE later(x)");
        EXPECT_TRUE(log.contains("unable to execute statement(s): no such table: missing"));
    }
    EXPECT_EQ(count("u"), 1) << "the failed insert ran once, not again and again";
    EXPECT_EQ(texts_of(tables__PA_PZ6string__PZ15database_sqlite(&db)), std::vector<std::string>{"u"})
            << "the statements after a failure do not run";
    LogCapture log;
    EXPECT_EQ(select("SELECT 1 AS one; SELECT abs(-9223372036854775808)"), nullptr) << "a step failure gives null";
    EXPECT_TRUE(log.contains("error executing step statements"));
    EXPECT_EQ(select("SELEKT 1"), nullptr);
    EXPECT_TRUE(log.contains("unable to execute prepare: near \"SELEKT\": syntax error"));
}

TEST_F(DatabaseObject, AFailedOpenIsTriedAgainOnTheNextUse) {
    string_release(db.filename);
    std::string name = folder.file("later/test.db");
    db.filename = string_from_std_string(name);
    {
        LogCapture log;
        exec("CREATE TABLE t(x)");
        EXPECT_TRUE(log.contains("unable to open '" + name + "': unable to open database file."));
        EXPECT_EQ(db.connection, nullptr);
    }
    std::filesystem::create_directory(folder.file("later"));
    exec("CREATE TABLE t(x)");
    EXPECT_NE(db.connection, nullptr);
    EXPECT_EQ(texts_of(tables__PA_PZ6string__PZ15database_sqlite(&db)), std::vector<std::string>{"t"});

    close__v__PZ15database_sqlite(&db);
    EXPECT_EQ(db.connection, nullptr);
    EXPECT_EQ(count("t"), 0) << "the next use opens it again";
}

// A connection whose file was removed, or had another renamed over it, holds a file no later open
// reads (SQLite refuses to write it): file_replaced tells the program, and an open of the path
// again reads the new file.
TEST_F(DatabaseObject, AFileRemovedOrReplacedUnderTheConnectionIsNoticed) {
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db)) << "closed: nothing to compare";
    exec("CREATE TABLE t(x)");
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db));
    exec("INSERT INTO t VALUES(1)");
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db)) << "its own writes change nothing";

    std::filesystem::remove(folder.file("test.db"));
    EXPECT_TRUE(file_replaced__b__PZ15database_sqlite(&db)) << "removed";
    exec("INSERT INTO t VALUES(2)");
    EXPECT_EQ(db.error_code, SQLITE_READONLY) << "SQLite refuses to write a file that moved";
    EXPECT_TRUE(file_replaced__b__PZ15database_sqlite(&db));
    close__v__PZ15database_sqlite(&db);
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db));
    exec("CREATE TABLE fresh(y)");
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db)) << "opened again on the new file";

    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("other.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other(z)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    std::filesystem::rename(folder.file("other.db"), folder.file("test.db"));
    EXPECT_TRUE(file_replaced__b__PZ15database_sqlite(&db)) << "another file renamed over it";
    close__v__PZ15database_sqlite(&db);
    EXPECT_EQ(texts_of(tables__PA_PZ6string__PZ15database_sqlite(&db)), std::vector<std::string>{"other"});
    EXPECT_FALSE(file_replaced__b__PZ15database_sqlite(&db));
}

TEST_F(DatabaseObject, WithoutAFileNameNothingHappens) {
    string_release(db.filename);
    db.filename = nullptr;
    LogCapture log;
    exec("CREATE TABLE t(x)");
    open__v__PZ15database_sqlite(&db);
    EXPECT_EQ(select("SELECT 1"), nullptr);
    EXPECT_EQ(db.connection, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(db.base.timeout, kDatabaseDefaultTimeout);
}

// A second connection that holds the database until released: its write lock ("IMMEDIATE") or the
// whole database, reads included ("EXCLUSIVE").
class HeldLock {
public:
    HeldLock(const std::string& file, const char* kind) {
        sqlite3_open(file.c_str(), &db_);
        std::string begin = std::string("BEGIN ") + kind + "; INSERT INTO t VALUES(100)";
        sqlite3_exec(db_, begin.c_str(), nullptr, nullptr, nullptr);
    }
    ~HeldLock() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

struct WriteLock : HeldLock {
    explicit WriteLock(const std::string& file) : HeldLock(file, "IMMEDIATE") {}
};

struct ExclusiveLock : HeldLock {
    explicit ExclusiveLock(const std::string& file) : HeldLock(file, "EXCLUSIVE") {}
};

TEST_F(DatabaseObject, ABusyDatabaseIsWaitedForOnlyAsLongAsTheTimeout) {
    exec("CREATE TABLE t(x)");
    db.base.timeout = 0;
    open__v__PZ15database_sqlite(&db);  // the time-out applies from the next open
    WriteLock lock(folder.file("test.db"));
    {
        LogCapture log;
        exec("INSERT INTO t VALUES(1)");
        EXPECT_TRUE(log.contains("database locked."));
        EXPECT_TRUE(log.contains("unable to execute statement(s): database is locked"));
    }
    lock.release();
    exec("INSERT INTO t VALUES(2)");
    std::vector<Row> rows = rows_of(select("SELECT x FROM t ORDER BY x"));
    ASSERT_EQ(rows.size(), 2u) << "the held insert and the one after the release";
    EXPECT_EQ(rows[0]["x"]->payload.i32, 2);
    EXPECT_EQ(rows[1]["x"]->payload.i32, 100);
}

TEST_F(DatabaseObject, TheStatementLoopRetriesABusyDatabaseUntilTheLockIsReleased) {
    exec("CREATE TABLE t(x)");
    close__v__PZ15database_sqlite(&db);
    // A plain connection without SQLite's own busy wait: every wait below is the loop's.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("test.db").c_str(), &plain), SQLITE_OK);
    WriteLock lock(folder.file("test.db"));
    LogCapture log;
    std::atomic<bool> finished{false};
    bool ran = false;
    std::thread writer([&] {
        GcThreadScope registered;
        SqlRunRules rules{"compile: ", "step: ", true, true, 600000};
        ran = run_sql_statements(plain, "INSERT INTO t VALUES(1)", rules, nullptr);
        finished = true;
    });
    while (!log.contains("database locked.") && !finished) std::this_thread::yield();
    EXPECT_FALSE(finished) << "still waiting while the lock is held";
    lock.release();
    writer.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(log.contains("step: "));
    sqlite3_close(plain);
    EXPECT_EQ(count("t"), 2);
}

// After every exec, select and tables the error members say how it ended: a locked database, a
// failure of another kind and an empty result all give a null array, and only the members tell them
// apart.
TEST_F(DatabaseObject, TheErrorStateTellsALockedDatabaseFromAnEmptyResultAndFromOtherFailures) {
    exec("CREATE TABLE t(x UNIQUE)");
    db.base.timeout = 0;
    struct Case {
        const char* what;
        std::function<MAP*()> call;
        int32_t code;
        bool locked;
        const char* message;  // part of the message; null for none
    };
    const Case cases[] = {
        {"an empty result", [&] { return select("SELECT x FROM t"); }, SQLITE_OK, false, nullptr},
        {"a select of a locked database", [&] { return select("SELECT x FROM t"); }, SQLITE_BUSY, true,
         "database is locked"},
        {"an exec on a locked database",
         [&] {
             exec("INSERT INTO t VALUES(1)");
             return nullptr;
         },
         SQLITE_BUSY, true, "database is locked"},
        {"tables of a locked database",
         [&] { return tables__PA_PZ6string__PZ15database_sqlite(&db); },
         SQLITE_BUSY, true, "database is locked"},
        {"a syntax error", [&] { return select("SELEKT 1"); }, SQLITE_ERROR, false, "syntax error"},
        {"a missing table", [&] { return select("SELECT * FROM missing"); }, SQLITE_ERROR, false, "no such table"},
        {"a constraint",
         [&] {
             exec("INSERT INTO t VALUES(7); INSERT INTO t VALUES(7)");
             return nullptr;
         },
         SQLITE_CONSTRAINT, false, "UNIQUE constraint failed"},
        {"a success after failures", [&] { return select("SELECT x FROM t WHERE x = 99"); }, SQLITE_OK, false, nullptr},
    };
    for (const Case& c : cases) {
        db.error_code = -1;
        std::unique_ptr<ExclusiveLock> lock;  // another connection holds the database for the locked cases
        if (c.locked) lock = std::make_unique<ExclusiveLock>(folder.file("test.db"));
        EXPECT_EQ(c.call(), nullptr) << c.what;
        EXPECT_EQ(db.error_code, c.code) << c.what;
        EXPECT_EQ(db.error_locked, c.locked) << c.what;
        if (c.message) {
            EXPECT_NE(error_message().find(c.message), std::string::npos) << c.what << ": " << error_message();
        } else {
            EXPECT_EQ(db.error_message, nullptr) << c.what;
        }
    }

    close__v__PZ15database_sqlite(&db);
    string_release(db.filename);
    db.filename = string_from_std_string(folder.file("missing/test.db"));
    EXPECT_EQ(select("SELECT 1"), nullptr);
    EXPECT_EQ(db.error_code, SQLITE_CANTOPEN) << "a file that cannot be opened";
    EXPECT_FALSE(db.error_locked);
}

// timeout (or timeout_ms when set) bounds the whole wait of a call, also when it changes after the
// database was opened: the call waits for a lock released within it, and gives up on one held longer.
TEST_F(DatabaseObject, TheTimeoutBoundsTheWaitOfEachCall) {
    exec("CREATE TABLE t(x)");  // opened with the default of 30 seconds
    // How long a select waits on a database another connection holds throughout; it fails locked.
    auto wait_on_held_database = [&] {
        ExclusiveLock lock(folder.file("test.db"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(select("SELECT x FROM t"), nullptr);
        EXPECT_TRUE(db.error_locked);
        return std::chrono::steady_clock::now() - start;
    };
    db.base.timeout = 1;
    auto waited = wait_on_held_database();
    EXPECT_GE(waited, std::chrono::milliseconds(900)) << "the call waited for the lock";
    EXPECT_LT(waited, std::chrono::seconds(8)) << "and not the 30 seconds it was opened with";
    // Milliseconds, when set, take the place of the seconds: a call gives up within a fraction of
    // the 30 seconds still set.
    db.base.timeout = 30;
    db.base.timeout_ms = 200;
    waited = wait_on_held_database();
    EXPECT_GE(waited, std::chrono::milliseconds(150)) << "the call waited for the lock";
    EXPECT_LT(waited, std::chrono::seconds(10)) << "and not the 30 seconds of timeout";
    db.base.timeout_ms = 0;
    db.base.timeout = 20;
    ExclusiveLock lock(folder.file("test.db"));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.release();
    });
    std::vector<Row> rows = rows_of(select("SELECT x FROM t"));
    releaser.join();
    EXPECT_EQ(db.error_code, SQLITE_OK);
    ASSERT_EQ(rows.size(), 3u) << "the rows the three locks' holders committed";
    EXPECT_EQ(rows[2]["x"]->payload.i32, 100);
}

// Values bound to placeholders are stored and compared as they are: quotes and SQL in them stay
// text. The number of values must match the placeholders.
TEST_F(DatabaseObject, BoundValuesAreStoredVerbatimAndMustMatchThePlaceholders) {
    exec("CREATE TABLE people(id, name, score, note)");
    const std::vector<std::string> names = {
        "O'Brien", "Robert'); DROP TABLE people; --", "\"double\" and 'single'", "1 OR 1=1", "semi;colon ? mark",
        "h\xC3\xA9llo \xF0\x9F\x8E\xB5"};
    for (size_t i = 0; i < names.size(); ++i) {
        exec_with("INSERT INTO people VALUES(?, ?, ?, ?)",
                  values_of({to__PZ3var__i(static_cast<int32_t>(i)), to__PZ3var__PKc(names[i].c_str()),
                             to__PZ3var__d(0.5 * static_cast<double>(i)), nullptr}));
        ASSERT_EQ(db.error_code, SQLITE_OK) << names[i] << ": " << error_message();
    }
    EXPECT_EQ(texts_of(tables__PA_PZ6string__PZ15database_sqlite(&db)), std::vector<std::string>{"people"});
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<Row> rows = rows_of(select_with("SELECT id, score, note FROM people WHERE name = ?",
                                                    values_of({to__PZ3var__PKc(names[i].c_str())})));
        ASSERT_EQ(rows.size(), 1u) << names[i];
        EXPECT_EQ(rows[0]["id"]->payload.i32, static_cast<int32_t>(i));
        EXPECT_EQ(rows[0]["score"]->payload.f64, 0.5 * static_cast<double>(i));
        EXPECT_EQ(rows[0]["note"]->payload.str, nullptr) << "a variant without value is NULL";
    }
    EXPECT_EQ(select_with("SELECT id FROM people WHERE name = ?", values_of({to__PZ3var__PKc("1 OR 1=1' --")})), nullptr);
    EXPECT_EQ(db.error_code, SQLITE_OK) << "no such name: an empty result";

    // The values go to the placeholders of each statement of the text in turn.
    exec_with("INSERT INTO people(id) VALUES(?); UPDATE people SET name = ? WHERE id = ?",
              values_of({to__PZ3var__i(50), to__PZ3var__PKc("fifty"), to__PZ3var__i(50)}));
    EXPECT_EQ(db.error_code, SQLITE_OK) << error_message();
    EXPECT_EQ(count("people WHERE name = 'fifty'"), 1);

    exec_with("INSERT INTO people(id, name) VALUES(?, ?)", values_of({to__PZ3var__i(60)}));
    EXPECT_EQ(db.error_code, SQLITE_RANGE) << "too few values";
    EXPECT_EQ(count("people WHERE id = 60"), 0) << "the statement lacking a value did not run";
    EXPECT_EQ(select_with("SELECT id FROM people WHERE id = ?", values_of({to__PZ3var__i(50), to__PZ3var__i(51)})), nullptr);
    EXPECT_EQ(db.error_code, SQLITE_RANGE) << "values left over";
    EXPECT_FALSE(db.error_locked);
}

TEST_F(DatabaseObject, TheSqlTraceHidesQuotedValues) {
    RuntimeSwitches saved = runtime_switches();
    runtime_switches().show_sql = 1;
    LogCapture log;
    exec("CREATE TABLE s(k, v); INSERT INTO s VALUES('token', 'secret-1234')");
    runtime_switches() = saved;
    EXPECT_TRUE(log.contains("INSERT INTO s VALUES('?', '?')"));
    EXPECT_FALSE(log.contains("secret-1234"));
    EXPECT_EQ(count("s"), 1);
}

// A text of one statement is compiled once and its statement kept by the connection: run again it
// holds no lock between calls, keeps no value of the run before, and goes stale like any statement
// (a dropped table fails as a fresh compile tells it, a table made anew is read with its columns).
// Texts of several statements are compiled each run; close finalizes what the connection kept.
TEST_F(DatabaseObject, AStatementRunAgainIsKeptCompiledAndBehavesAsIfCompiledAnew) {
    exec("CREATE TABLE t(a, b)");
    const std::string insert = "INSERT INTO t VALUES(?, ?)", query = "SELECT a, b FROM t WHERE a = ?";
    for (int32_t i = 1; i <= 3; ++i) exec_with(insert, values_of({to__PZ3var__i(i), to__PZ3var__i(10 * i)}));
    ASSERT_EQ(rows_of(select_with(query, values_of({to__PZ3var__i(2)}))).size(), 1u);
    ASSERT_EQ(rows_of(select_with(query, values_of({to__PZ3var__i(3)}))).size(), 1u);
    const size_t kept = database_statements_kept(&db);
    EXPECT_GE(kept, 2u) << "the insert and the query";
    exec_with(insert, values_of({to__PZ3var__i(4), to__PZ3var__i(40)}));
    EXPECT_EQ(database_statements_kept(&db), kept) << "compiled once";

    // Run without values, the insert binds NULL, not the values of the run before.
    exec(insert);
    EXPECT_EQ(count("t WHERE a IS NULL AND b IS NULL"), 1);

    // Between calls no statement holds the file: another connection may take it whole at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("test.db").c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO t VALUES(9, 90); COMMIT", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
    // The table dropped by the other connection: the kept query fails as a compile of it does.
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE t", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_EQ(select_with(query, values_of({to__PZ3var__i(9)})), nullptr);
        EXPECT_EQ(db.error_code, SQLITE_ERROR);
        EXPECT_TRUE(log.contains("unable to execute prepare: no such table: t")) << "told as a fresh compile tells it";
    }
    // Made anew with its columns in another order, the table is read by name.
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE t(b, c, a); INSERT INTO t VALUES('bee', 'sea', 7)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    std::vector<Row> rows = rows_of(select_with(query, values_of({to__PZ3var__i(7)})));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(string_to_utf8(rows[0]["b"]->payload.str), "bee");
    EXPECT_EQ(rows[0]["a"]->payload.i32, 7);
    EXPECT_EQ(rows[0].count("c"), 0u) << "the columns the query names";

    // Several statements in one text, and texts past the cache's length, are compiled at each run.
    const size_t before = database_statements_kept(&db);
    exec("INSERT INTO t VALUES(1, 2, 3); INSERT INTO t VALUES(4, 5, 6)");
    exec("SELECT 1 /*" + std::string(SqlStatementCache::kLongestText, ' ') + "*/");
    EXPECT_EQ(database_statements_kept(&db), before);
    // Many texts: the cache keeps a bounded number, those used longest ago going first.
    for (int i = 0; i < 200; ++i) exec("SELECT " + std::to_string(i));
    EXPECT_LE(database_statements_kept(&db), 64u);
    EXPECT_EQ(count("t"), 3);

    close__v__PZ15database_sqlite(&db);
    EXPECT_EQ(database_statements_kept(&db), 0u);
    // A connection with statements still open would be refused its close: the file is free.
    ASSERT_EQ(sqlite3_open(folder.file("test.db").c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

// The column names of a select are made once per statement: each statement of a text, and each
// query, still has its own.
TEST_F(DatabaseObject, EachStatementOfASelectHasItsOwnColumnNames) {
    exec("CREATE TABLE p(x, y); INSERT INTO p VALUES(1, 2), (3, 4); CREATE TABLE q(z); INSERT INTO q VALUES(5), (6)");
    std::vector<Row> rows = rows_of(select("SELECT x, y FROM p ORDER BY x; SELECT z FROM q ORDER BY z; SELECT y AS x FROM p ORDER BY y"));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(rows[1]["y"]->payload.i32, 4);
    EXPECT_EQ(rows[2].size(), 1u);
    EXPECT_EQ(rows[3]["z"]->payload.i32, 6);
    EXPECT_EQ(rows[5].size(), 1u);
    EXPECT_EQ(rows[5]["x"]->payload.i32, 4);
}

// A row's entries in key order as "name=value,...", each entry also found again by the map's own
// search, which relies on that order.
std::string row_text(MAP* row) {
    std::string text;
    if (!row) return "(none)";
    for (const auto& [name, slot] : *row->str_map) {
        MAP* lookup = row;
        auto* found = static_cast<VAR**>(str_ix__Pv__PPZ3mapiPZ6string(&lookup, TYPE_VAR, name));
        if (*found != reinterpret_cast<VAR*>(slot)) return "entry '" + string_to_utf8(name) + "' not found by its key";
        text += (text.empty() ? "" : ",") + string_to_utf8(name) + "=" + var_value_text(reinterpret_cast<VAR*>(slot));
    }
    return text;
}

TEST_F(DatabaseObject, ARowIsFoundByEveryColumnNameWhateverTheirOrder) {
    struct Case {
        const char* select;
        const char* row;
    };
    const Case cases[] = {
        {"SELECT 3 AS zeta, 1 AS alpha, 2 AS mid", "alpha=1,mid=2,zeta=3"},
        {"SELECT 1 AS n, 'b' AS m, 2 AS n", "m='b',n=2"},                // a name given twice keeps the later value
        {"SELECT 1 AS n, X'00' AS n", "n=1"},                        // unless the later is a blob, left out
        {"SELECT 'x' AS [\xC3\x84pfel], 1 AS apple, 2 AS Zed", "Zed=2,apple=1,\xC3\x84pfel='x'"},  // by UTF-16 unit
        {"SELECT 1 AS [], 2 AS b", "=1,b=2"},
        {"SELECT X'00' AS a", "(none)"},
    };
    for (const Case& c : cases) {
        MAP* rows = select(c.select);
        EXPECT_EQ(length__i__PZ3map(rows), 1) << c.select;
        MAP* first = rows ? reinterpret_cast<MAP*>(rows->int_map->begin()->second) : nullptr;
        EXPECT_EQ(row_text(first), c.row) << c.select;
    }
}

TEST_F(DatabaseObject, TheColumnNamesOfManyRowsStayTheirsWhenStringsAreUsedAfterwards) {
    exec("CREATE TABLE t(title TEXT, album_artist TEXT); BEGIN");
    for (int i = 0; i < 50; ++i) exec("INSERT INTO t VALUES('t" + std::to_string(i) + "', 'a" + std::to_string(i) + "')");
    exec("COMMIT");
    MAP* rows = select("SELECT title, album_artist FROM t ORDER BY rowid");
    ASSERT_EQ(length__i__PZ3map(rows), 50);
    // Strings given back to the pool and taken again are written over: a row's key must be none of them.
    std::vector<string*> taken;
    for (int i = 0; i < 200; ++i) {
        string* s = string_alloc();
        s->assign(u"written over after the select");
        taken.push_back(s);
    }
    for (string* s : taken) string_release(s);
    int index = 0;
    for (const auto& [key, slot] : *rows->int_map) {
        std::string expected = "album_artist='a" + std::to_string(index) + "',title='t" + std::to_string(index) + "'";
        EXPECT_EQ(row_text(reinterpret_cast<MAP*>(slot)), expected) << "row " << index;
        ++index;
    }
}

}  // namespace
