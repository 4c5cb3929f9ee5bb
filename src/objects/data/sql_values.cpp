// Columns to variants.
#include "objects/data/sql_values.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "support/core/error_log.h"
#include "support/core/type_queries.h"

namespace {

// The string of a column's UTF-8 text: plain ASCII widens unit for unit, without the temporaries of
// a decoding pass (a text may hold 0 bytes, so its length is the column's).
string* string_of_text(const char* text, size_t bytes) {
    // A byte of 0x80 or above is part of a multi-byte UTF-8 sequence: "é" is the two bytes C3 A9,
    // which a plain copy would turn into two characters.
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
        // 2147483647 still becomes an int32, while 2147483648 becomes an int64.
        if (value >= INT32_MIN && value <= INT32_MAX) return to__PZ3var__i(static_cast<int32_t>(value));
        return to__PZ3var__x(static_cast<int64_t>(value));
    }
    case SQLITE_FLOAT:
        return to__PZ3var__d(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // Asked for after sqlite3_column_text, so that the count is that of the UTF-8 form just
        // fetched.
        int bytes = sqlite3_column_bytes(statement, column);
        VAR* v = var_alloc(TYPE_STRING);
        // Empty text leaves the payload null, but the variant itself exists, so the column still
        // gets its entry in the row.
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

bool SqlColumnNames::made_for(sqlite3_stmt* statement) const {
    // The count is compared before the names, so the loop asks for no column the statement lacks.
    if (statement != statement_ || sqlite3_column_count(statement) != static_cast<int>(utf8_.size())) return false;
    for (size_t column = 0; column < utf8_.size(); ++column) {
        const char* name = sqlite3_column_name(statement, static_cast<int>(column));
        if (utf8_[column] != (name ? name : "")) return false;
    }
    return true;
}

void SqlColumnNames::make_for(sqlite3_stmt* statement) {
    // The strings of another statement may be keys of rows already made: they stay theirs.
    names_.clear();
    utf8_.clear();
    keys_.clear();
    const int columns = sqlite3_column_count(statement);
    names_.reserve(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        utf8_.emplace_back(name ? name : "");
        names_.push_back(string_from_utf8(name));
    }
    KSTR_LT less;
    // Columns whose names compare equal share one key, found by neither being less than the other.
    // Columns b, a, b first give b with columns 0 and 2, then a with column 1; the sort below puts
    // a in front and leaves each column list in ascending order.
    for (int column = 0; column < columns; ++column) {
        string* name = names_[static_cast<size_t>(column)];
        auto same = std::find_if(keys_.begin(), keys_.end(),
                                 [&](const Key& key) { return !less(key.name, name) && !less(name, key.name); });
        if (same != keys_.end())
            same->columns.push_back(column);
        else
            keys_.push_back({name, {column}});
    }
    std::stable_sort(keys_.begin(), keys_.end(), [&](const Key& a, const Key& b) { return less(a.name, b.name); });
    // One slot per column: row_map takes its column count from the size of this vector.
    values_.assign(static_cast<size_t>(columns), nullptr);
    statement_ = statement;
}

MAP* SqlColumnNames::row_map(sqlite3_stmt* statement) {
    if (!made_for(statement)) make_for(statement);
    // Every column is read in column order, so a blob's warning comes as the columns go.
    bool any = false;
    for (size_t column = 0; column < values_.size(); ++column) {
        values_[column] = sql_column_value(statement, static_cast<int>(column));
        // A column holding SQL NULL still yields a variant, so a row of nothing but NULLs gets a
        // map; one of nothing but blobs does not.
        any = any || values_[column];
    }
    if (!any) return nullptr;
    MAP* row = nullptr;
    StrSlotMap& entries = *map_ensure(&row, TYPE_VAR)->str_map;
    for (const Key& key : keys_) {
        VAR* kept = nullptr;
        for (int column : key.columns) {
            // Taken by reference so that the slot can be emptied once its value moves to the row.
            // Each column belongs to exactly one key, so all slots are null again after the loop
            // and no variant is held both here and in a map.
            VAR*& value = values_[static_cast<size_t>(column)];
            // A blob does not displace an earlier value of the same name: x = 1 followed by a blob
            // x keeps 1, while x = 1 followed by x = 2 releases the 1 and keeps 2.
            if (!value) continue;
            var_release(kept);  // a column name given twice keeps the later value
            kept = value;
            value = nullptr;
        }
        // The end is the right hint only because keys_ is sorted in the map's order and holds no
        // name twice. The map stores the variant's pointer as an integer.
        if (kept) entries.emplace_hint(entries.end(), key.name, reinterpret_cast<intptr_t>(kept));
    }
    return row;
}

// Passing the same names object for each row of a query lets the key strings be made once and
// shared by its maps.
MAP* sql_row_map(sqlite3_stmt* statement, SqlColumnNames& names) { return names.row_map(statement); }
