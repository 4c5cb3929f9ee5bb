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
// at every row. It must live where the collector looks (a stack), as the strings are collected.
class SqlColumnNames {
public:
    SqlColumnNames() = default;
    ~SqlColumnNames();
    SqlColumnNames(const SqlColumnNames&) = delete;
    SqlColumnNames& operator=(const SqlColumnNames&) = delete;
    // The statement's names, column by column (null for a column without a name).
    const GcVector<string*>& of(sqlite3_stmt* statement);

private:
    // Whether the names are the statement's: a statement compiled after one finalized may have its
    // address, so the names are compared too.
    bool made_for(sqlite3_stmt* statement) const;
    void release();
    sqlite3_stmt* statement_ = nullptr;
    std::vector<std::string> utf8_;
    GcVector<string*> names_;
};

// A new map of the current row's columns (element type var, keyed by column name); null when every
// column was left out.
MAP* sql_row_map(sqlite3_stmt* statement, SqlColumnNames& names);
