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

#include "support/values/map_support.h"
#include "support/values/var_utils.h"

struct sqlite3_stmt;

// The variant of the statement's column on its current row; null for a blob (logged as
// "Unsupported type for column '<name>'").
VAR* sql_column_value(sqlite3_stmt* statement, int column);
// A new map of the current row's columns (element type var, keyed by column name); null when every
// column was left out.
MAP* sql_row_map(sqlite3_stmt* statement);
