// Columns to variants.
#include "objects/data/sql_values.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "support/core/error_log.h"
#include "support/core/type_queries.h"

VAR* sql_column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= INT32_MIN && value <= INT32_MAX) return to__PZ3var__i(static_cast<int32_t>(value));
        return to__PZ3var__x(static_cast<int64_t>(value));
    }
    case SQLITE_FLOAT:
        return to__PZ3var__d(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        int bytes = sqlite3_column_bytes(statement, column);
        VAR* v = var_alloc(TYPE_STRING);
        v->payload.str = text && bytes > 0 ? string_from_std_string(std::string(text, static_cast<size_t>(bytes))) : nullptr;
        return v;
    }
    case SQLITE_NULL:
        return to__PZ3var__PKc(nullptr);
    default: {
        const char* name = sqlite3_column_name(statement, column);
        log_printf(LOG_WARN, "Unsupported type for column '%s'", name ? name : "");
        return nullptr;
    }
    }
}

MAP* sql_row_map(sqlite3_stmt* statement) {
    MAP* row = nullptr;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
        VAR* value = sql_column_value(statement, column);
        if (!value) continue;
        const char* name = sqlite3_column_name(statement, column);
        string* key = string_from_utf8(name);
        auto* slot = static_cast<VAR**>(str_ix_create__Pv__PPZ3mapiPZ6string(&row, TYPE_VAR, key));
        string_release(key);  // the map keeps its own copy of the key
        var_release(*slot);   // a column name given twice keeps the later value
        *slot = value;
    }
    return row;
}
