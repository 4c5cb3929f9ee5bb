// The library's album grid over 10,000 albums; run by hand after a build with -DQUOREL_BENCH=ON:
//   library_album_grid_bench   compiles bench/scripts/library_album_grid.u (the album view of the
//                   library over a music database of 10,000 albums with three tracks each, strict,
//                   as the player is built), runs it with the null renderer in a fake HOME and reads
//                   the program's processor time (/proc) around the view's opening (the albums
//                   loaded by date and the grid laid out) and over 10 s of scrolling through the
//                   whole list. Prints the opening's processor time beside the peer a user would
//                   otherwise pick, the same query and list of records done by a plain SQLite read
//                   of the same database (median of five), the ratio of the two beside the goal
//                   of 2x, and the mean processor time per frame and the slowest step the program
//                   timed beside the goal that every frame of the 10,000-album grid scrolls in
//                   under 16 ms of processor time.
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr double kGoalMs = 16;
constexpr double kOpeningGoalRatio = 2;  // the opening's processor time against the peer's
constexpr int kHangMs = 120000;
constexpr int kPeerRuns = 5;
const char* kDb = "USER\talbum bench: db ";
const char* kOpening = "USER\talbum bench: opening";
const char* kOpened = "USER\talbum bench: opened ";
const char* kScrolling = "USER\talbum bench: scrolling";
const char* kDone = "USER\talbum bench: done ";
// The view's query by date, as the album view runs it.
const char* kDateQuery =
    "select album.id, album.title, album.album_art, album.album_artist from album inner join tracks on "
    "tracks.album_id = album.id group by album.id order by max(tracks.date_modified) desc";

struct Entry {
    std::string text, filename, artist, id;
};

std::string column_text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The peer: the albums read by date into a list of records with a plain SQLite read, as a program
// with its list in memory would fill it. The processor milliseconds it took, -1 on failure; the
// number of records in `count`.
double peer_fill_ms(const std::string& path, size_t* count) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    std::clock_t start = std::clock();
    std::vector<Entry> entries;
    entries.push_back({"All songs", "", "in my library", ""});
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, kDateQuery, -1, &statement, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        Entry e{column_text(statement, 1), column_text(statement, 2), column_text(statement, 3),
                column_text(statement, 0)};
        if (!e.text.empty()) entries.push_back(std::move(e));
    }
    sqlite3_finalize(statement);
    double ms = (std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
    sqlite3_close(db);
    *count = entries.size();
    return ok ? ms : -1;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("library_album_grid_bench");
    std::string program = bench::compile_player_bench(folder, "library_album_grid");
    if (program.empty()) return 1;
    bench::LineChild child;
    std::string db_line, opened, done;
    bench::Span open, scroll;
    if (bench::start_line_child(child, {program, "--renderer", "null", "--output", "stdout"}, false, true) &&
        bench::wait_for_line_text(child, kDb, kHangMs, &db_line)) {
        open = bench::time_between_lines(child, kOpening, kOpened, kHangMs, &opened);
        if (open.ok) scroll = bench::time_between_lines(child, kScrolling, kDone, kHangMs, &done);
    }
    // The peer reads the program's database while the program, done, waits.
    std::string db_path = db_line.empty() ? "" : db_line.substr(std::string(kDb).size());
    db_path = db_path.substr(0, db_path.find(' '));
    std::vector<double> peer_runs;
    size_t peer_count = 0;
    for (int i = 0; scroll.ok && i < kPeerRuns; ++i) {
        double ms = peer_fill_ms(db_path, &peer_count);
        if (ms >= 0) peer_runs.push_back(ms);
    }
    bench::end_line_child(child, true, 5000);
    bench::remove_folder(folder);
    if (!open.ok || !scroll.ok) {
        std::printf("the program did not open and scroll its grid to the end\n");
        return 1;
    }
    int open_ms = 0, entries = 0;
    std::sscanf(opened.c_str() + std::string(kOpened).size(), "%d ms, %d entries", &open_ms, &entries);
    int frames = 0, slowest = 0, visuals = 0;
    std::sscanf(done.c_str() + std::string(kDone).size(), "%d frames, slowest step %d ms, most visuals %d", &frames,
                &slowest, &visuals);
    double seconds = scroll.seconds;
    double per_frame = frames > 0 ? scroll.cpu_ms / frames : 0;
    std::printf("the library's album grid over 10,000 albums (three tracks each), null renderer\n");
    bench::print_machine_load();
    std::printf("  opening the view (albums by date into %d entries, grid laid out): %.0f ms of processor time, "
                "%d ms as the program timed it\n",
                entries, open.cpu_ms, open_ms);
    if (peer_runs.empty())
        std::printf("  peer (plain SQLite read of the same query into a list): could not read the database\n");
    else {
        double peer_ms = bench::median(peer_runs);
        std::printf("  peer (plain SQLite read of the same query into a list of %zu records): %.1f ms of processor "
                    "time (median of %d)\n",
                    peer_count, peer_ms, kPeerRuns);
        double ratio = peer_ms > 0 ? open.cpu_ms / peer_ms : 0;
        std::printf("  the opening takes %.2fx the peer's time (goal: within %.0fx) %s\n", ratio, kOpeningGoalRatio,
                    peer_ms > 0 && ratio <= kOpeningGoalRatio ? "met" : "NOT met");
    }
    std::printf("  scrolling for 10 s through the whole list: %d frames in %.1f s (%.1f a second)\n", frames, seconds,
                frames / seconds);
    std::printf("  processor time per frame: %.2f ms mean (goal: every frame under %.0f ms) %s\n", per_frame, kGoalMs,
                per_frame < kGoalMs ? "met" : "NOT met");
    std::printf("  slowest scroll step timed by the program: %d ms (goal: under %.0f ms) %s; most cards realised at "
                "once: %d\n",
                slowest, kGoalMs, slowest < kGoalMs ? "met" : "NOT met", visuals);
    return 0;
}
