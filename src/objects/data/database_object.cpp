// The DATABASE and database_sqlite natives over the SQLite library.
#include "objects/data/database_object.h"

#include <sqlite3.h>

#include <climits>
#include <string>

#include "objects/core/object_exports.h"
#include "objects/data/sql_statements.h"
#include "objects/data/sql_trace.h"
#include "objects/data/sql_values.h"
#include "objects/io/io_paths.h"
#include "support/core/error_log.h"
#include "support/core/gc_growth_scope.h"
#include "support/core/runtime_switches.h"
#include "support/core/type_queries.h"

namespace {

// Lists the tables and views of the database and of its temporary schema, sorted.
const std::string kTablesQuery =
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') UNION ALL SELECT name FROM sqlite_temp_master "
        "WHERE type IN ('table','view') ORDER BY 1";

sqlite3* connection_of(const database_sqlite* self) { return static_cast<sqlite3*>(self->connection); }

int64_t busy_budget_ms(const database_sqlite* self) { return int64_t(self->base.timeout) * 1000; }

SqlRunRules exec_rules(const database_sqlite* self) {
    return {"unable to execute statement(s): ", "unable to execute statement(s): ", true, true, busy_budget_ms(self)};
}

SqlRunRules query_rules(const database_sqlite* self) {
    return {"unable to execute prepare: ", "error executing step statements", false, false, busy_budget_ms(self)};
}

// The connection, opened first when closed; null when it cannot be opened.
sqlite3* open_connection(database_sqlite* self) {
    if (!self) return nullptr;
    if (!self->connection) open__v__PZ15database_sqlite(self);
    return connection_of(self);
}

// Writes the statement text to the log (literals hidden) when the show-sql switch is on.
const std::string& traced(const std::string& sql) {
    if (runtime_switches().show_sql) log_printf(LOG_INFO, "%s", sql_text_for_trace(sql).c_str());
    return sql;
}

}  // namespace

extern "C" {

void C1__v__PZ8DATABASE(DATABASE* self) {
    if (!self) return;
    object_construct(&self->base);
    self->timeout = kDatabaseDefaultTimeout;
}

void C1__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self) return;
    C1__v__PZ8DATABASE(&self->base);
    self->filename = nullptr;
    self->connection = nullptr;
}

void open__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self || string_is_empty(self->filename)) return;
    close__v__PZ15database_sqlite(self);
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(existing_native_path(self->filename).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        log_printf(LOG_ERROR, "unable to open '%ls': %s.", string_to_wstring(self->filename).c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);  // SQLite hands back a handle even on failure; the next use opens again
        return;
    }
    int64_t ms = int64_t(self->base.timeout) * 1000;
    sqlite3_busy_timeout(db, ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
    self->connection = db;
}

void close__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self || !self->connection) return;
    sqlite3_close(connection_of(self));
    self->connection = nullptr;
}

void exec__v__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql) {
    sqlite3* db = open_connection(self);
    if (!db) return;
    run_sql_statements(db, traced(string_to_utf8(sql)), exec_rules(self), nullptr);
}

MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql) {
    sqlite3* db = open_connection(self);
    if (!db) return nullptr;
    const int32_t row_type = type_query_pointer_type(TYPE_MAP);
    MAP* rows = nullptr;
    int32_t count = 0;
    bool ok = run_sql_statements(db, traced(string_to_utf8(sql)), query_rules(self), [&](sqlite3_stmt* statement) {
        // Each row is kept by the result: the heap grows for it rather than collecting on every block.
        GcGrowthScope growth;
        MAP* row = sql_row_map(statement);
        *static_cast<MAP**>(i32_ix_create__Pv__PPZ3mapii(&rows, row_type, count++)) = row;
    });
    return ok ? rows : nullptr;
}

MAP* tables__PA_PZ6string__PZ15database_sqlite(database_sqlite* self) {
    sqlite3* db = open_connection(self);
    if (!db) return nullptr;
    MAP* names = nullptr;
    int32_t count = 0;
    bool ok = run_sql_statements(db, traced(kTablesQuery), query_rules(self), [&](sqlite3_stmt* statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&names, TYPE_STRING, count++)) = string_from_utf8(text);
    });
    return ok ? names : nullptr;
}

}  // extern "C"
