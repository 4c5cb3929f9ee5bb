// The database script classes: DATABASE, the hidden base holding the busy time-out, and
// database_sqlite, an SQLite database file that scripts open, close, run statements and queries on
// and list the tables of. Every call runs on the calling thread and waits for the database.
//
// Invariant: connection is null or an open SQLite connection that this object alone closes; a failed
// open leaves it null (the failed handle is closed at once), so the next use tries to open again.
// Statement failures are logged, never silent, and the error members tell scripts how the last exec,
// select or tables call ended, so that a failed query never reads as an empty result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/core/object.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct DATABASE {
    object base;
    uint32_t timeout;  // seconds a busy database is waited for; 30 after construction
    // When not 0, milliseconds a busy database is waited for, in place of timeout: a program whose
    // loop must keep answering waits a fraction of a second, which whole seconds cannot say.
    uint32_t timeout_ms;
};

struct database_sqlite {
    DATABASE base;
    string* filename;
    // The hidden member `SQLITE_DB`: null, or the open connection with the statements it keeps
    // compiled for texts run again (database_object.cpp), finalized by close.
    void* connection;
    // How the last exec, select or tables call ended: 0 when it succeeded, otherwise SQLite's primary
    // result code (5 busy, 6 locked, 14 the file cannot be opened, 19 a constraint failed, 25 the
    // values do not match the placeholders, ...) with SQLite's message; error_locked is true when the
    // call failed because another connection held the database for longer than the timeout.
    int32_t error_code;
    string* error_message;  // null (empty) after a success
    bool error_locked;
};

constexpr uint32_t kDatabaseDefaultTimeout = 30;

// The destructors of both classes are the shared empty one (objects/core/object_exports.h): a
// database left open stays open until close.
extern "C" {
// The header, timeout 30 and timeout_ms 0; database_sqlite also no file, no connection and no error.
void C1__v__PZ8DATABASE(DATABASE* self);
void C1__v__PZ15database_sqlite(database_sqlite* self);
// Opens filename (a connection already open is closed first); nothing for a null or empty name.
// A failure logs "unable to open '<file>': <reason>." and leaves the object closed.
void open__v__PZ15database_sqlite(database_sqlite* self);
// Closes the connection when open, finalizing the statements it kept.
void close__v__PZ15database_sqlite(database_sqlite* self);
// True when the open connection's file is no longer the one at filename: removed, or another file
// renamed in its place: the connection holds a file no later open reads, whose writes SQLite
// refuses (error 8, the database moved).
// False while closed, and for a connection whose file could not be identified at its open.
bool file_replaced__b__PZ15database_sqlite(database_sqlite* self);
// exec, select and tables each set the error members. A busy or locked database is waited for at
// most timeout seconds (or timeout_ms milliseconds when that is set) per call (0: not at all), in
// SQLite's busy wait and the statement loop together.

// Runs every statement of the text (opening the database first when closed). The first statement
// that fails is logged and ends the run.
void exec__v__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql);
// The rows of every statement of the text, in order, each a map of column name to variant (see
// sql_values.h); null when there are none or anything failed (error_code tells the two apart).
MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql);
// The names of all tables and views, temporary ones included, sorted; null when none or on failure.
MAP* tables__PA_PZ6string__PZ15database_sqlite(database_sqlite* self);
// exec and select with the values bound to the text's "?" placeholders: the array's elements in key
// order go to the placeholders in the order they appear, through every statement of the text. The
// values are never read as SQL: a text stays text whatever quotes it holds. Integers and booleans bind
// as integers, reals as reals, strings as UTF-8 text, a variant without value as NULL, anything else as
// its text. Too few values fail the statement that lacks them before it runs; values left over fail
// the call after its statements ran (error 25 either way).
void exec__v__PZ15database_sqlitePZ6stringPA_PZ3var(database_sqlite* self, const string* sql, const MAP* values);
MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6stringPA_PZ3var(database_sqlite* self, const string* sql,
                                                                 const MAP* values);
}

// The number of compiled statements the open connection keeps for texts run again (0 when closed).
size_t database_statements_kept(const database_sqlite* self);
