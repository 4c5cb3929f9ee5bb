// What a row of a query becomes for scripts: a map keyed by column name holding variants.
//
// | column type | variant                                                      |
// |-------------|--------------------------------------------------------------|
// | integer     | int32 when the value fits in 32 bits, otherwise int64 (whole) |
// | float       | real64                                                       |
// | text        | string (from the UTF-8 text)                                 |
// | null        | string, null                                                 |
// | blob        | left out of the row, with a warning naming the column       |
#pragma once

#include <string>
#include <vector>

#include "support/core/gc_containers.h"
#include "support/values/map_support.h"
#include "support/values/var_utils.h"

struct sqlite3_stmt;

// The variant of the statement's column on its current row; null for a blob (logged as
// "Unsupported type for column '<name>'").
VAR* sql_column_value(sqlite3_stmt* statement, int column);
// The column names of the statement a query is on, made into strings at its first row rather than
// at every row, with the order in which a row's map takes them. The strings become the keys of every
// row's map, shared rather than copied: a map never changes nor gives back a key, so they are left to
// the collector, never returned to the pool. It must live where the collector looks (a stack), as
// the strings and the row's values in the making are collected.
class SqlColumnNames {
public:
    SqlColumnNames() = default;
    SqlColumnNames(const SqlColumnNames&) = delete;
    SqlColumnNames& operator=(const SqlColumnNames&) = delete;
    // A new map of the statement's current row (see sql_row_map).
    MAP* row_map(sqlite3_stmt* statement);

private:
    // A key of the row's map and the columns of that name, in column order: the last of them that
    // gives a value holds the entry.
    struct Key {
        string* name;
        std::vector<int> columns;
    };
    // Whether the names are the statement's: a statement compiled after one finalized may have its
    // address, so the names are compared too.
    bool made_for(sqlite3_stmt* statement) const;
    void make_for(sqlite3_stmt* statement);
    sqlite3_stmt* statement_ = nullptr;
    std::vector<std::string> utf8_;
    GcVector<string*> names_;  // column by column (null for a column without a name)
    std::vector<Key> keys_;     // in the map's key order (KSTR_LT), so each entry goes in at the end
    GcVector<VAR*> values_;     // the current row's values, column by column
};

// A new map of the current row's columns (element type var, keyed by column name); null when every
// column was left out.
MAP* sql_row_map(sqlite3_stmt* statement, SqlColumnNames& names);
