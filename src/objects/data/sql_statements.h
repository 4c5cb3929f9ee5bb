// Running a text of SQL statements on an open SQLite connection, one statement after the other.
//
// Invariant: every statement compiled here is finalised before the run returns or given to the
// connection's statement cache; a step result other
// than a row, done or busy ends the run as a failure (never steps on), and a busy database is waited
// for until the run's budget is spent, never longer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;
class SqlStatementCache;

// The messages and waiting of one kind of run.
struct SqlRunRules {
    const char* compile_failure;  // logged at ERROR, followed by SQLite's message
    const char* step_failure;     // logged at ERROR, followed by SQLite's message when step_reason
    bool step_reason;
    bool log_busy;                // log "database locked." (INFO) when the run first finds it busy
    int64_t busy_budget_ms;       // how long the whole run may wait for a busy database, in all
};

// How a run ended: SQLITE_OK, or the primary result code of the failure with SQLite's message.
struct SqlOutcome {
    int code = 0;
    std::string message;
};

// Binds the parameters of a statement before its first step: false, with the failure written into
// the outcome, when its values do not fit it.
using SqlBinder = std::function<bool(sqlite3_stmt* statement, SqlOutcome& outcome)>;

// Runs every statement of the UTF-8 text in order, calling on_row for each row any of them gives
// (the statement stands on that row during the call). Empty statements (only white space or comments)
// are skipped. A statement that fails to compile, to bind or to step logs its rule's message and ends
// the run; the statements before it stay done. While the run lasts the connection's busy handler is
// the run's own (SQLite's waits count against the budget too); afterwards the connection's busy
// time-out is the budget. True when every statement ran to its end; outcome (when given) says how the
// run ended. With a cache (the connection's), a text of one statement is compiled once: its statement
// is taken from the cache and given back, reset, after the run; one gone stale is compiled anew.
bool run_sql_statements(sqlite3* db, const std::string& sql, const SqlRunRules& rules,
                        const std::function<void(sqlite3_stmt*)>& on_row, SqlOutcome* outcome = nullptr,
                        const SqlBinder& bind = {}, SqlStatementCache* cache = nullptr);
