// Times rows inserted and selected through the database_sqlite natives (statement text run by exec,
// rows returned by select as maps of variants) beside the same work done directly on the SQLite C API
// the way a C++ program would (one prepared insert with bound values, a step loop reading each
// column into a C++ row), on fresh database files in the same run. Prints rows per second for each
// and the ratio.
//
// Run by hand: database_bench [rows] (default 100000).
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "objects/data/database_object.h"
#include "support/values/map_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const char* kCreate = "CREATE TABLE tracks(id INTEGER PRIMARY KEY, title TEXT, length REAL, plays INTEGER)";

std::string title(long i) { return "Track number " + std::to_string(i) + " of the library"; }

// The insert text a script builds: one transaction of literal INSERT statements.
std::string insert_text(long rows) {
    std::string sql = "BEGIN;";
    for (long i = 0; i < rows; ++i)
        sql += "INSERT INTO tracks(title, length, plays) VALUES('" + title(i) + "', " + std::to_string(180.5 + i % 100) +
               ", " + std::to_string(int64_t(i) * 3000000) + ");";
    return sql + "COMMIT;";
}

struct Figures {
    double insert_seconds;
    double select_seconds;
    long selected;
};

Figures through_natives(const std::string& file, long rows) {
    database_sqlite db;
    C1__v__PZ15database_sqlite(&db);
    db.filename = string_from_std_string(file);
    string* create = string_from_utf8(kCreate);
    exec__v__PZ15database_sqlitePZ6string(&db, create);
    // Building the script's text is the script's own work, outside the timing.
    string* inserts = string_from_std_string(insert_text(rows));
    auto start = Clock::now();
    exec__v__PZ15database_sqlitePZ6string(&db, inserts);
    double insert_seconds = seconds_since(start);
    string* query = string_from_utf8("SELECT id, title, length, plays FROM tracks");
    start = Clock::now();
    MAP* result = select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(&db, query);
    double select_seconds = seconds_since(start);
    long selected = length__i__PZ3map(result);
    close__v__PZ15database_sqlite(&db);
    return {insert_seconds, select_seconds, selected};
}

using Value = std::variant<std::monostate, int64_t, double, std::string>;

Figures through_c_api(const std::string& file, long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    std::vector<std::string> titles;
    for (long i = 0; i < rows; ++i) titles.push_back(title(i));
    auto start = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tracks(title, length, plays) VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (long i = 0; i < rows; ++i) {
        sqlite3_bind_text(insert, 1, titles[i].c_str(), static_cast<int>(titles[i].size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 2, 180.5 + i % 100);
        sqlite3_bind_int64(insert, 3, int64_t(i) * 3000000);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double insert_seconds = seconds_since(start);

    start = Clock::now();
    std::vector<std::vector<std::pair<std::string, Value>>> result;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, title, length, plays FROM tracks", -1, &query, nullptr);
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::vector<std::pair<std::string, Value>> row;
        for (int c = 0; c < sqlite3_column_count(query); ++c) {
            Value value;
            switch (sqlite3_column_type(query, c)) {
            case SQLITE_INTEGER: value = int64_t(sqlite3_column_int64(query, c)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(query, c); break;
            case SQLITE_TEXT: value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, c))); break;
            default: break;
            }
            row.emplace_back(sqlite3_column_name(query, c), std::move(value));
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(query);
    double select_seconds = seconds_since(start);
    sqlite3_close(db);
    return {insert_seconds, select_seconds, static_cast<long>(result.size())};
}

void print_line(const char* what, long rows, double ours, double theirs) {
    printf("%-8s %12.0f rows/s (natives)  %12.0f rows/s (sqlite3 C API)  natives take %.2fx the time\n", what,
           rows / ours, rows / theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? atol(argv[1]) : 100000;
    if (rows <= 0) rows = 100000;
    std::string folder = "/tmp/quorel_database_bench_" + std::to_string(getpid());
    std::string natives_file = folder + "_natives.db", c_file = folder + "_c.db";
    unlink(natives_file.c_str());
    unlink(c_file.c_str());
    Figures ours = through_natives(natives_file, rows);
    Figures theirs = through_c_api(c_file, rows);
    unlink(natives_file.c_str());
    unlink(c_file.c_str());
    if (ours.selected != rows || theirs.selected != rows) {
        fprintf(stderr, "database_bench: selected %ld and %ld rows of %ld\n", ours.selected, theirs.selected, rows);
        return 1;
    }
    printf("%ld rows of 4 columns\n", rows);
    print_line("insert", rows, ours.insert_seconds, theirs.insert_seconds);
    print_line("select", rows, ours.select_seconds, theirs.select_seconds);
    return 0;
}
