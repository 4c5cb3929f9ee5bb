// Columns to variants.
#include "objects/data/sql_values.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "support/core/error_log.h"
#include "support/core/type_queries.h"

namespace {

// The string of a column's UTF-8 text: plain ASCII widens unit for unit, without the temporaries of
// a decoding pass (a text may hold 0 bytes, so its length is the column's).
string* string_of_text(const char* text, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return string_from_std_string(std::string(text, bytes));
    string* s = string_alloc();
    s->assign(text, text + bytes);
    return s;
}

}  // namespace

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
        v->payload.str = text && bytes > 0 ? string_of_text(text, static_cast<size_t>(bytes)) : nullptr;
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

SqlColumnNames::~SqlColumnNames() { release(); }

void SqlColumnNames::release() {
    for (string* name : names_) string_release(name);
    names_.clear();
    utf8_.clear();
    statement_ = nullptr;
}

bool SqlColumnNames::made_for(sqlite3_stmt* statement) const {
    if (statement != statement_ || sqlite3_column_count(statement) != static_cast<int>(utf8_.size())) return false;
    for (size_t column = 0; column < utf8_.size(); ++column) {
        const char* name = sqlite3_column_name(statement, static_cast<int>(column));
        if (utf8_[column] != (name ? name : "")) return false;
    }
    return true;
}

const GcVector<string*>& SqlColumnNames::of(sqlite3_stmt* statement) {
    if (made_for(statement)) return names_;
    release();
    const int columns = sqlite3_column_count(statement);
    names_.reserve(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        utf8_.emplace_back(name ? name : "");
        names_.push_back(string_from_utf8(name));
    }
    statement_ = statement;
    return names_;
}

MAP* sql_row_map(sqlite3_stmt* statement, SqlColumnNames& names) {
    MAP* row = nullptr;
    const GcVector<string*>& keys = names.of(statement);
    const int columns = static_cast<int>(keys.size());
    for (int column = 0; column < columns; ++column) {
        VAR* value = sql_column_value(statement, column);
        if (!value) continue;
        // The map keeps its own copy of the key.
        auto* slot = static_cast<VAR**>(str_ix_create__Pv__PPZ3mapiPZ6string(&row, TYPE_VAR, keys[static_cast<size_t>(column)]));
        var_release(*slot);  // a column name given twice keeps the later value
        *slot = value;
    }
    return row;
}
