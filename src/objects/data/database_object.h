// The database script classes: DATABASE, the hidden base holding the busy time-out, and
// database_sqlite, an SQLite database file that scripts open, close, run statements and queries on
// and list the tables of. Every call runs on the calling thread and waits for the database.
//
// Invariant: connection is null or an open SQLite connection that this object alone closes; a failed
// open leaves it null (the failed handle is closed at once), so the next use tries to open again.
// Statement failures are logged, never silent.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct DATABASE {
    object base;
    uint32_t timeout;  // seconds a busy database is waited for; 30 after construction
};

struct database_sqlite {
    DATABASE base;
    string* filename;
    void* connection;  // the hidden member `SQLITE_DB`: the open sqlite3 connection, or null
};

constexpr uint32_t kDatabaseDefaultTimeout = 30;

// The destructors of both classes are the shared empty one (objects/core/object_exports.h): a
// database left open stays open until close.
extern "C" {
// The header and timeout 30.
void C1__v__PZ8DATABASE(DATABASE* self);
void C1__v__PZ15database_sqlite(database_sqlite* self);
// Opens filename (a connection already open is closed first); nothing for a null or empty name.
// A failure logs "unable to open '<file>': <reason>." and leaves the object closed.
void open__v__PZ15database_sqlite(database_sqlite* self);
// Closes the connection when open.
void close__v__PZ15database_sqlite(database_sqlite* self);
// Runs every statement of the text (opening the database first when closed). The first statement
// that fails is logged and ends the run.
void exec__v__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql);
// The rows of every statement of the text, in order, each a map of column name to variant (see
// sql_values.h); null when there are none or anything failed.
MAP* select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(database_sqlite* self, const string* sql);
// The names of all tables and views, temporary ones included, sorted; null when none or on failure.
MAP* tables__PA_PZ6string__PZ15database_sqlite(database_sqlite* self);
}
