// The statement loop over sqlite3_prepare_v2 and sqlite3_step.
#include "objects/data/sql_statements.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "support/core/error_log.h"

namespace {

constexpr auto kBusyPause = std::chrono::milliseconds(10);

// Steps the statement to its end. True at SQLITE_DONE; false after a failure, logged.
bool step_to_end(sqlite3* db, sqlite3_stmt* statement, const SqlRunRules& rules,
                 const std::function<void(sqlite3_stmt*)>& on_row) {
    bool waiting = false;
    std::chrono::steady_clock::time_point give_up;
    for (;;) {
        int result = sqlite3_step(statement);
        if (result == SQLITE_DONE) return true;
        if (result == SQLITE_ROW) {
            waiting = false;
            if (on_row) on_row(statement);
            continue;
        }
        if (result == SQLITE_BUSY) {
            auto now = std::chrono::steady_clock::now();
            if (!waiting) {
                waiting = true;
                give_up = now + std::chrono::milliseconds(rules.busy_budget_ms);
                if (rules.log_busy) log_printf(LOG_INFO, "database locked.");
            }
            if (now < give_up) {
                std::this_thread::sleep_for(kBusyPause);
                continue;
            }
        }
        // Any other result is an error: stepping on would run the statement again from its start.
        log_printf(LOG_ERROR, "%s%s", rules.step_failure, rules.step_reason ? sqlite3_errmsg(db) : "");
        return false;
    }
}

}  // namespace

bool run_sql_statements(sqlite3* db, const std::string& sql, const SqlRunRules& rules,
                        const std::function<void(sqlite3_stmt*)>& on_row) {
    if (!db) return false;
    // The text ends at its first 0 byte, as SQLite reads it.
    const char* next = sql.c_str();
    while (*next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, next, -1, &statement, &tail) != SQLITE_OK) {
            log_printf(LOG_ERROR, "%s%s", rules.compile_failure, sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            return false;
        }
        next = tail && tail > next ? tail : "";
        if (!statement) continue;  // white space or a comment
        bool ok = step_to_end(db, statement, rules, on_row);
        sqlite3_finalize(statement);
        if (!ok) return false;
    }
    return true;
}
