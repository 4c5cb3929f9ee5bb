// Hiding the literals of SQL text for the trace.
#include "objects/data/sql_trace.h"

namespace {

// The index after the quoted run that starts at `open` (the quote itself), doubled quotes included;
// the text's length when it does not end.
size_t end_of_quoted(const std::string& sql, size_t open, char quote) {
    size_t i = open + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The index after the comment that starts at i, or i when none starts there.
size_t end_of_comment(const std::string& sql, size_t i) {
    if (sql.compare(i, 2, "--") == 0) {
        size_t end = sql.find('\n', i);
        return end == std::string::npos ? sql.size() : end;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    return i;
}

}  // namespace

std::string sql_text_for_trace(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        size_t after_comment = end_of_comment(sql, i);
        if (after_comment != i) {
            out.append(sql, i, after_comment - i);
            i = after_comment;
        } else if (c == '\'') {
            out += "'?'";
            i = end_of_quoted(sql, i, '\'');
        } else if (c == '"' || c == '`') {
            size_t end = end_of_quoted(sql, i, c);
            out.append(sql, i, end - i);
            i = end;
        } else if (c == '[') {
            size_t end = sql.find(']', i);
            end = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, end - i);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
