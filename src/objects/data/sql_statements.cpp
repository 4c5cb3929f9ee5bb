// The statement loop over sqlite3_prepare_v2 and sqlite3_step.
#include "objects/data/sql_statements.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "objects/data/sql_statement_cache.h"
#include "support/core/error_log.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBusyPause = std::chrono::milliseconds(10);

// The waiting of one run: one deadline for SQLite's busy handler and the loop's own retries.
struct BusyWait {
    Clock::time_point deadline;
    bool log_busy;
    bool logged = false;

    void note_busy() {
        if (log_busy && !logged) log_printf(LOG_INFO, "database locked.");
        logged = true;
    }
    // Pauses before the next try; false once the budget is spent.
    bool pause() {
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kBusyPause, deadline - now));
        return true;
    }
};

// SQLite's busy handler during a run: waits in short pauses until the run's deadline.
int busy_handler(void* arg, int) {
    auto* wait = static_cast<BusyWait*>(arg);
    wait->note_busy();
    return wait->pause() ? 1 : 0;
}

void fail(SqlOutcome* outcome, int code, const char* message) {
    outcome->code = code & 0xFF;
    outcome->message = message ? message : "";
}

// How stepping a statement ended.
enum class StepEnd { done, failed, stale };

// Steps the statement to its end: done at SQLITE_DONE; failed after a failure, logged. A statement
// that may be stale (compiled by an earlier run) answers stale, unlogged, when its first step fails.
StepEnd step_to_end(sqlite3* db, sqlite3_stmt* statement, const SqlRunRules& rules, BusyWait& wait,
                    const std::function<void(sqlite3_stmt*)>& on_row, SqlOutcome* outcome, bool may_be_stale) {
    bool first = true;
    for (;;) {
        int result = sqlite3_step(statement);
        if (result == SQLITE_DONE) return StepEnd::done;
        if (result == SQLITE_ROW) {
            first = false;
            if (on_row) on_row(statement);
            continue;
        }
        if (result == SQLITE_BUSY) {
            wait.note_busy();
            if (wait.pause()) continue;
        }
        if (may_be_stale && first && (result == SQLITE_ERROR || result == SQLITE_SCHEMA)) return StepEnd::stale;
        // Any other result is an error: stepping on would run the statement again from its start.
        log_printf(LOG_ERROR, "%s%s", rules.step_failure, rules.step_reason ? sqlite3_errmsg(db) : "");
        fail(outcome, result, sqlite3_errmsg(db));
        return StepEnd::failed;
    }
}

// Compiles the next statement, retrying while the schema cannot be read for a lock. SQLITE_OK or the
// failure's result code.
int prepare(sqlite3* db, const char* text, BusyWait& wait, sqlite3_stmt** statement, const char** tail) {
    for (;;) {
        int result = sqlite3_prepare_v2(db, text, -1, statement, tail);
        if ((result & 0xFF) != SQLITE_BUSY) return result;
        sqlite3_finalize(*statement);
        *statement = nullptr;
        wait.note_busy();
        if (!wait.pause()) return result;
    }
}

}  // namespace

namespace {

// True when nothing but white space is left of the text: the statement just compiled was its only one.
bool only_space_left(const char* tail) {
    if (!tail) return true;
    while (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';') ++tail;
    return *tail == 0;
}

}  // namespace

bool run_sql_statements(sqlite3* db, const std::string& sql, const SqlRunRules& rules,
                        const std::function<void(sqlite3_stmt*)>& on_row, SqlOutcome* outcome, const SqlBinder& bind,
                        SqlStatementCache* cache) {
    SqlOutcome unread;
    if (!outcome) outcome = &unread;
    *outcome = {};
    if (!db) {
        fail(outcome, SQLITE_MISUSE, "no open database");
        return false;
    }
    BusyWait wait{Clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, rules.busy_budget_ms)), rules.log_busy};
    sqlite3_busy_handler(db, busy_handler, &wait);
    bool ok = true;
    // The text ends at its first 0 byte, as SQLite reads it.
    const char* start = sql.c_str();
    const char* next = start;
    // A text of one statement may have its statement kept from an earlier run.
    sqlite3_stmt* kept = cache ? cache->take(sql) : nullptr;
    while (ok && *next) {
        sqlite3_stmt* statement = kept;
        const bool reused = kept != nullptr;
        kept = nullptr;
        bool keep = reused;
        if (reused) {
            next = "";
        } else {
            const char* tail = nullptr;
            int result = prepare(db, next, wait, &statement, &tail);
            if (result != SQLITE_OK) {
                log_printf(LOG_ERROR, "%s%s", rules.compile_failure, sqlite3_errmsg(db));
                fail(outcome, result, sqlite3_errmsg(db));
                sqlite3_finalize(statement);
                ok = false;
                break;
            }
            keep = cache && statement && next == start && only_space_left(tail);
            next = tail && tail > next ? tail : "";
        }
        if (!statement) continue;  // white space or a comment
        StepEnd end = StepEnd::failed;
        if (bind && !bind(statement, *outcome))
            log_printf(LOG_ERROR, "%s%s", rules.compile_failure, outcome->message.c_str());
        else
            end = step_to_end(db, statement, rules, wait, on_row, outcome, reused);
        if (end == StepEnd::stale) {
            // Compiled anew, with the values bound already, the text fails or runs as it would have
            // without the cache.
            sqlite3_stmt* fresh = nullptr;
            const char* tail = nullptr;
            int result = prepare(db, start, wait, &fresh, &tail);
            if (result == SQLITE_OK && fresh) sqlite3_transfer_bindings(statement, fresh);
            cache->forget(sql, statement);
            statement = fresh;
            if (result != SQLITE_OK || !fresh) {
                log_printf(LOG_ERROR, "%s%s", rules.compile_failure, sqlite3_errmsg(db));
                fail(outcome, result, sqlite3_errmsg(db));
                sqlite3_finalize(fresh);
                ok = false;
                break;
            }
            *outcome = {};
            end = step_to_end(db, statement, rules, wait, on_row, outcome, false);
        }
        ok = end == StepEnd::done;
        if (keep)
            cache->give_back(sql, statement);
        else
            sqlite3_finalize(statement);
    }
    const int64_t budget = std::clamp<int64_t>(rules.busy_budget_ms, 0, INT_MAX);
    sqlite3_busy_timeout(db, static_cast<int>(budget));
    return ok;
}
