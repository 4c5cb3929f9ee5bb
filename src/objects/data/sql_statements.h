// Running a text of SQL statements on an open SQLite connection, one statement after the other.
//
// Invariant: every statement compiled here is finalised before the run returns; a step result other
// than a row, done or busy ends the run as a failure (never steps on), and a busy database is retried
// for a bounded time only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The messages and waiting of one kind of run.
struct SqlRunRules {
    const char* compile_failure;  // logged at ERROR, followed by SQLite's message
    const char* step_failure;     // logged at ERROR, followed by SQLite's message when step_reason
    bool step_reason;
    bool log_busy;                // log "database locked." (INFO) when a statement first finds it busy
    int64_t busy_budget_ms;       // how long one statement may go on being retried while busy
};

// Runs every statement of the UTF-8 text in order, calling on_row for each row any of them gives
// (the statement stands on that row during the call). Empty statements (only white space or comments)
// are skipped. A statement that fails to compile or to step logs its rule's message and ends the run;
// the statements before it stay done. True when every statement ran to its end.
bool run_sql_statements(sqlite3* db, const std::string& sql, const SqlRunRules& rules,
                        const std::function<void(sqlite3_stmt*)>& on_row);
