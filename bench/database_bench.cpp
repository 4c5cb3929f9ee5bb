// Times rows inserted and selected through the database_sqlite natives beside the same work done
// directly on the SQLite C API the way a C++ program would (one prepared insert with bound values, a
// step loop reading each column into a C++ row), on fresh database files in the same run. The
// natives insert twice: as one statement text of literal INSERTs run by exec, and as one exec per
// row of the same INSERT with its values bound (what the scan does); rows come back from select as
// maps of variants. The selects are also done by Python's sqlite3 module on the same files in the
// same run, each row made into a dict of column name to value, as a script's map. Prints rows per
// second for each, the ratios and the goals (bound inserts within 2x the C API, the select within
// 3x), and the time of a list of 10,000 albums by select beside the C API, Python and its goal of
// 10 ms. Each figure is the median of three rounds.
//
// Run by hand: database_bench [rows] (default 100000).
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>
#include <sstream>

#include "bench_support.h"
#include "objects/data/database_object.h"
#include "support/core/gc_containers.h"
#include "support/core/type_queries.h"
#include "support/values/map_support.h"
#include "support/values/var_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const char* kSelect = "SELECT id, title, length, plays FROM tracks";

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
    double bound_insert_seconds;  // the natives only: one exec with bound values per row
    double select_seconds;
    long selected;
};

const char* kBoundInsert = "INSERT INTO tracks(title, length, plays) VALUES(?, ?, ?)";

// The values of row i as a script's var array, keyed from 0.
MAP* row_values(long i) {
    MAP* values = nullptr;
    VAR* title_value = var_alloc(TYPE_STRING);
    title_value->payload.str = string_from_std_string(title(i));
    VAR* row[] = {title_value, to__PZ3var__d(180.5 + i % 100), to__PZ3var__x(int64_t(i) * 3000000)};
    for (int32_t key = 0; key < 3; ++key) *static_cast<VAR**>(i32_ix_create__Pv__PPZ3mapii(&values, TYPE_VAR, key)) = row[key];
    return values;
}

// Inserts the rows once more, one exec of the bound insert per row in one transaction; the value
// arrays are made beforehand, as the script's own work.
double bound_inserts(database_sqlite* db, long rows) {
    GcVector<MAP*> values;
    values.reserve(static_cast<size_t>(rows));
    for (long i = 0; i < rows; ++i) values.push_back(row_values(i));
    string* begin = string_from_utf8("BEGIN");
    string* commit = string_from_utf8("COMMIT");
    string* insert = string_from_utf8(kBoundInsert);
    auto start = Clock::now();
    exec__v__PZ15database_sqlitePZ6string(db, begin);
    for (long i = 0; i < rows; ++i) exec__v__PZ15database_sqlitePZ6stringPA_PZ3var(db, insert, values[static_cast<size_t>(i)]);
    exec__v__PZ15database_sqlitePZ6string(db, commit);
    return seconds_since(start);
}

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
    string* query = string_from_utf8(kSelect);
    start = Clock::now();
    MAP* result = select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(&db, query);
    double select_seconds = seconds_since(start);
    long selected = length__i__PZ3map(result);
    result = nullptr;
    double bound_seconds = bound_inserts(&db, rows);
    close__v__PZ15database_sqlite(&db);
    return {insert_seconds, bound_seconds, select_seconds, selected};
}

using Value = std::variant<std::monostate, int64_t, double, std::string>;

using Rows = std::vector<std::vector<std::pair<std::string, Value>>>;

// The rows of the query read the C API way, each column into a C++ row.
Rows c_api_rows(sqlite3* db, const char* sql) {
    Rows result;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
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
    return result;
}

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
    Rows result = c_api_rows(db, kSelect);
    double select_seconds = seconds_since(start);
    long selected = static_cast<long>(result.size());
    sqlite3_close(db);
    return {insert_seconds, insert_seconds, select_seconds, selected};
}

// The same select by Python's sqlite3 module, the rows made into dicts, three times in one process.
const char* kPython = R"(
import sqlite3, sys, time
path, sql = sys.argv[1], sys.argv[2]
db = sqlite3.connect(path)
times = []
for _ in range(3):
    start = time.perf_counter()
    cursor = db.execute(sql)
    names = [column[0] for column in cursor.description]
    rows = [dict(zip(names, row)) for row in cursor]
    times.append(time.perf_counter() - start)
times.sort()
print('RESULT %.6f %d' % (times[1], len(rows)))
)";

struct PythonSelect {
    double seconds = -1;  // the median of three; -1 when python3 gave no figure
    long rows = 0;
};

PythonSelect python_select(const std::string& file, const char* sql) {
    PythonSelect result;
    bench::ChildRun run = bench::run_child({"python3", "-c", kPython, file, sql});
    size_t at = run.out.find("RESULT ");
    if (!run.exited || run.exit_code != 0 || at == std::string::npos) return result;
    std::istringstream(run.out.substr(at + 7)) >> result.seconds >> result.rows;
    return result;
}

// The album list the player's grid shows: every album with its artist, title, picture and year, by
// title. Seconds for the select of `albums` rows, the median of three.
constexpr long kAlbums = 10000;
constexpr double kAlbumListGoalMs = 10;

