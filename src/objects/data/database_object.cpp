// The DATABASE and database_sqlite natives over the SQLite library.
#include "objects/data/database_object.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "objects/core/object_exports.h"
#include "objects/data/sql_statement_cache.h"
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

// What the hidden connection member points to: the open connection and the statements it keeps
// compiled. The statements go before the connection closes (SQLite keeps a connection with
// statements open).
struct OpenDatabase {
    explicit OpenDatabase(sqlite3* connection) : db(connection) {}
    ~OpenDatabase() {
        statements.clear();
        sqlite3_close(db);
    }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

    sqlite3* db;
    SqlStatementCache statements;
    // Which file the connection holds: SQLite opens it at once, so the path's identity right after
    // the open is the file's. A program that finds another file (or none) there later knows that
    // it holds a file nobody opens again.
    bool identity_known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

OpenDatabase* open_database_of(const database_sqlite* self) { return static_cast<OpenDatabase*>(self->connection); }

sqlite3* connection_of(const database_sqlite* self) {
    OpenDatabase* open = open_database_of(self);
    return open ? open->db : nullptr;
}

SqlStatementCache* statements_of(const database_sqlite* self) {
    OpenDatabase* open = open_database_of(self);
    return open ? &open->statements : nullptr;
}

int64_t busy_budget_ms(const database_sqlite* self) {
    if (self->base.timeout_ms != 0) return int64_t(self->base.timeout_ms);
    return int64_t(self->base.timeout) * 1000;
}

SqlRunRules exec_rules(const database_sqlite* self) {
    return {"unable to execute statement(s): ", "unable to execute statement(s): ", true, true, busy_budget_ms(self)};
}

SqlRunRules query_rules(const database_sqlite* self) {
    return {"unable to execute prepare: ", "error executing step statements", false, false, busy_budget_ms(self)};
}

// Opens the file (a connection already open is closed first). SQLITE_OK, or the failure's result
// code with SQLite's message, logged.
int open_file(database_sqlite* self, std::string* message) {
    close__v__PZ15database_sqlite(self);
    if (string_is_empty(self->filename)) {
        *message = "no database file is named";
        return SQLITE_CANTOPEN;
    }
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(existing_native_path(self->filename).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        log_printf(LOG_ERROR, "unable to open '%ls': %s.", string_to_wstring(self->filename).c_str(), message->c_str());
        sqlite3_close(db);  // SQLite hands back a handle even on failure; the next use opens again
        return result & 0xFF;
    }
    int64_t ms = busy_budget_ms(self);
    sqlite3_busy_timeout(db, ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
    auto* open = new OpenDatabase(db);
    struct stat info {};
    if (stat(existing_native_path(self->filename).c_str(), &info) == 0) {
        open->identity_known = true;
        open->device = info.st_dev;
        open->inode = info.st_ino;
    }
    self->connection = open;
    return SQLITE_OK;
}

// Makes the outcome the object's error state.
void set_error(database_sqlite* self, const SqlOutcome& outcome) {
    self->error_code = outcome.code;
    string_release(self->error_message);
    self->error_message = outcome.code == SQLITE_OK ? nullptr : string_from_std_string(outcome.message);
    self->error_locked = outcome.code == SQLITE_BUSY || outcome.code == SQLITE_LOCKED;
}

// The connection, opened first when closed; null, with the error state set, when it cannot be
// opened.
sqlite3* open_connection(database_sqlite* self) {
    if (!self) return nullptr;
    if (!self->connection) {
        SqlOutcome failure;
        failure.code = open_file(self, &failure.message);
        if (failure.code != SQLITE_OK) set_error(self, failure);
    }
    return connection_of(self);
}

// Binds the array's values, in key order, to the placeholders of each statement in turn; counts what
// it used so that values left over can be told.
class ValueBinder {
public:
    explicit ValueBinder(const MAP* values) {
        if (values && values->int_map)
            for (const auto& [key, slot] : *values->int_map) values_.push_back(reinterpret_cast<const VAR*>(slot));
    }
    bool operator()(sqlite3_stmt* statement, SqlOutcome& outcome) {
        const int wanted = sqlite3_bind_parameter_count(statement);
        if (next_ + static_cast<size_t>(wanted) > values_.size()) {
            outcome.code = SQLITE_RANGE;
            outcome.message = "fewer values than placeholders";
            return false;
        }
        for (int i = 1; i <= wanted; ++i) {
            int result = bind_value(statement, i, values_[next_++]);
            if (result != SQLITE_OK) {
                outcome.code = result & 0xFF;
                outcome.message = sqlite3_errmsg(sqlite3_db_handle(statement));
                return false;
            }
        }
        return true;
    }
    bool all_used() const { return next_ == values_.size(); }

private:
    static int bind_value(sqlite3_stmt* statement, int index, const VAR* v) {
        if (!v || v->type == TYPE_NONE) return sqlite3_bind_null(statement, index);
        switch (v->type) {
        case TYPE_BOOL:
        case TYPE_INT8:
        case TYPE_UINT8:
        case TYPE_INT16:
        case TYPE_UINT16:
        case TYPE_INT32:
        case TYPE_UINT32:
        case TYPE_INT64:
        case TYPE_UINT64:
            return sqlite3_bind_int64(statement, index, to__x__PZ3var(v));
        case TYPE_REAL32:
        case TYPE_REAL64:
            return sqlite3_bind_double(statement, index, to__d__PZ3var(v));
        case TYPE_STRING: {
            const std::string text = string_to_utf8(v->payload.str);
            return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        default: {
            const std::string text = var_value_text(v);
            return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    std::vector<const VAR*> values_;
    size_t next_ = 0;
};

// The outcome of a run that bound values: values left over fail it.
void check_all_used(const ValueBinder& binder, bool ran, SqlOutcome& outcome) {
    if (!ran || binder.all_used()) return;
    outcome.code = SQLITE_RANGE;
    outcome.message = "more values than placeholders";
    log_printf(LOG_ERROR, "unable to execute statement(s): %s", outcome.message.c_str());
}

// The rows of the text's statements, with the values bound when a binder is given; null when there are
// none or the run failed. Sets the error state.
MAP* select_rows(database_sqlite* self, const string* sql, ValueBinder* binder);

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
    self->timeout_ms = 0;
}

void C1__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self) return;
    C1__v__PZ8DATABASE(&self->base);
    self->filename = nullptr;
    self->connection = nullptr;
    self->error_code = 0;
    self->error_message = nullptr;
    self->error_locked = false;
}

void open__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self || string_is_empty(self->filename)) return;
    std::string message;
    open_file(self, &message);
}

void close__v__PZ15database_sqlite(database_sqlite* self) {
    if (!self || !self->connection) return;
    delete open_database_of(self);
    self->connection = nullptr;
}

void exec__v__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql) {
    sqlite3* db = open_connection(self);
    if (!db) return;
    SqlOutcome outcome;
    run_sql_statements(db, traced(string_to_utf8(sql)), exec_rules(self), nullptr, &outcome, {}, statements_of(self));
    set_error(self, outcome);
}

