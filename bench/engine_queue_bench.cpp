// A queue of 500 tracks from the user interface to the engine's music database; run by hand after a
// build with -DQUOREL_BENCH=ON:
//   engine_queue_bench   compiles the engine (apps/engine/engine.u, strict) and the stand-in user
//                   interface around the real engine proxy (tests/apps/peer/proxy_peer.u), starts
//                   them in a fake HOME (the engine with no-gui, 20 frames a second as it runs, an
//                   empty library) and, once the engine has reported to the proxy, writes the proxy
//                   the command to set a queue of the ids 1 to 500: clear-queue, one add-to-queue
//                   per entry, then a sync. The engine answers the sync only after it has stored
//                   every entry before it, so the time runs from the command to the proxy's line
//                   for that answer; the queue table must then hold the 500 rows, counted with
//                   SQLite. Three runs after one warm-up (the engine's first start builds its
//                   database), with the engine as users run it (no log lines but errors) and again
//                   with every log line on, as the tests run it (--output); prints the median and
//                   slowest of each beside the goal: the queue reaches the engine within 1 s.
#include <dirent.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "line_child.h"

namespace {

constexpr int kTracks = 500;
constexpr int kRuns = 3;
constexpr int kWarmups = 1;
constexpr double kGoalMs = 1000;
constexpr int kHangMs = 60000;

using Clock = std::chrono::steady_clock;

// The rows of the table track_queue in the database file; -1 when it has none or cannot be read.
long queue_rows(const std::string& file) {
    sqlite3* db = nullptr;
    long rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM track_queue", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

// The most queue rows any database file under the folder holds: the engine's active music
// database (the stand-in user interface's own file holds none).
long most_queue_rows(const std::string& folder) {
    long most = -1;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return most;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        long rows = entry->d_type == DT_DIR ? most_queue_rows(path)
                    : name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0 ? queue_rows(path)
                                                                                       : -1;
        if (rows > most) most = rows;
    }
    closedir(dir);
    return most;
}

// One run: milliseconds from the queue command to the sync's answer; < 0 on failure, with what
// failed in `failure`.
double run_once(const std::string& engine, const std::string& proxy, const std::string& home, bool logged,
                std::string* failure) {
    bench::LineChild ui, backend;
    double ms = -1;
    std::vector<std::string> engine_argv = {engine, "--renderer", "null", "no-gui"};
    if (logged) engine_argv.insert(engine_argv.begin() + 3, {"--output", "stdout"});
    if (!bench::start_line_child(ui, {proxy, "--renderer", "null", "--output", "stdout"}, true, true) ||
        !bench::wait_for_line(ui, "USER\tregistered music_gui", true, kHangMs)) {
        *failure = "the stand-in user interface did not start";
    } else if (!bench::start_line_child(backend, engine_argv, false, false) ||
               !bench::wait_for_line(ui, "USER\tstate ", false, kHangMs)) {
        *failure = "the engine did not report to the user interface";
    } else {
        Clock::time_point begin = Clock::now();
        if (!bench::write_to(ui, "queue=local:" + std::to_string(kTracks) + "\n") ||
            !bench::wait_for_line(ui, "USER\tsynced", true, kHangMs)) {
            *failure = "the engine did not answer the sync after the queue";
        } else {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            long rows = most_queue_rows(home);
            if (rows != kTracks) {
                *failure = "the queue table holds " + std::to_string(rows) + " rows, not " + std::to_string(kTracks);
                ms = -1;
            }
        }
    }
    // Both end as their windows closing would: the engine empties its queue table as it closes.
    bench::end_line_child(ui, true, kHangMs);
    bench::end_line_child(backend, true, kHangMs);
    return ms;
}

// The runs of one way of running the engine, printed as a line beside the goal; false on failure.
bool measure(const char* what, const std::string& engine, const std::string& proxy, const std::string& home,
             bool logged) {
    std::vector<double> times;
    std::string failure;
    for (int i = 0; i < kWarmups + kRuns && failure.empty(); ++i) {
        double ms = run_once(engine, proxy, home, logged, &failure);
        if (ms >= 0 && i >= kWarmups) times.push_back(ms);
    }
    if (!failure.empty()) {
        std::printf("  %s: FAILED: %s\n", what, failure.c_str());
        return false;
    }
    double slowest = 0;
    for (double t : times) slowest = t > slowest ? t : slowest;
    double middle = bench::median(times);
    std::printf("  %s: median %7.1f ms, slowest %7.1f ms; goal: within %.0f ms: %s\n", what, middle, slowest, kGoalMs,
                middle < kGoalMs ? "within" : "NOT within");
    return true;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("engine_queue_bench");
    std::string engine = folder + "/orvelleengine";
    std::string proxy = folder + "/proxy_peer";
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    if (!bench::compile_script(source + "/apps/engine/engine.u", engine, &messages, {"--strict", "-I", source + "/apps"}) ||
        !bench::compile_script(source + "/tests/apps/peer/proxy_peer.u", proxy, &messages,
                               {"--strict", "-I", source + "/apps", "-I", source + "/tests/apps"})) {
        std::printf("a program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    std::string home = folder + "/home";
    if (!bench::enter_fake_home(home, folder)) {
        std::perror("fake HOME");
        bench::remove_folder(folder);
        return 1;
    }
    std::printf("a queue of %d tracks from the user interface's engine proxy until the engine has stored it, %d runs "
                "after %d warm-up (engine at 20 frames a second)\n",
                kTracks, kRuns, kWarmups);
    bool ok = measure("the engine as users run it", engine, proxy, home, false) &&
              measure("the engine with every log line on", engine, proxy, home, true);
    bench::print_machine_load();
    chdir("/");
    bench::remove_folder(folder);
    return ok ? 0 : 1;
}