struct AlbumList {
    double ours = -1, theirs = -1;  // seconds, medians of three
    PythonSelect python;
};

AlbumList album_list_seconds(const std::string& file) {
    database_sqlite db;
    C1__v__PZ15database_sqlite(&db);
    db.filename = string_from_std_string(file);
    std::string fill = "CREATE TABLE album(id INTEGER PRIMARY KEY, album_id REAL, album_artist TEXT, title TEXT, "
                       "album_art TEXT, year INTEGER, delflag INTEGER);BEGIN;";
    for (long i = 0; i < kAlbums; ++i)
        fill += "INSERT INTO album(album_id, album_artist, title, album_art, year, delflag) VALUES(" +
                std::to_string(1000000 + i) + ", 'Artist " + std::to_string(i % 700) + "', 'Album " + std::to_string(i) +
                "', '/home/user/Music/Artist/Album " + std::to_string(i) + "/folder.jpg', " + std::to_string(1960 + i % 60) +
                ", 0);";
    exec__v__PZ15database_sqlitePZ6string(&db, string_from_std_string(fill + "COMMIT;"));
    const char* sql = "SELECT [id], [album_id], [album_artist], [title], [album_art], [year] FROM [album] WHERE [delflag] = 0 "
                      "ORDER BY [title]";
    string* query = string_from_utf8(sql);
    std::vector<double> ours, theirs;
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        MAP* albums = select__PA_PA_PZ3var__PZ15database_sqlitePZ6string(&db, query);
        ours.push_back(seconds_since(start));
        if (length__i__PZ3map(albums) != kAlbums) return {};
    }
    close__v__PZ15database_sqlite(&db);
    sqlite3* plain = nullptr;
    sqlite3_open(file.c_str(), &plain);
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        Rows rows = c_api_rows(plain, sql);
        theirs.push_back(seconds_since(start));
        if (static_cast<long>(rows.size()) != kAlbums) return {};
    }
    sqlite3_close(plain);
    return {bench::median(ours), bench::median(theirs), python_select(file, sql)};
}


void print_line(const char* what, long rows, double ours, double theirs, double goal) {
    printf("%-13s %10.0f rows/s (natives) %10.0f rows/s (sqlite3 C API)  natives take %5.2fx the time", what,
           rows / ours, rows / theirs, ours / theirs);
    if (goal > 0)
        printf("   goal under %.0fx: %s", goal, ours / theirs < goal ? "met" : "NOT met");
    printf("\n");
}

// The select beside Python's, on the same rows.
void print_python(const char* what, long rows, double ours, const PythonSelect& python) {
    if (python.seconds <= 0 || python.rows != rows) {
        printf("%-13s python3's sqlite3 gave no figure for the same select\n", what);
        return;
    }
    printf("%-13s %10.0f rows/s (natives) %10.0f rows/s (python3 sqlite3, rows as dicts)  natives take %5.2fx the time\n",
           what, rows / ours, rows / python.seconds, ours / python.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? atol(argv[1]) : 100000;
    if (rows <= 0) rows = 100000;
    std::string folder = "/tmp/quorel_database_bench_" + std::to_string(getpid());
    std::string natives_file = folder + "_natives.db", c_file = folder + "_c.db", album_file = folder + "_albums.db";
    std::vector<double> insert[2], bound, select[2];
    for (int round = 0; round < 3; ++round) {
        unlink(natives_file.c_str());
        unlink(c_file.c_str());
        Figures ours = through_natives(natives_file, rows);
        Figures theirs = through_c_api(c_file, rows);
        if (ours.selected != rows || theirs.selected != rows) {
            fprintf(stderr, "database_bench: selected %ld and %ld rows of %ld\n", ours.selected, theirs.selected, rows);
            return 1;
        }
        insert[0].push_back(ours.insert_seconds);
        insert[1].push_back(theirs.insert_seconds);
        bound.push_back(ours.bound_insert_seconds);
        select[0].push_back(ours.select_seconds);
        select[1].push_back(theirs.select_seconds);
    }
    PythonSelect python = python_select(c_file, kSelect);
    unlink(natives_file.c_str());
    unlink(c_file.c_str());
    unlink(album_file.c_str());
    AlbumList albums = album_list_seconds(album_file);
    unlink(album_file.c_str());
    printf("%ld rows of 4 columns, medians of 3 rounds\n", rows);
    print_line("insert text", rows, bench::median(insert[0]), bench::median(insert[1]), 0);
    print_line("insert bound", rows, bench::median(bound), bench::median(insert[1]), 2);
    print_line("select", rows, bench::median(select[0]), bench::median(select[1]), 3);
    print_python("select", rows, bench::median(select[0]), python);
    if (albums.ours < 0) {
        printf("album list: the select did not give %ld albums\n", kAlbums);
        return 1;
    }
    printf("album list of %ld albums: %.2f ms by select, %.2f ms by the sqlite3 C API (%.2fx)   goal under %.0f ms: %s\n",
           kAlbums, albums.ours * 1000, albums.theirs * 1000, albums.ours / albums.theirs, kAlbumListGoalMs,
           albums.ours * 1000 < kAlbumListGoalMs ? "met" : "NOT met");
    print_python("album list", kAlbums, albums.ours, albums.python);
    return 0;
}