void exec__v__PZ15database_sqlitePZ6stringPA_PZ3var(database_sqlite* self, const string* sql, const MAP* values) {
    sqlite3* db = open_connection(self);
    if (!db) return;
    ValueBinder binder(values);
    SqlOutcome outcome;
    bool ran = run_sql_statements(db, traced(string_to_utf8(sql)), exec_rules(self), nullptr, &outcome, std::ref(binder),
                                  statements_of(self));
    check_all_used(binder, ran, outcome);
    set_error(self, outcome);
}

bool file_replaced__b__PZ15database_sqlite(database_sqlite* self) {
    OpenDatabase* open = self ? open_database_of(self) : nullptr;
    if (!open || !open->identity_known) return false;
    struct stat info {};
    if (stat(existing_native_path(self->filename).c_str(), &info) != 0) return true;
    return info.st_dev != open->device || info.st_ino != open->inode;
}

MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql) {
    return select_rows(self, sql, nullptr);
}

MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6stringPA_PZ3var(database_sqlite* self, const string* sql,
                                                                 const MAP* values) {
    ValueBinder binder(values);
    return select_rows(self, sql, &binder);
}

MAP* tables__PA_PZ6string__PZ15database_sqlite(database_sqlite* self) {
    sqlite3* db = open_connection(self);
    if (!db) return nullptr;
    MAP* names = nullptr;
    int32_t count = 0;
    SqlOutcome outcome;
    bool ok = run_sql_statements(db, traced(kTablesQuery), query_rules(self), [&](sqlite3_stmt* statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&names, TYPE_STRING, count++)) = string_from_utf8(text);
    }, &outcome, {}, statements_of(self));
    set_error(self, outcome);
    return ok ? names : nullptr;
}

}  // extern "C"

namespace {

MAP* select_rows(database_sqlite* self, const string* sql, ValueBinder* binder) {
    sqlite3* db = open_connection(self);
    if (!db) return nullptr;
    const int32_t row_type = type_query_pointer_type(TYPE_MAP);
    MAP* rows = nullptr;
    int32_t count = 0;
    SqlOutcome outcome;
    SqlBinder bind;
    if (binder) bind = std::ref(*binder);
    // The rows are kept by the result: the heap grows for them rather than collecting on every block.
    GcGrowthScope growth;
    SqlColumnNames names;
    bool ok = run_sql_statements(db, traced(string_to_utf8(sql)), query_rules(self), [&](sqlite3_stmt* statement) {
        MAP* row = sql_row_map(statement, names);
        // Each row goes in after the last, where the tree is entered without a search.
        IntSlotMap& entries = *map_ensure(&rows, row_type)->int_map;
        entries.emplace_hint(entries.end(), count++, reinterpret_cast<intptr_t>(row));
    }, &outcome, bind, statements_of(self));
    if (binder) {
        check_all_used(*binder, ok, outcome);
        ok = ok && outcome.code == SQLITE_OK;
    }
    set_error(self, outcome);
    return ok ? rows : nullptr;
}

}  // namespace

size_t database_statements_kept(const database_sqlite* self) {
    SqlStatementCache* statements = self ? statements_of(self) : nullptr;
    return statements ? statements->size() : 0;
}
