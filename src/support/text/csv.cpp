#include "support/text/csv.h"

#include <string>

#include "support/core/frame_clock.h"
#include "support/core/gc_growth_scope.h"
#include "support/core/type_queries.h"

namespace {

// The element type of the outer array: the current registry's pointer type of map (the map type
// itself when the thread runs no layer, as in tools and tests).
int32_t row_element_type() { return type_query_pointer_type(TYPE_MAP); }

// The field's string: the buffer, or with trimming the buffer without surrounding white space; null
// when nothing is left.
string* field_string(const std::u16string& buffer, bool trim) {
    size_t begin = 0;
    size_t end = buffer.size();
    if (trim) {
        while (end > begin && is_wide_space(buffer[end - 1])) --end;
        while (begin < end && is_wide_space(buffer[begin])) ++begin;
    }
    if (begin == end) return nullptr;
    string* field = string_alloc();
    field->assign(buffer.data() + begin, end - begin);
    return field;
}

}  // namespace

extern "C" {

MAP* csv__PA_PA_PZ6string__PZ6stringb(const string* text, bool trim) {
    ScopeTimer timer("CSV");
    if (string_is_empty(text) || text->find_first_of(u",\n") == string::npos) return nullptr;

    // Every row and field is a fresh block that the result keeps: the heap grows for them rather than
    // collecting on every block, each collection marking the growing result again.
    GcGrowthScope growth;
    const int32_t row_type = row_element_type();
    MAP* rows = nullptr;
    MAP** open_row = nullptr;  // the slot of the row being filled, null between rows
    int32_t row_count = 0;
    int32_t field_count = 0;
    std::u16string buffer;
    auto end_field = [&] {
        if (!open_row) {
            open_row = static_cast<MAP**>(i32_ix_create__Pv__PPZ3mapii(&rows, row_type, row_count++));
            field_count = 0;
        }
        auto* slot = static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(open_row, TYPE_STRING, field_count++));
        *slot = field_string(buffer, trim);
        buffer.clear();
    };
    for (char16_t unit : *text) {
        if (unit == u'\r') continue;
        if (unit != u',' && unit != u'\n') {
            buffer += unit;
            continue;
        }
        end_field();
        if (unit == u'\n') open_row = nullptr;
    }
    // A last line without a line feed still ends its last field (empty after a final comma).
    if (open_row || !buffer.empty()) end_field();
    return rows;
}

}  // extern "C"
